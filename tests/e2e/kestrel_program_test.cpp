// The real `kestrel` program under Xvfb and openbox, beside a practice
// screen that Chromium shows: it finds the game, and its own buttons, clicked
// through XTest as a user clicks them, show and play hints and switch
// auto-play; minimised, it hides in a tray when there is one and stays in
// reach when there is none.
#include "tests/e2e/support/kestrel_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

#include "platform/bitmap.h"
#include "platform/x11/x11_desktop.h"
#include "practice/layout.h"
#include "tests/e2e/support/browser.h"
#include "tests/x11/support/test_client.h"
#include "tests/x11/support/x_server.h"
#include "ui/display_model.h"
#include "ui/skin_layout.h"

namespace kestrel::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPageTitle = "Plumkin Practice";
constexpr std::chrono::milliseconds kFindBound{15000};
constexpr std::chrono::milliseconds kActBound{10000};
constexpr std::chrono::milliseconds kToolBound{60000};

struct Shared {
  std::unique_ptr<xtest::XServer> server;
  std::string folder;
  xtest::Process chromium;
  WindowId browser = kNoWindow;
  std::string problem;
};

Shared& State() {
  static Shared shared;
  return shared;
}

// Screen point of a log field "X,Y".
std::optional<Point> PointOf(const std::string& text) {
  int x = 0;
  int y = 0;
  if (std::sscanf(text.c_str(), "%d,%d", &x, &y) != 2) return std::nullopt;
  return Point{x, y};
}

class KestrelProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Shared& s = State();
    s.server = std::make_unique<xtest::XServer>(xtest::XServer::Options{.windowManager = true});
    if (!s.server->Ok()) {
      s.problem = s.server->Problem();
      return;
    }
    s.folder =
        (std::filesystem::temp_directory_path() / ("kestrel-program-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(s.folder);
    const std::string picture = s.folder + "/screen.bmp";
    if (xtest::RunProgram({KESTREL_PRACTICE_TOOL, "render", "8", "--width", "1024", "--height",
                           "768", "--out", picture},
                          {}, kToolBound)
            .status != 0) {
      s.problem = "kestrel-practice could not render the play screen";
      return;
    }
    std::ofstream(s.folder + "/page.html")
        << "<!doctype html><html><head><title>" << kPageTitle
        << "</title><style>html,body{margin:0;padding:0;background:#203040}img{display:block}"
           "</style></head><body><img src=\"screen.bmp\"></body></html>\n";
    s.chromium = StartChromium(s.server->Display(), s.folder, "file://" + s.folder + "/page.html",
                               {0, 0, 1280, 1000}, &s.problem);
    if (!s.problem.empty()) return;
    const std::unique_ptr<X11Desktop> desktop = Connect();
    if (!desktop) return;
    s.browser = WaitForWindow(*desktop, kPageTitle, kBrowserStartBound);
    if (s.browser == kNoWindow) s.problem = "Chromium showed no page";
  }

  static void TearDownTestSuite() {
    Shared& s = State();
    s.chromium.Stop();
    s.server.reset();
    if (!s.folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(s.folder, ec);
    }
  }

  static std::unique_ptr<X11Desktop> Connect() {
    X11Options options;
    options.display = State().server->Display();
    std::string error;
    std::unique_ptr<X11Desktop> desktop = X11Desktop::Connect(options, &error);
    if (!desktop) State().problem = error;
    return desktop;
  }

  void SetUp() override {
    ASSERT_TRUE(State().problem.empty()) << State().problem;
    desktop_ = Connect();
    ASSERT_TRUE(desktop_);
    folder_ =
        State().folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder_);
  }

  void Start(const Settings& settings) {
    kestrel_ = std::make_unique<KestrelProgram>(State().server->Display(), folder_, settings);
    ASSERT_TRUE(kestrel_->Problem().empty()) << kestrel_->Problem();
  }

  // Red pixels of the hint marker at SPIN's place on Kestrel's display.
  int MarkerPixels() { return kestrel_->MarkerPixels(*desktop_, 12); }

  // SPIN's bar on the screen, from where Kestrel located the game.
  std::optional<Rect> SpinOnScreen() {
    const std::optional<std::string> located = kestrel_->WaitForLog(
        [](const std::string& e) { return e.starts_with("located mode=8 origin="); }, 0ms);
    const std::optional<WindowInfo> browser = desktop_->Describe(State().browser);
    if (!located || !browser) return std::nullopt;
    const std::optional<Point> origin = PointOf(located->substr(located->rfind('=') + 1));
    if (!origin) return std::nullopt;
    const Point game{browser->outer.left + origin->x, browser->outer.top + origin->y};
    return practice::At(game, practice::kSpinOffset);
  }

  std::vector<Point> Clicks() {
    std::vector<Point> at;
    for (const std::string& e : kestrel_->LogEvents()) {
      if (e.starts_with("click ")) at.push_back(*PointOf(e.substr(6)));
    }
    return at;
  }

  void SaveScreenshot(const std::string& name) {
    std::filesystem::create_directories(KESTREL_OUT_DIR);
    const std::string file = std::string(KESTREL_OUT_DIR) + "/" + name;
    const std::string import = xtest::FindProgram("import");
    ASSERT_FALSE(import.empty()) << "imagemagick is not installed";
    const xtest::ProgramRun run = xtest::RunProgram(
        {import, "-window", "root", file}, {{"DISPLAY", State().server->Display()}}, kToolBound);
    EXPECT_EQ(run.status, 0) << "screenshot " << file << ": " << run.err;
  }

  std::unique_ptr<X11Desktop> desktop_;
  std::string folder_;
  std::unique_ptr<KestrelProgram> kestrel_;
};

