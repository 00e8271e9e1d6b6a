// A real browser: Chromium under Xvfb and openbox shows a rendered practice
// screen, and Kestrel finds, reads and un-zooms it through the X11 desktop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/x11/x11_desktop.h"
#include "probe.h"
#include "recog/bmp_reader.h"
#include "screen/game_screen.h"
#include "screen/window_discovery.h"
#include "tests/x11/probe_report.h"
#include "tests/x11/support/test_client.h"
#include "tests/x11/support/x_server.h"

namespace kestrel::xtest {
namespace {

// How long Chromium gets to show its window and render the page, and how
// long a zoom change gets to show.
constexpr std::chrono::milliseconds kBrowserStartBound{60000};
constexpr std::chrono::milliseconds kZoomBound{20000};
constexpr std::chrono::milliseconds kToolBound{60000};
// The pause between two tries in WaitFor; a try that itself takes long adds to it.
constexpr auto kPollStep = std::chrono::milliseconds(100);
constexpr const char* kPageTitle = "Plumkin Practice";
constexpr std::uint32_t kEqualKeysym = 0x3D;  // Ctrl+= zooms in, as Ctrl+plus does
constexpr std::uint32_t kControlLKeysym = 0xFFE3;

// Holds what the whole suite shares, since the server and Chromium are started once. A non-empty
// problem makes each test fail in SetUp with that text.
struct Shared {
  std::unique_ptr<XServer> server;
  std::string folder;
  std::unique_ptr<Process> chromium;
  std::string problem;
  WindowId browser = kNoWindow;
  std::string fileReport;  // kestrel-probe on the picture file
  Bitmap picture;
};

// Built on first use and kept until the program exits, which is why TearDownTestSuite resets the
// two processes itself.
Shared& State() {
  static Shared shared;
  return shared;
}

// Tries the condition before looking at the clock, so it runs at least once and a success that
// comes late still counts. The bound is not a hard limit: a try already under way is not
// interrupted.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

class BrowserTest : public ::testing::Test {
 protected:
  // Builds the shared state in dependency order: server, picture, its report from the file, page,
  // browser, then the wait for the window. A step that fails stores its reason in problem and
  // returns, and the steps after it don't run.
  static void SetUpTestSuite() {
    Shared& s = State();
    s.server = std::make_unique<XServer>(XServer::Options{.windowManager = true});
    if (!s.server->Ok()) {
      s.problem = s.server->Problem();
      return;
    }
    const std::string chromium = FindProgram("chromium");
    if (chromium.empty()) {
      s.problem = "chromium is not installed (scripts/install-deps installs package chromium)";
      return;
    }
    // The process id keeps test programs running at the same time apart. The folder also serves as
    // Chromium's home and holds its profile and log.
    s.folder =
        (std::filesystem::temp_directory_path() / ("kestrel-browser-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(s.folder);
    const std::string picture = s.folder + "/screen.bmp";
    // At 1024 x 768 the picture fits the 1280 x 1000 browser window with room left for the tab
    // strip and toolbar, so none of it needs scrolling into view.
    if (RunProgram({KESTREL_PRACTICE_TOOL, "render", "8", "--width", "1024", "--height", "768",
                    "--out", picture},
                   {}, kToolBound)
            .status != 0) {
      s.problem = "kestrel-practice could not render the screen";
      return;
    }
    BmpResult bmp = ReadBmpFile(picture);
    // Kept for the pixel comparison with what the browser shows.
    s.picture = std::move(bmp.bitmap);
    const ProgramRun file = RunProgram({KESTREL_PROBE_TOOL, picture}, {}, kToolBound);
    if (file.status != 0) {
      s.problem = "kestrel-probe finds nothing in the rendered file: " + file.out + file.err;
      return;
    }
    s.fileReport = file.out;
    // A minimal page: the picture at 100 %, nothing else.
    std::ofstream(s.folder + "/page.html")
        << "<!doctype html><html><head><title>" << kPageTitle
        << "</title><style>html,body{margin:0;padding:0;background:#203040}img{display:block}"
           "</style></head><body><img src=\"screen.bmp\"></body></html>\n";

    // A device scale of 1 and the sRGB profile keep page pixels equal to file pixels, which the
    // pixel comparison needs. The profile folder of its own stops Chromium from handing the page
    // to an instance that is already running.
    s.chromium = std::make_unique<Process>(
        std::vector<std::string>{
            chromium, "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--password-store=basic", "--test-type", "--force-color-profile=srgb",
            "--force-device-scale-factor=1", "--user-data-dir=" + s.folder + "/profile",
            "--window-size=1280,1000", "--window-position=0,0",
            "file://" + s.folder + "/page.html"},
        std::map<std::string, std::string>{{"DISPLAY", s.server->Display()}, {"HOME", s.folder}},
        s.folder + "/chromium.log");

    X11Options options;
    options.display = s.server->Display();
    const std::unique_ptr<X11Desktop> desktop = X11Desktop::Connect(options, &s.problem);
    if (!desktop) return;
    // Chromium adds its own name to the page title. The match below is exact, so a window that
    // doesn't have the page's title yet is passed over.
    const std::string title = std::string(kPageTitle) + " - Chromium";
    const bool shown = WaitFor(
        [&] {
          for (const WindowInfo& w : desktop->TopLevelWindows()) {
            if (w.title == title && w.visible) s.browser = w.id;
          }
          return s.browser != kNoWindow;
        },
        kBrowserStartBound);
    if (!shown) {
      s.problem = "no window titled \"" + title + "\" within " +
                  std::to_string(kBrowserStartBound.count()) + " ms";
      return;
    }
    // The page has rendered when Kestrel reads the game in it.
    if (!WaitFor([&] { return ProbeInProcess({"--live"}).first == 0; }, kBrowserStartBound)) {
      s.problem = "the page never showed the game in Chromium";
    }
  }

  // Chromium goes before the server it is shown on, and the folder goes last because Chromium's
  // profile lives in it. Each step also works after a setup that stopped early: resetting an empty
  // pointer does nothing, and a failed removal is ignored through the error code.
  static void TearDownTestSuite() {
    Shared& s = State();
    s.chromium.reset();
    s.server.reset();
    if (!s.folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(s.folder, ec);
    }
  }

  // Each test gets a desktop connection of its own. A fatal failure here makes GoogleTest skip the
  // test body, so the bodies can rely on both the browser window and desktop_.
  void SetUp() override {
    ASSERT_TRUE(State().problem.empty()) << State().problem;
    X11Options options;
    options.display = State().server->Display();
    std::string error;
    desktop_ = X11Desktop::Connect(options, &error);
    ASSERT_TRUE(desktop_) << error;
  }

  // kestrel-probe's own code on the browser's desktop: status and report.
  static std::pair<int, std::string> ProbeInProcess(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const std::string display = State().server->Display();
    // Runs the probe inside the test program, so WaitFor can repeat it without starting a process
    // each time. The callback connects to the suite's server whatever DISPLAY the test program
    // has. Only the report is returned; the error text is dropped.
    const int status = RunProbe(
        args, out, err, [&](std::string* error, std::string* name) -> std::unique_ptr<Desktop> {
          X11Options options;
          options.display = display;
          *name = display;
          return X11Desktop::Connect(options, error);
        });
    return {status, out.str()};
  }

  std::unique_ptr<X11Desktop> desktop_;
};

TEST_F(BrowserTest, ChromiumIsOneWindowClassedAndTitledAsTheUserSeesIt) {
  const std::optional<WindowInfo> info = desktop_->Describe(State().browser);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->className, "Chromium");
  EXPECT_EQ(info->title, std::string(kPageTitle) + " - Chromium");
  EXPECT_TRUE(info->visible);
  EXPECT_FALSE(info->minimised);
  EXPECT_EQ(info->type, WindowType::kNormal);
  EXPECT_EQ(JudgeCandidate(*info), CandidateVerdict::kCandidate);
  EXPECT_TRUE(IsBrowserClass(info->className, false));

  // Its instance part carries the profile; the class part alone is read.
  TestClient client(State().server->Display());
  xcb_get_property_reply_t* wmClass = xcb_get_property_reply(
      client.Conn(),
      xcb_get_property(client.Conn(), 0, static_cast<xcb_window_t>(State().browser),
                       XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
      nullptr);
  ASSERT_TRUE(wmClass);
  // WM_CLASS holds two strings, instance and class, each ended by a zero byte. Building from the
  // reported length keeps both, where a plain C string would stop after the first.
  const std::string raw(static_cast<const char*>(xcb_get_property_value(wmClass)),
                        static_cast<std::size_t>(xcb_get_property_value_length(wmClass)));
  std::free(wmClass);
  EXPECT_NE(raw.find(State().folder + "/profile"), std::string::npos) << raw;

  // Chromium's other top-level windows (its 10 x 10 group leader, its
  // clipboard window) are unmapped: they are never listed.
  int helpers = 0;
  // The root's children include unmapped windows, which the desktop's own list must leave out;
  // comparing the two is the point of the loop below.
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(client.Conn(), xcb_query_tree(client.Conn(), client.Root()), nullptr);
  ASSERT_TRUE(tree);
  const std::vector<WindowInfo> all = desktop_->TopLevelWindows();
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    const xcb_window_t child = xcb_query_tree_children(tree)[i];
    const std::optional<WindowInfo> c = desktop_->Describe(child);
    // A window can disappear between the tree query and this call, so one that can't be described
    // is skipped.
    if (!c || c->id == State().browser || c->className != "Chromium") continue;
    ++helpers;
    EXPECT_FALSE(c->visible);
    EXPECT_EQ(c->outer.Width(), 10);
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [&](const WindowInfo& w) { return w.id == child; }),
        0);
  }
  std::free(tree);
  EXPECT_GE(helpers, 1) << "Chromium's group leader";
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const WindowInfo& w) { return w.className == "Chromium"; }),
            1);
  EXPECT_EQ(desktop_->WindowAt({15, 15}), State().browser)
      << "the group leader's spot is the browser's";
}

