// kestrel-probe --live and --windows on a real X server: the game shown in a
// plain X window reads as it does from the picture file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "recog/bmp_reader.h"
#include "tests/x11/probe_report.h"
#include "tests/x11/support/x11_fixture.h"
#include "tests/x11/support/x_proxy.h"

namespace kestrel::xtest {
namespace {

// Applies to each program run separately, not to a whole test.
constexpr std::chrono::milliseconds kProbeBound{60000};

// Adds a folder for pictures and a way to run the probe program to the desktop fixture, which
// brings the server, the client that makes windows and the desktop connection.
class ProbeLiveTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Counts the fixtures made in this process. Together with the process id it gives each test
    // its own folder, such as one ending in 4711-2.
    static int made = 0;
    folder_ = (std::filesystem::temp_directory_path() /
               ("kestrel-probe-live-" + std::to_string(::getpid()) + "-" + std::to_string(++made)))
                  .string();
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the folder goes first, then the base fixture.
    std::filesystem::remove_all(folder_);
    DesktopTest::TearDown();
  }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }

  // Runs the real program in a process of its own, so exit status and both output streams are
  // checked as a user would get them.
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
  // The last two cases rely on no X server running as display :97.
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
    // One newline together with the prefix at position 0 means the message is a single line that
    // starts with the program's name.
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
    // Each case overwrites the same file, so its file report and bitmap are read before the next
    // case renders.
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
    // The plan only points to the bitmap, which therefore has to stay alive while the plan is in
    // use. The window is sized to the picture, so its client area shows the picture without a
    // border or cut.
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
    // The frame's size, not the picture's, shows that the capture covers the whole window.
    EXPECT_EQ(annotated.bitmap.width, frame.Width());
    EXPECT_EQ(annotated.bitmap.height, frame.Height());
    // The game window goes before the next case makes its own, so the probe can't pick up the old
    // picture. Its id leaves made_ as well, since it no longer names a window.
    client_->Destroy(w);
    std::erase(made_, w);
  }
}

TEST_P(ProbeLiveTest, WindowsListsTheDesktopTopmostFirstWithReasons) {
  // One plan is changed step by step, so a field that isn't set again carries over. Each new
  // window opens above the earlier ones, which makes the expected list the reverse of this order.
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
  // At 700 x 500 this window is large enough, so the missing title alone rules it out.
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
  // The dock is only 40 high and would fail the size rule too, but its type is the reason
  // expected. Of the two candidates only the upper one, Firefox, is marked as the place where the
  // game is looked for.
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
    // Lines are found by window id, so other windows on the desktop may be listed without
    // upsetting the test.
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.rfind(id, 0) == 0; });
    ASSERT_NE(line, lines.end()) << run.out;
    const std::size_t index = static_cast<std::size_t>(line - lines.begin());
    // Each line must not come before the previous one; gaps between them are allowed.
    EXPECT_GE(index, at) << "topmost first";
    at = index;
    // Position and size come from the desktop's own description, because a frame makes the outer
    // rectangle differ from the one in the plan.
    const std::optional<WindowInfo> info = desktop_->Describe(c.window);
    ASSERT_TRUE(info);
    const std::string rect =
        std::to_string(info->outer.left) + "," + std::to_string(info->outer.top) + " " +
        std::to_string(info->outer.Width()) + "x" + std::to_string(info->outer.Height());
    // A full line reads like this: 0x00a00003 Galculator "Calculator" 400,400 300x200: skipped,
    // not larger than 450 x 400.
    EXPECT_EQ(*line, std::string(id) + " " + c.classAndTitle + " " + rect + ": " + c.verdict);
  }
}

// Runs each TEST_P of this fixture twice, once per value of the flag, with ServerKind naming the
// two runs.
INSTANTIATE_TEST_SUITE_P(X11, ProbeLiveTest, ::testing::Bool(), ServerKind);

// kestrel-probe --live with the game on a server of its own, reached through
// a proxy that kills the server once the probe has sent `cutAfterBytes`
// bytes (never, without a cut).
struct KilledRun {
  ProgramRun run;
  std::string display;      // the display the probe was given
  std::size_t sentBytes{};  // what the probe sent in all
};
KilledRun ProbeWithKill(const Bitmap& picture, std::optional<std::size_t> cutAfterBytes) {
  KilledRun result;
  // Each run needs a fresh server, since the previous one may have been killed. It is declared
  // before the proxy and so destroyed after it, which the cut's callback relies on: it holds a
  // reference to the server.
  XServer server({});
  // The ASSERT macros can't be used in a function that returns a value, so the failure is recorded
  // here and the next line returns.
  EXPECT_TRUE(server.Ok()) << server.Problem();
  if (!server.Ok()) return result;
  TestClient client(server.Display());
  WindowPlan plan;
  plan.title = "Plumkin Slots - Chromium";
  plan.className = "Chromium";
  plan.rect = {60, 50, 60 + picture.width, 50 + picture.height};
  plan.picture = &picture;
  EXPECT_NE(client.Create(plan), 0u);
  XProxy::Cut cut{0, nullptr};
  // No value means no kill at all, which differs from a value of 0: that kills the server at the
  // very start of the conversation.
  if (cutAfterBytes) cut = {*cutAfterBytes, [&server] { server.KillServer(); }};
  XProxy proxy(
      server.Display(), [] {}, cut);
  EXPECT_TRUE(proxy.Ok()) << proxy.Problem();
  result.display = proxy.Display();
  result.run =
      RunProgram({KESTREL_PROBE_TOOL, "--live"}, {{"DISPLAY", proxy.Display()}}, kProbeBound);
  // Read after the probe has exited, so the count covers all it sent.
  result.sentBytes = proxy.ClientBytes();
  return result;
}

