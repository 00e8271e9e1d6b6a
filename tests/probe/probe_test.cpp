/*
 * Runs the probe inside the test process through RunProbe, with string streams in place of
 * standard output and error, and checks the exit status and the printed text. Pictures are drawn
 * in memory and saved to a scratch folder, and the probe gets their paths as arguments. The
 * expected status is 0 for a recognised screen or for help, 1 for a readable picture without a
 * game, and 2 for refused input. The practice renderer supplies the screens with a game, so its
 * layout and the recogniser have to agree for these tests to pass.
 */
#include "probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "practice/layout.h"
#include "practice/render.h"
#include "recog/bmp_reader.h"
#include "recog/cx_image.h"
#include "settings/ini_file.h"
#include "tests/support/pictures.h"

namespace kestrel {
namespace {

// Probe fills this by position, so the order of status, out and err must match its return
// statement.
struct ProbeRun {
  int status;
  std::string out, err;
};

// The arguments start with the first real one; there is no program name in front.
ProbeRun Probe(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunProbe(args, out, err);
  return {status, out.str(), err.str()};
}

// Gives a test its own folder, named after the process and the test, so tests running in parallel
// can reuse names such as page.bmp.
class ProbeTest : public ::testing::Test {
 protected:
  ProbeTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("kestrel-probe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Runs after a failed ASSERT too, since that only returns from the test body.
  ~ProbeTest() override { std::filesystem::remove_all(folder_); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

TEST_F(ProbeTest, BadInputIsRefusedWithOneLine) {
  { std::ofstream(File("text.bmp")) << "this is no bitmap"; }
  // A valid picture, so that the cases using it can fail only through their other arguments.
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
      {"annotation that cannot be written",
       {"--annotate", File("no/such/folder/a.bmp"), File("page.bmp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProbeRun run = Probe(c.args);
    EXPECT_EQ(run.status, 2);
    // One newline in total means one message, with no usage text or second error after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.err.rfind("kestrel-probe: ", 0), 0u);
  }
}

// A blank page is a valid answer and not an error: status 1, three lines instead of nine, and 22
// dots for the state. The annotated picture is still written.
TEST_F(ProbeTest, NoGameFoundPrintsTheEmptyReading) {
  ASSERT_TRUE(SaveBitmapFile(pictures::Solid(800, 600, 0x102030), File("page.bmp")));
  const ProbeRun run = Probe({"--annotate", File("annotated.bmp"), File("page.bmp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "mode: 0\norigin: 0,0\nstate: ......................\n");
  EXPECT_TRUE(run.err.empty());
  EXPECT_TRUE(std::filesystem::exists(File("annotated.bmp")));
}

TEST_F(ProbeTest, OversizedSettingsFileIsNamedAndTheDefaultsUsed) {
  ASSERT_TRUE(SaveBitmapFile(pictures::Solid(800, 600, 0x102030), File("page.bmp")));
  { std::ofstream(File("big.ini")) << std::string(kMaxIniFileBytes + 1, '\n'); }
  // Unlike a missing settings file, which ends the run with status 2, an oversized one gives a
  // warning and the run goes on. The status 1 comes from the blank page.
  const ProbeRun run = Probe({"--settings", File("big.ini"), File("page.bmp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel-probe: " + File("big.ini") +
                         " is larger than 1 MiB, too large for a settings file; Kestrel neither "
                         "reads nor overwrites it; using the default settings\n");
}

TEST_F(ProbeTest, ASmallPictureIsNoWindowAndSaysSo) {
  ASSERT_TRUE(SaveBitmapFile(pictures::Solid(300, 200, 0x102030), File("small.bmp")));
  // A small picture counts as "no game" and not as bad input, so the status is 1 although there is
  // a message on the error stream.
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

TEST_F(ProbeTest, ReadsEveryPracticeScreen) {
  for (std::int32_t mode = 1; mode <= 11; ++mode) {
    SCOPED_TRACE(mode);
    practice::TableState table = practice::DefaultTableState(mode);
    table.coins = 98765;
    table.bet = 500;
    const std::string file = File("screen" + std::to_string(mode) + ".bmp");
    ASSERT_TRUE(SaveBitmapFile(practice::RenderScreen(table), file));
    const ProbeRun run = Probe({file});
    EXPECT_EQ(run.status, 0) << run.err;
    // The expected origin is taken from the practice layout, so moving a screen there needs no
    // change here.
    const Point origin = practice::OriginOf(table);
    std::istringstream lines(run.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Must be fatal, because the checks below index up to got[8].
    ASSERT_EQ(got.size(), 9u) << run.out;
    EXPECT_EQ(got[0], "mode: " + std::to_string(mode));
    EXPECT_EQ(got[1], "origin: " + std::to_string(origin.x) + "," + std::to_string(origin.y));
    EXPECT_EQ(got[2].substr(0, 7), "state: ");
    // Seven characters of "state: " and 22 cells.
    EXPECT_EQ(got[2].size(), 7u + 22u);
    EXPECT_EQ(got[5], "red-mark: no");
    EXPECT_EQ(got[6].rfind("picks: ", 0), 0u);
    // The bet and coins set above are compared for mode 8 alone. Its state has one X, at index 12
    // of the 22 cells.
    if (mode == 8) {
      EXPECT_EQ(got[3], "bet: 500");
      EXPECT_EQ(got[4], "coins: 98765");
      EXPECT_EQ(got[2], "state: ............X.........");
    }
    if (mode == 2) {
      // A choice contributes one comma, so four commas stand for four choices.
      EXPECT_EQ(std::count(got[7].begin(), got[7].end(), ','), 4) << "four choices";
      EXPECT_NE(got[8], "chosen: -1");
    } else {
      EXPECT_EQ(got[7], "choices: ");
      EXPECT_EQ(got[8], "chosen: -1");
    }
  }
}

TEST_F(ProbeTest, AnnotationOutlinesSearchesAndMatches) {
  const practice::TableState table = practice::DefaultTableState(8);
  ASSERT_TRUE(SaveBitmapFile(practice::RenderScreen(table), File("play.bmp")));
  const ProbeRun run = Probe({"--annotate", File("annotated.bmp"), File("play.bmp")});
  ASSERT_EQ(run.status, 0);
  const BmpResult annotated = ReadBmpFile(File("annotated.bmp"));
  ASSERT_TRUE(annotated.Ok());
  int red = 0, green = 0;
  for (std::int32_t y = 0; y < annotated.bitmap.height; ++y)
    for (std::int32_t x = 0; x < annotated.bitmap.width; ++x) {
      // Colours hold red in the low byte, so 0x0000FF is pure red and 0x00FF00 pure green. The
      // comparisons add 0 or 1 to the counts.
      const std::uint32_t c = annotated.bitmap.Colour(x, y);
      red += c == 0x0000FF;
      green += c == 0x00FF00;
    }
  // The limits are lower bounds, which leaves room for changes in the number and size of the
  // outlines.
  EXPECT_GT(red, 40) << "matches outlined in red";
  EXPECT_GT(green, 400) << "searched rectangles outlined in green";
}

TEST_F(ProbeTest, ExplainShowsTheNearestMisses) {
  ASSERT_TRUE(SaveBitmapFile(pictures::Solid(460, 410, 0x102030), File("page.bmp")));
  // The near misses go to standard output with the reading, not to the error stream.
  const ProbeRun run = Probe({"--explain", File("page.bmp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("miss: image 157 in 0,0-230,205 (tolerance 25): closest at "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("pixels differ, largest channel difference"), std::string::npos);
}

}  // namespace
}  // namespace kestrel
