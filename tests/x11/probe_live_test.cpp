// kestrel-probe --live and --windows on a real X server: the game shown in a
// plain X window reads as it does from the picture file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "recog/bmp_reader.h"
#include "tests/x11/probe_report.h"
#include "tests/x11/support/x11_fixture.h"

namespace kestrel::xtest {
namespace {

constexpr std::chrono::milliseconds kProbeBound{60000};

class ProbeLiveTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    static int made = 0;
    folder_ = (std::filesystem::temp_directory_path() /
               ("kestrel-probe-live-" + std::to_string(::getpid()) + "-" + std::to_string(++made)))
                  .string();
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    DesktopTest::TearDown();
  }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }

  ProgramRun Probe(const std::vector<std::string>& args, const std::string& display) {
    std::vector<std::string> argv = {KESTREL_PROBE_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, {{"DISPLAY", display}}, kProbeBound);
  }

  std::string folder_;
};

TEST_P(ProbeLiveTest, NoDisplayIsExitStatusTwoAndOneClearLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string display;
    const char* mention;
  };
  const Case cases[] = {
      {"--live, DISPLAY unset", {"--live"}, "", "DISPLAY is not set"},
      {"--windows, DISPLAY unset", {"--windows"}, "", "DISPLAY is not set"},
      {"--live, nobody there", {"--live"}, ":97", "cannot open X display \":97\""},
      {"--windows, nobody there", {"--windows"}, ":97", "cannot open X display \":97\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Probe(c.args, c.display);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("kestrel-probe: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.mention), std::string::npos) << run.err;
  }
}

TEST_P(ProbeLiveTest, LiveReadsWhatThePictureFileShows) {
  struct Case {
    const char* name;
    std::vector<std::string> render;
  };
  const Case cases[] = {
      {"slot machine", {"8"}},
      {"bonus picks", {"7", "--picks", "5"}},
      {"play again, moved game", {"9", "--origin", "500,450", "--coins", "1234"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string picture = File("screen.bmp");
    std::vector<std::string> render = {KESTREL_PRACTICE_TOOL, "render"};
    render.insert(render.end(), c.render.begin(), c.render.end());
    render.insert(render.end(), {"--out", picture});
    ASSERT_EQ(RunProgram(render, {}, kProbeBound).status, 0);
    const ProgramRun fromFile = Probe({picture}, "");
    ASSERT_EQ(fromFile.status, 0) << fromFile.out << fromFile.err;

    const BmpResult bmp = ReadBmpFile(picture);
    ASSERT_TRUE(bmp.Ok());
    WindowPlan s;
    s.title = "Plumkin Slots - Chromium";
    s.className = "Chromium";
    s.rect = {60, 50, 60 + bmp.bitmap.width, 50 + bmp.bitmap.height};
    s.picture = &bmp.bitmap;
    const xcb_window_t w = Make(s);
    const WindowRect frame = client_->FrameRect(w), inside = client_->ClientRect(w);

    const ProgramRun live = Probe({"--live", "--annotate", File("live.bmp")}, server_->Display());
    EXPECT_EQ(live.status, 0) << live.err;
    EXPECT_EQ(live.err, "");
    // Positions are window-relative, and the window includes its frame: the
    // same reading, shifted by where the picture sits in the window.
    const Point shift{inside.left - frame.left, inside.top - frame.top};
    EXPECT_EQ(ParseReport(live.out), Shifted(ParseReport(fromFile.out), shift))
        << "live:\n"
        << live.out << "file:\n"
        << fromFile.out;

    const BmpResult annotated = ReadBmpFile(File("live.bmp"));
    ASSERT_TRUE(annotated.Ok()) << "--annotate writes the capture";
    EXPECT_EQ(annotated.bitmap.width, frame.Width());
    EXPECT_EQ(annotated.bitmap.height, frame.Height());
    client_->Destroy(w);
    std::erase(made_, w);
  }
}

TEST_P(ProbeLiveTest, WindowsListsTheDesktopTopmostFirstWithReasons) {
  WindowPlan s;
  s.title = "Plumkin Slots - Chromium";
  s.className = "Chromium";
  s.rect = {50, 50, 1050, 750};
  const xcb_window_t browser = Make(s);
  s.title = "Another page - Firefox";
  s.className = "firefox-esr";
  s.rect = {100, 100, 900, 700};
  const xcb_window_t firefox = Make(s);
  s.title = "Calculator";
  s.className = "Galculator";
  s.rect = {400, 400, 700, 600};
  const xcb_window_t small = Make(s);
  s.title = "";
  s.className = "Nameless";
  s.rect = {300, 300, 1000, 900};
  const xcb_window_t untitled = Make(s);
  s.title = "panel";
  s.className = "Tint2";
  s.type = "_NET_WM_WINDOW_TYPE_DOCK";
  s.rect = {0, 1040, 1920, 1080};
  const xcb_window_t dock = Make(s);

  const ProgramRun run = Probe({"--windows"}, server_->Display());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines;
  std::istringstream text(run.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);

  struct Case {
    xcb_window_t window;
    std::string classAndTitle;
    std::string verdict;
  };
  const Case expected[] = {
      {dock, "Tint2 \"panel\"", "skipped, dock, desktop, menu, tooltip or similar"},
      {untitled, "Nameless \"\"", "skipped, no title"},
      {small, "Galculator \"Calculator\"", "skipped, not larger than 450 x 400"},
      {firefox, "firefox-esr \"Another page - Firefox\"", "candidate, the game is looked for here"},
      {browser, "Chromium \"Plumkin Slots - Chromium\"", "candidate"},
  };
  std::size_t at = 0;
  for (const Case& c : expected) {
    SCOPED_TRACE(c.classAndTitle);
    char id[24];
    std::snprintf(id, sizeof id, "0x%08x", c.window);
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.rfind(id, 0) == 0; });
    ASSERT_NE(line, lines.end()) << run.out;
    const std::size_t index = static_cast<std::size_t>(line - lines.begin());
    EXPECT_GE(index, at) << "topmost first";
    at = index;
    const std::optional<WindowInfo> info = desktop_->Describe(c.window);
    ASSERT_TRUE(info);
    const std::string rect =
        std::to_string(info->outer.left) + "," + std::to_string(info->outer.top) + " " +
        std::to_string(info->outer.Width()) + "x" + std::to_string(info->outer.Height());
    EXPECT_EQ(*line, std::string(id) + " " + c.classAndTitle + " " + rect + ": " + c.verdict);
  }
}

INSTANTIATE_TEST_SUITE_P(X11, ProbeLiveTest, ::testing::Bool(), ServerKind);

}  // namespace
}  // namespace kestrel::xtest