TEST(ProbeLiveKilled, TheServerKilledAtAnyMomentGivesTheAnswerOrSaysTheDisplayWasLost) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("kestrel-probe-killed-" + std::to_string(::getpid()) + ".bmp");
  ASSERT_EQ(
      RunProgram({KESTREL_PRACTICE_TOOL, "render", "8", "--out", file.string()}, {}, kProbeBound)
          .status,
      0);
  // The picture stays in memory from here on, so the file can go at once and all the runs share
  // one bitmap.
  const BmpResult bmp = ReadBmpFile(file.string());
  std::filesystem::remove(file);
  ASSERT_TRUE(bmp.Ok());

  // The undisturbed run supplies both the reference answer and the byte count from which the kill
  // moments are worked out.
  const KilledRun whole = ProbeWithKill(bmp.bitmap, std::nullopt);
  ASSERT_EQ(whole.run.status, 0) << whole.run.err;
  ASSERT_GT(whole.sentBytes, 0u);
  const std::string answer = whole.run.out;

  // What a run killed after `cutAfter` bytes ended with.
  enum class Outcome { kAnswer, kLost, kNotConnected, kWrong };
  // Runs the probe once with a kill and sorts the ending. Wrong texts are recorded as failures on
  // the spot; kWrong is returned only for a status other than 0 or 2.
  const auto probeKilledAfter = [&](std::size_t cutAfter) {
    SCOPED_TRACE("killed after " + std::to_string(cutAfter) + " of " +
                 std::to_string(whole.sentBytes) + " bytes");
    const KilledRun killed = ProbeWithKill(bmp.bitmap, cutAfter);
    const ProgramRun& run = killed.run;
    // A lost server must not be mistaken for a desktop without windows.
    EXPECT_EQ(run.err.find("no window on the desktop"), std::string::npos) << run.err;
    if (run.status == 0) {
      // The server went after the last answer the probe needed.
      EXPECT_EQ(run.out, answer);
      EXPECT_EQ(run.err, "");
      return Outcome::kAnswer;
    }
    EXPECT_EQ(run.status, 2) << "out:\n" << run.out << "err:\n" << run.err;
    EXPECT_EQ(run.out, "") << "no half answer";
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("kestrel-probe: --live: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\"" + killed.display + "\""), std::string::npos)
        << "names the display: " << run.err;
    if (run.status != 2) return Outcome::kWrong;
    return run.err.find("lost the X display") != std::string::npos ? Outcome::kLost
                                                                   : Outcome::kNotConnected;
  };

  // Moments spread over the whole conversation find where connecting ends
  // (most of the bytes are its questions)...
  constexpr std::size_t kCoarseMoments = 20;
  std::size_t before = 0;  // the last moment found still connecting
  bool connectedSeen = false;
  for (std::size_t k = 0; k < kCoarseMoments && !connectedSeen; ++k) {
    // With 10,000 bytes in all, the moments are 0, 500, 1,000 and so on up to 9,500. Multiplying
    // before dividing keeps the rounding below one byte.
    const std::size_t cutAfter = whole.sentBytes * k / kCoarseMoments;
    const Outcome outcome = probeKilledAfter(cutAfter);
    ASSERT_NE(outcome, Outcome::kWrong);
    connectedSeen = outcome != Outcome::kNotConnected;
    // Ends as the last moment that failed to connect, or stays 0 if the first one already got
    // through.
    if (!connectedSeen) before = cutAfter;
  }
  ASSERT_TRUE(connectedSeen) << "some moment lies after connecting";
  // ...and then many moments from there on, while the probe connects, lists
  // the windows, captures and reads: once connected, each run says the
  // display was lost, or gives the whole answer.
  constexpr std::size_t kMoments = 30;
  std::size_t lost = 0;
  bool connected = false;
  for (std::size_t k = 0; k < kMoments; ++k) {
    // Spreads 30 moments over what is left. If 6,000 of 10,000 bytes was the last moment still
    // connecting, the cuts run from 6,000 to 9,866, about 133 bytes apart.
    const Outcome outcome = probeKilledAfter(before + (whole.sentBytes - before) * k / kMoments);
    EXPECT_NE(outcome, Outcome::kWrong);
    // The flag is updated after this check, so the first connected run only sets it, and a later
    // kill must not fall back to a failed connection.
    if (connected) {
      EXPECT_NE(outcome, Outcome::kNotConnected) << "moment " << k;
    }
    connected = connected || outcome != Outcome::kNotConnected;
    if (outcome == Outcome::kLost) ++lost;
  }
  // Without this the test could pass with no kill landing between connecting and the final answer.
  EXPECT_GT(lost, 0u);
}

}  // namespace
}  // namespace kestrel::xtest
