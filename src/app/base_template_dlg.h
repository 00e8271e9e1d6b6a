#pragma once

#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "app/event_log.h"
#include "app/main_window_view.h"
#include "app/play_controller.h"
#include "app/qt_timers.h"
#include "app/sound.h"
#include "engine/engine.h"
#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/pumping_clock.h"
#include "screen/game_screen.h"
#include "screen/reference_images.h"
#include "settings/settings.h"
#include "ticker/qt/status_bar_ticker.h"
#include "ui/skin_dialog.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace kestrel {

class KestrelDisplay;

// What the main window is started with.
struct MainWindowOptions {
  // The folder of the settings file; the rank badge (rank.bmp) is kept there too.
  std::filesystem::path settingsFolder;
  // Whether the news ticker starts (holding Ctrl at start leaves it off).
  bool startTicker = true;
  // The news file's address.
  std::string tickerAddress;
  // Whether minimising may hide the window into the system tray; false also
  // when no tray is there, so that a hidden window can always come back.
  bool trayAvailable = true;
  // The screen's logical dots per inch (the window grows on dense screens).
  std::int32_t dpiX = 96;
  std::int32_t dpiY = 96;
};

// The program's one window: the skinned frame with its four buttons, the
// board display, the counters and status line, the news ticker in the bottom
// bar, the menus, the tray icon, and the play controller that does the
// work in its timers and buttons. It owns the engine, the game screen and
// the display; the desktop, the play state, the settings and the event log
// are the process's and outlive it.
class CBaseTemplateDlg : public CSkinDialog {
  Q_OBJECT

 public:
  CBaseTemplateDlg(Desktop& desktop, PlayState& state, Settings& settings, EventLog& log,
                   MainWindowOptions options, QWidget* parent = nullptr);
  ~CBaseTemplateDlg() override;

  PlayController& Controller() { return *controller_; }
  KestrelDisplay& Display() { return *display_; }
  GameScreen& Screen() { return screen_; }
  QMenuBar& MenuBar() { return *menuBar_; }
  StatusBarTicker& Ticker() { return ticker_; }
  // The height of the menu bar above the skin, in pixels.
  int MenuHeight() const { return menuHeight_; }
  // Whether the window hides in the tray now.
  bool InTray() const { return trayIcon_ != nullptr && trayIcon_->isVisible(); }

  // The commands, as the menus and buttons run them.
  void CollapseOrExpand();
  void OpenOptions();
  void OpenAbout();
  void OpenBugReport();
  void RestoreFromTray();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void PlaceChildren();
  void ApplyAlwaysOnTop();
  void StartTicker();
  void HideToTray();
  void TrayActivated(QSystemTrayIcon::ActivationReason reason);

  Desktop& desktop_;
  PlayState& state_;
  Settings& settings_;
  EventLog& log_;
  MainWindowOptions options_;

  ReferenceImages references_;
  SystemClock systemClock_;
  QtTimers timers_;
  PumpingClock clock_{systemClock_, timers_};
  // The members the window owns for its whole life, destroyed display first.
  Engine engine_;
  GameScreen screen_;
  KestrelDisplay* display_;  // a child widget
  MainWindowView view_;
  std::unique_ptr<PlayController> controller_;

  QMenuBar* menuBar_ = nullptr;  // a child widget
  int menuHeight_ = 0;
  QTimer trayTimer_;
  QSystemTrayIcon* trayIcon_ = nullptr;  // made on first use
  QMenu* trayMenu_ = nullptr;
  StatusBarTicker ticker_;
  SoundPlayer sound_;
};

}  // namespace kestrel