TEST_F(KestrelProgramTest, FindsTheGameAndItsButtonsShowPlayAndAutoPlay) {
  Settings settings;
  settings.alwaysHint = false;  // markers only on request
  settings.playSpeed = 1;
  ASSERT_NO_FATAL_FAILURE(Start(settings));

  // It chooses the browser and finds the play screen there.
  ASSERT_TRUE(kestrel_->WaitForLogLine("status \"Monitoring game...\"", kFindBound))
      << kestrel_->LogText();
  const std::optional<Rect> spin = SpinOnScreen();
  ASSERT_TRUE(spin) << kestrel_->LogText();
  // Kestrel opened beside the game, not over it.
  const std::optional<WindowRect> skin = kestrel_->SkinOnScreen(*desktop_);
  ASSERT_TRUE(skin);
  EXPECT_GE(skin->left, 1280);
  EXPECT_EQ(MarkerPixels(), 0);

  // Show Hint: the marker blinks on SPIN's place in the display; no click.
  ASSERT_TRUE(kestrel_->ClickButton(*desktop_, kShowHintPlace));
  EXPECT_TRUE(WaitFor([&] { return MarkerPixels() > 40; }, 5000ms)) << kestrel_->LogText();
  EXPECT_TRUE(Clicks().empty()) << kestrel_->LogText();
  SaveScreenshot("kestrel-program.png");

  // Play Hint presses SPIN once, then stops.
  ASSERT_TRUE(kestrel_->ClickButton(*desktop_, kPlayHintPlace));
  ASSERT_TRUE(
      kestrel_->WaitForLog([](const std::string& e) { return e.starts_with("click "); }, kActBound))
      << kestrel_->LogText();
  std::this_thread::sleep_for(3000ms);
  ASSERT_EQ(Clicks().size(), 1u) << kestrel_->LogText();
  EXPECT_TRUE(spin->Contains(Clicks()[0])) << kestrel_->LogText();

  // AutoPlay keeps pressing SPIN (the picture never changes) until the
  // button is clicked again.
  ASSERT_TRUE(kestrel_->ClickButton(*desktop_, kAutoPlayPlace));
  ASSERT_TRUE(kestrel_->WaitForLogLine("autoplay on", kActBound)) << kestrel_->LogText();
  ASSERT_TRUE(WaitFor([&] { return Clicks().size() >= 3; }, 20000ms)) << kestrel_->LogText();
  // Kestrel moves the pointer to the game for each of its clicks, so a
  // user's click on STOP can land while the pointer is away; the user then
  // clicks again.
  bool stopped = false;
  for (int attempt = 0; attempt < 8 && !stopped; ++attempt) {
    ASSERT_TRUE(kestrel_->ClickButton(*desktop_, kAutoPlayPlace));
    stopped = kestrel_->WaitForLogLine("autoplay off reason=button", 1500ms).has_value();
  }
  EXPECT_TRUE(stopped) << kestrel_->LogText();
  for (const Point& click : Clicks()) {
    EXPECT_TRUE(spin->Contains(click)) << click.x << "," << click.y;
  }
}

