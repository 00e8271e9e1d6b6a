// The main window on Qt's offscreen platform, hosting the real controller on
// Qt's timers against a practice table on the simulated desktop: its size
// and collapse, its buttons driving the controller, and the tray rule.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/base_template_dlg.h"
#include "app/event_log.h"
#include "app/play_controller.h"
#include "engine/play_state.h"
#include "engine/play_types.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "settings/settings.h"
#include "tests/support/qt_widgets.h"
#include "ui/bitmap_btn.h"
#include "ui/display_model.h"
#include "ui/kestrel_display.h"
#include "ui/skin_layout.h"

namespace kestrel {
namespace {

// Left and top are deliberately not zero here, so screen pixels and browser-window pixels differ.
// A click at screen (540, 430) is (500, 400) inside this window, and a test that mixes up the two
// systems misses SPIN.
constexpr WindowRect kBrowserRect{40, 30, 1040, 890};

// The constructor does not open the window. Each test calls Open itself, after it has put a
// settings file in the folder or a game on the desktop.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    // The settings folder is the test's own, empty: defaults, no sound.
    folder_ = std::filesystem::temp_directory_path() /
              ("kestrel-main-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // The last argument replaces a value inherited from the shell, so a developer's own settings
    // are neither read nor written. It must be set before SaveSettings or Open runs.
    setenv("KESTREL_CONFIG_DIR", folder_.c_str(), 1);
    // Attached before a window exists, so lines logged while the window is being built are
    // captured too.
    log_.WriteTo(&logText_);
    // Below the browser window's rectangle, so the pointer starts off the game.
    desktop_.SetCursor({700, 1000});
  }
  // The window goes first, while its settings folder and the objects it was built on still exist;
  // only then is the folder deleted.
  ~MainWindowTest() override {
    window_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Building the window also loads the settings file into settings_. To open a second window,
  // reset window_ first: the assignment builds the new one before it destroys the old.
  void Open(std::int32_t dpi = 96, bool trayAvailable = false) {
    MainWindowOptions options;
    options.settingsFolder = folder_;
    options.startTicker = false;
    options.trayAvailable = trayAvailable;
    options.dpiX = dpi;
    options.dpiY = dpi;
    window_ = std::make_unique<CBaseTemplateDlg>(desktop_, state_, settings_, log_, options);
    window_->show();
  }

  // A browser window showing the practice table's play screen.
  void ShowPlayScreen() {
    // The table takes the window's size before it is rendered. The picture and the SPIN rectangle
    // below both come from this one state, so they agree on where the bar is.
    practice::TableState table = practice::DefaultTableState(kPlayScreen);
    table.windowWidth = kBrowserRect.Width();
    table.windowHeight = kBrowserRect.Height();
    WindowInfo info;
    info.title = "Plumkin Slots - Vantor Games - Chromium";
    info.className = "Chromium";
    info.outer = kBrowserRect;
    info.visible = true;
    const WindowId browser = desktop_.AddWindow(info, practice::RenderScreen(table));
    desktop_.SetForeground(browser);
    spin_ = practice::At(practice::OriginOf(table), practice::kSpinOffset);
  }

  bool Monitoring() { return window_->Controller().Status() == kStatusMonitoring; }

  std::filesystem::path folder_;
  SimDesktop desktop_{{1920, 1080}};
  SystemClock clock_;
  // Built from clock_, so clock_ has to stay declared above it.
  EventLog log_{clock_};
  std::ostringstream logText_;
  PlayState state_;
  Settings settings_;
  // Declared after the desktop, state, settings and log it was given, so it is destroyed before
  // them even without the explicit reset.
  std::unique_ptr<CBaseTemplateDlg> window_;
  Rect spin_;  // the SPIN bar, browser-window pixels
};

TEST_F(MainWindowTest, CollapseHidesTheDisplayAndLiftsTheButtons) {
  Open();
  CBaseTemplateDlg& w = *window_;
  // Size and positions are taken while expanded. Collapsing must subtract kCollapsedOffsetPx from
  // each, and expanding must bring back exactly these values.
  const int height = w.height();
  const QPoint autoPlay = w.AutoPlayButton().pos();
  const QPoint collapse = w.CollapseButton().pos();
  EXPECT_EQ(w.width(), kSkinWidthPx);
  // The skin's height leaves out the menu bar, so the menu is added on top of it.
  EXPECT_EQ(height, kSkinHeightPx + w.MenuHeight());
  EXPECT_TRUE(w.Display().isVisible());

  w.CollapseOrExpand();
  EXPECT_EQ(w.height(), height - kCollapsedOffsetPx);
  EXPECT_EQ(w.AutoPlayButton().pos(), autoPlay - QPoint(0, kCollapsedOffsetPx));
  EXPECT_EQ(w.CollapseButton().pos(), collapse - QPoint(0, kCollapsedOffsetPx));
  EXPECT_FALSE(w.Display().isVisible());
  EXPECT_FALSE(w.IsExpanded());

  w.CollapseOrExpand();
  EXPECT_EQ(w.height(), height);
  EXPECT_EQ(w.AutoPlayButton().pos(), autoPlay);
  EXPECT_EQ(w.CollapseButton().pos(), collapse);
  EXPECT_TRUE(w.Display().isVisible());
  EXPECT_TRUE(w.IsExpanded());
}

TEST_F(MainWindowTest, GrowsOnADenseScreen) {
  Open(144);
  // Not 227 x 328 times 1.5: at 144 dots per inch the size comes from a fixed step, 233 x 396, and
  // the menu's height is added unscaled.
  EXPECT_EQ(window_->width(), 233);
  EXPECT_EQ(window_->height(), 396 + window_->MenuHeight());
}

TEST_F(MainWindowTest, FindsTheGameAndItsButtonsDriveTheController) {
  ShowPlayScreen();
  Open();
  // The hint buttons need a game that has been found, and that takes several timer steps. The wait
  // keeps Qt's events running, and the log is printed if it times out.
  ASSERT_TRUE(test::WaitUntil([this] { return Monitoring(); })) << logText_.str();

  // Show Hint marks SPIN on the display; nothing is clicked.
  QTest::mouseClick(&window_->ShowHintButton(), Qt::LeftButton);
  const Point spinPlace = *DisplayPlace(SlotIndex(ButtonSlot::kSpin));
  ASSERT_TRUE(test::WaitUntil([this, spinPlace] {
    return window_->Display().Model().Blink().previous[0] == spinPlace;
  })) << logText_.str();
  // This is also the baseline for the next step: with no events so far, every press counted below
  // belongs to Play Hint.
  EXPECT_TRUE(desktop_.Events().empty());

  // Play Hint presses SPIN once, on the game.
  QTest::mouseClick(&window_->PlayHintButton(), Qt::LeftButton);
  ASSERT_TRUE(test::WaitUntil([this] {
    for (const SimDesktop::Event& e : desktop_.Events()) {
      // Waits for the release rather than the press, so the whole click is recorded before the
      // presses are counted.
      if (e.kind == SimDesktop::Event::Kind::kButton && !e.down) return true;
    }
    return false;
  })) << logText_.str();
  int presses = 0;
  for (const SimDesktop::Event& e : desktop_.Events()) {
    if (e.kind != SimDesktop::Event::Kind::kButton || !e.down) continue;
    ++presses;
    const Point inWindow{e.at.x - kBrowserRect.left, e.at.y - kBrowserRect.top};
    EXPECT_TRUE(spin_.Contains(inWindow)) << inWindow.x << "," << inWindow.y;
  }
  EXPECT_EQ(presses, 1);
  // The next click relies on this. The AutoPlay button toggles, so if Play Hint left auto-play
  // running, that click would switch it off.
  EXPECT_FALSE(window_->Controller().IsAutoPlaying());

  // AutoPlay switches on and off from its button, with its look.
  QTest::mouseClick(&window_->AutoPlayButton(), Qt::LeftButton);
  EXPECT_TRUE(window_->Controller().IsAutoPlaying());
  QTest::mouseClick(&window_->AutoPlayButton(), Qt::LeftButton);
  EXPECT_FALSE(window_->Controller().IsAutoPlaying());
}

TEST_F(MainWindowTest, WithoutATrayAMinimisedWindowStaysReachable) {
  Settings wanted;
  wanted.minimizeToTray = true;
  // Saved before Open, because the window reads the file while it is built.
  ASSERT_TRUE(SaveSettings(wanted));
  Open(96, /*trayAvailable=*/false);
  // Guards the test's meaning: with the option off, the window would stay visible whatever the
  // tray rule did.
  ASSERT_TRUE(settings_.minimizeToTray);
  window_->showMinimized();
  QTest::qWait(400);  // longer than the tray's delay
  // Qt counts a minimised window as visible, so false here would mean it had been hidden.
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(window_->InTray());
}

TEST_F(MainWindowTest, ALostDisplayIsSaidOnTheStatusLineAndTheWindowStaysUsable) {
  ShowPlayScreen();
  Open();
  ASSERT_TRUE(test::WaitUntil([this] { return Monitoring(); })) << logText_.str();
  QTest::mouseClick(&window_->AutoPlayButton(), Qt::LeftButton);
  // Auto-play must be running before the display is lost, or the later check that it stopped would
  // prove nothing.
  ASSERT_TRUE(window_->Controller().IsAutoPlaying());

  desktop_.SetConnectionLost(true);
  ASSERT_TRUE(test::WaitUntil([this] {
    return window_->Controller().Status() == std::string(kStatusDisplayLost);
  })) << logText_.str();
  EXPECT_FALSE(window_->Controller().IsAutoPlaying());
  EXPECT_EQ(window_->Text(kStatusSlot), QString::fromLatin1(kStatusDisplayLost));
  // The leading space and the newline pin the whole event: the line is a tick, a space and exactly
  // these words.
  EXPECT_NE(logText_.str().find(" display lost\n"), std::string::npos) << logText_.str();

  // The window still answers: it collapses and expands, and a press of
  // AutoPlay starts nothing.
  window_->CollapseOrExpand();
  EXPECT_FALSE(window_->IsExpanded());
  window_->CollapseOrExpand();
  QTest::mouseClick(&window_->AutoPlayButton(), Qt::LeftButton);
  EXPECT_FALSE(window_->Controller().IsAutoPlaying());
  // Saving an image does not create folders, so the save would fail without this. An existing
  // folder is no error.
  std::filesystem::create_directories(KESTREL_SCREENSHOT_DIR);
  EXPECT_TRUE(
      window_->grab().toImage().save(KESTREL_SCREENSHOT_DIR "/main_window_display_lost.png"));
}

TEST_F(MainWindowTest, AnOversizedSettingsFileIsSaidOnceAndLeftAlone) {
  // Two MiB of blank lines after a valid key: too large to be a settings file.
  const std::filesystem::path file = folder_ / "Wrenfield.ini";
  std::string huge = "[SPEED]\nPlaySpeed:=3\n";
  huge.append(2u << 20, '\n');
  {
    // The inner scope closes the stream, so all bytes are on disk before Open reads the file.
    // Binary mode keeps the size equal to huge.size().
    std::ofstream out(file, std::ios::binary);
    out << huge;
  }
  testing::internal::CaptureStderr();
  Open();
  const std::string printed = testing::internal::GetCapturedStderr();

  EXPECT_EQ(settings_.playSpeed, Settings().playSpeed) << "the defaults stand in";
  const std::string log = logText_.str();
  EXPECT_NE(log.find(" settings unusable \"" + file.string() + " is larger than 1 MiB"),
            std::string::npos)
      << log;
  // The first and the last match are the same place, so the words occur once. The check above has
  // already ruled out that both are npos.
  EXPECT_EQ(log.find("settings unusable"), log.rfind("settings unusable")) << "said once";
  // rfind with position 0 can match only at the start, so this tests how the output begins.
  EXPECT_EQ(printed.rfind("kestrel: " + file.string() + " is larger than 1 MiB", 0), 0u) << printed;
  EXPECT_EQ(std::filesystem::file_size(file), huge.size()) << "the file is left alone";
}

TEST_F(MainWindowTest, AGoodOrMissingSettingsFileSaysNothing) {
  testing::internal::CaptureStderr();
  Open();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Closes the first window before the file is written, so the second Open starts from the saved
  // settings alone.
  window_.reset();
  Settings wanted;
  wanted.playSpeed = 4;
  ASSERT_TRUE(SaveSettings(wanted));
  testing::internal::CaptureStderr();
  Open();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(settings_.playSpeed, 4);
  // logText_ is never cleared, so this covers both openings.
  EXPECT_EQ(logText_.str().find("settings"), std::string::npos) << logText_.str();
}

}  // namespace
}  // namespace kestrel