TEST_F(BrowserTest, LiveProbePrintsWhatItPrintsForTheFile) {
  const ProgramRun live = RunProgram({KESTREL_PROBE_TOOL, "--live"},
                                     {{"DISPLAY", State().server->Display()}}, kToolBound);
  ASSERT_EQ(live.status, 0) << live.out << live.err;
  EXPECT_EQ(live.err, "");
  const auto fromFile = ParseReport(State().fileReport);
  const auto fromBrowser = ParseReport(live.out);
  // Both reports need an origin before at() is used on them below, as it throws on a missing key.
  ASSERT_TRUE(fromFile.contains("origin") && fromBrowser.contains("origin"));
  // Splits text such as "212,150" at the comma into x 212 and y 150.
  const auto point = [](const std::string& text) {
    return Point{std::stoi(text.substr(0, text.find(','))),
                 std::stoi(text.substr(text.find(',') + 1))};
  };
  const Point a = point(fromFile.at("origin")), b = point(fromBrowser.at("origin"));
  // The page shows the picture below Chromium's own tab strip and toolbar:
  // the same reading, every position moved by where the picture sits.
  const Point shift{b.x - a.x, b.y - a.y};
  EXPECT_EQ(fromBrowser, Shifted(fromFile, shift)) << "browser:\n"
                                                   << live.out << "file:\n"
                                                   << State().fileReport;

  // And the picture sits there pixel for pixel.
  const std::optional<WindowInfo> info = desktop_->Describe(State().browser);
  ASSERT_TRUE(info);
  const Bitmap& picture = State().picture;
  Bitmap shot;
  // Report positions are relative to the window, while the capture takes desktop positions, so the
  // window's corner is added. With the window at 100,50 and a shift of 8,90, the 1024 x 768
  // picture is captured from 108,140 to 1132,908.
  ASSERT_TRUE(desktop_->Capture(
      {info->outer.left + shift.x, info->outer.top + shift.y,
       info->outer.left + shift.x + picture.width, info->outer.top + shift.y + picture.height},
      shot));
  // Counting gives one failure with a total instead of up to 786,432 separate ones.
  int wrong = 0;
  for (std::int32_t y = 0; y < picture.height; ++y)
    for (std::int32_t x = 0; x < picture.width; ++x)
      wrong += shot.Colour(x, y) != picture.Colour(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST_F(BrowserTest, AZoomedPageIsNotReadUntilKestrelsCtrlZero) {
  // The report before zooming is the reference for the end of the test, where the text must come
  // back identical.
  const auto [status, atFullSize] = ProbeInProcess({"--live"});
  ASSERT_EQ(status, 0);
  // The faked keys go to whichever window has the keyboard focus, so the browser has to be in
  // front first.
  ASSERT_TRUE(desktop_->BringToFront(State().browser));

  TestClient client(State().server->Display());
  // Two presses step the zoom from 100 % through 110 % to 125 %. Control is released each time, so
  // it isn't left held down for the keys that follow.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(client.FakeKey(kControlLKeysym, true));
    ASSERT_TRUE(client.FakeKey(kEqualKeysym, true));
    ASSERT_TRUE(client.FakeKey(kEqualKeysym, false));
    ASSERT_TRUE(client.FakeKey(kControlLKeysym, false));
  }
  // Status 1 is the probe's answer when it reaches the display but finds no game.
  EXPECT_TRUE(WaitFor([&] { return ProbeInProcess({"--live"}).first == 1; }, kZoomBound))
      << "at 125 % the pictures no longer match";
  const auto [zoomedStatus, zoomed] = ProbeInProcess({"--live"});
  EXPECT_EQ(zoomedStatus, 1);
  EXPECT_EQ(ParseReport(zoomed).at("mode"), "0");

  // Kestrel's own reset: a new game window owes a Ctrl+0 once it has been
  // in front for three seconds.
  VirtualClock clock;
  PlayState state;
  ReferenceImages references;
  GameScreen screen(*desktop_, clock, state, references, {});
  // This call fails because the page is zoomed, yet it must still settle on the browser as the
  // game window. The reset depends on that, and on the browser being in the foreground when the
  // next call comes.
  EXPECT_FALSE(screen.LocateGameArea());
  ASSERT_EQ(screen.GameWindow(), State().browser);
  ASSERT_EQ(desktop_->Foreground(), State().browser);
  // One millisecond past the three seconds.
  clock.Advance(3001);
  // The result is not checked, because Chromium needs time to redraw after the key; the waits
  // below cover that.
  screen.LocateGameArea();
  EXPECT_FALSE(state.zoomResetPending) << "Ctrl+0 was sent";

  // The zoom bubble shows for a while; the reading comes back as it was.
  EXPECT_TRUE(WaitFor([&] { return ProbeInProcess({"--live"}).second == atFullSize; }, kZoomBound));
  // The same GameScreen must recover by itself once the page is back at 100 %, and read the mode
  // the picture was rendered with.
  EXPECT_TRUE(WaitFor([&] { return screen.LocateGameArea(); }, kZoomBound));
  EXPECT_EQ(state.screenMode, 8);
}

}  // namespace
}  // namespace kestrel::xtest