TEST_F(KestrelProgramTest, WithATrayMinimisingHidesTheWindowThere) {
  const std::string trayer = xtest::FindProgram("trayer");
  ASSERT_FALSE(trayer.empty()) << "trayer is not installed (scripts/install-deps installs it)";
  xtest::Process trayProcess({trayer, "--edge", "top", "--align", "left", "--widthtype", "pixel",
                              "--width", "120", "--height", "24", "--SetDockType", "true"},
                             {{"DISPLAY", State().server->Display()}}, folder_ + "/trayer.log");
  ASSERT_TRUE(trayProcess.Running());
  const WindowId panel = WaitForWindow(*desktop_, "panel", 10000ms);
  ASSERT_NE(panel, kNoWindow) << "trayer showed no panel";

  Settings settings;
  settings.minimizeToTray = true;
  ASSERT_NO_FATAL_FAILURE(Start(settings));
  xtest::TestClient client(State().server->Display());
  const auto window = static_cast<xcb_window_t>(kestrel_->Window());
  ASSERT_TRUE(client.Iconify(window));
  // Hidden: no longer viewable, not even as a minimised window.
  EXPECT_TRUE(client.WaitViewable(window, false));
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::optional<WindowInfo> info = desktop_->Describe(kestrel_->Window());
        return !info || !info->visible;
      },
      5000ms));
  EXPECT_TRUE(kestrel_->Process().Running());

  // A double click on its icon, the tray's only one, brings it back.
  const WindowRect tray = client.ClientRect(static_cast<xcb_window_t>(panel));
  const Point icon{tray.left + tray.Height() / 2, tray.top + tray.Height() / 2};
  ASSERT_TRUE(desktop_->MoveCursor(icon));
  std::this_thread::sleep_for(300ms);
  for (int click = 0; click < 2; ++click) {
    desktop_->SendButton(MouseButton::kLeft, true);
    desktop_->SendButton(MouseButton::kLeft, false);
  }
  EXPECT_TRUE(client.WaitViewable(window, true));
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::optional<WindowInfo> info = desktop_->Describe(kestrel_->Window());
        return info && info->visible && !info->minimised;
      },
      5000ms));
  // Hidden and back, it ran on all along.
  EXPECT_TRUE(kestrel_->Process().Running());
}

TEST_F(KestrelProgramTest, WithoutATrayAMinimisedWindowStaysInReach) {
  Settings settings;
  settings.minimizeToTray = true;
  ASSERT_NO_FATAL_FAILURE(Start(settings));
  xtest::TestClient client(State().server->Display());
  ASSERT_TRUE(client.Iconify(
      kestrel_->Window() == kNoWindow ? 0 : static_cast<xcb_window_t>(kestrel_->Window())));
  std::this_thread::sleep_for(1000ms);  // far longer than the tray's delay
  const std::optional<WindowInfo> info = desktop_->Describe(kestrel_->Window());
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->minimised);
  // Still listed as one of the desktop's windows, where a task bar shows it.
  bool listed = false;
  for (const WindowInfo& w : desktop_->TopLevelWindows()) listed |= w.id == kestrel_->Window();
  EXPECT_TRUE(listed);
}

TEST_F(KestrelProgramTest, EscapeEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(Start(Settings{}));
  xtest::TestClient client(State().server->Display());
  const auto window = static_cast<xcb_window_t>(kestrel_->Window());
  // Escape in its window closes it, and the program ends well.
  ASSERT_TRUE(client.Raise(window));
  ASSERT_TRUE(WaitFor([&] { return desktop_->Foreground() == kestrel_->Window(); }, 5000ms));
  constexpr std::uint32_t kEscapeKeysym = 0xFF1B;
  ASSERT_TRUE(client.FakeKey(kEscapeKeysym, true));
  ASSERT_TRUE(client.FakeKey(kEscapeKeysym, false));
  EXPECT_EQ(kestrel_->Process().Wait(10000ms), 0);
}

}  // namespace
}  // namespace kestrel::e2e
