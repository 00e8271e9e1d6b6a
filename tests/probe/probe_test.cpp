#include "tools/probe/probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "recog/cx_image.h"
#include "tests/support/pictures.h"

namespace kestrel {
namespace {

struct ProbeRun {
  int status;
  std::string out, err;
};

ProbeRun Probe(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunProbe(args, out, err);
  return {status, out.str(), err.str()};
}

class ProbeTest : public ::testing::Test {
 protected:
  ProbeTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("kestrel-probe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  ~ProbeTest() override { std::filesystem::remove_all(folder_); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

TEST_F(ProbeTest, BadInputIsRefusedWithOneLine) {
  { std::ofstream(File("text.bmp")) << "this is no bitmap"; }
  ASSERT_TRUE(SaveBitmapFile(pictures::Solid(800, 600, 0x102030), File("page.bmp")));
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"no picture", {}},
      {"missing file", {File("none.bmp")}},
      {"not a bitmap", {File("text.bmp")}},
      {"unknown option", {"--frobnicate", File("page.bmp")}},
      {"option without its value", {File("page.bmp"), "--annotate"}},
      {"two pictures", {File("page.bmp"), File("page.bmp")}},
      {"missing settings file", {"--settings", File("none.ini"), File("page.bmp")}},
      {"annotation that cannot be written", {"--annotate", File("no/such/folder/a.bmp"), File("page.bmp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProbeRun run = Probe(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("kestrel-probe: ", 0), 0u);
  }
}

TEST_F(ProbeTest, NoGameFoundPrintsTheEmptyReading) {
  ASSERT_TRUE(SaveBitmapFile(pictures::Solid(800, 600, 0x102030), File("page.bmp")));
  const ProbeRun run = Probe({"--annotate", File("annotated.bmp"), File("page.bmp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "mode: 0\norigin: 0,0\nstate: ......................\n");
  EXPECT_TRUE(run.err.empty());
  EXPECT_TRUE(std::filesystem::exists(File("annotated.bmp")));
}

TEST_F(ProbeTest, ASmallPictureIsNoWindowAndSaysSo) {
  ASSERT_TRUE(SaveBitmapFile(pictures::Solid(300, 200, 0x102030), File("small.bmp")));
  const ProbeRun run = Probe({File("small.bmp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("too small"), std::string::npos);
}

TEST_F(ProbeTest, HelpDescribesTheOutput) {
  const ProbeRun run = Probe({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* key : {"mode:", "origin:", "state:", "bet:", "coins:", "red-mark:", "picks:",
                          "choices:", "chosen:", "--annotate", "--explain", "--settings"}) {
    EXPECT_NE(run.out.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace kestrel
