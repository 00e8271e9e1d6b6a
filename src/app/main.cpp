// kestrel: the program a player runs.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/base_template_dlg.h"
#include "app/command_line.h"
#include "app/event_log.h"
#include "app/program_name.h"
#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/x11/x11_desktop.h"
#include "settings/config.h"
#include "settings/settings.h"
#include "ticker/ticker_address.h"

namespace {

// Where the window opens: at the screen's top right, beside a browser that
// shows the game from the left, so that it never covers the game.
void PlaceBesideTheGame(QWidget& window) {
  constexpr int kMarginPx = 8;
  // Room for the window manager's borders and title bar: not every window
  // manager places the frame, rather than the window, where Qt asks.
  constexpr int kFrameAllowancePx = 12;
  constexpr int kTitleAllowancePx = 32;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  window.move(free.right() + 1 - window.width() - kFrameAllowancePx - kMarginPx,
              free.top() + kMarginPx + kTitleAllowancePx);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kestrel: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrel;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedArgs parsed = ParseProgramArgs(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kestrel: %s\n%s", parsed.error.c_str(), ProgramUsage().c_str());
    return 2;
  }
  if (parsed.args.help) {
    std::fputs(ProgramUsage().c_str(), stdout);
    return 0;
  }
  if (parsed.args.version) {
    std::printf("%s\n", kProgramTitle);
    return 0;
  }

  // Kestrel reads and clicks the game through X11, so its own window lives
  // there too (under XWayland on a Wayland session).
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);
  std::string error;
  std::unique_ptr<Desktop> desktop = ConnectX11Desktop(&error);
  if (!desktop) return Fail(error.empty() ? "cannot reach the X display" : error);

  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kProgramName));
  QApplication::setDesktopFileName(QStringLiteral("kestrel"));
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  SystemClock clock;
  EventLog log(clock);
  if (parsed.args.logFile && !log.Open(*parsed.args.logFile)) {
    return Fail("cannot write the log file " + *parsed.args.logFile);
  }

  PlayState state;
  Settings settings;
  MainWindowOptions options;
  options.settingsFolder = SettingsFolder();
  // Holding Ctrl while Kestrel starts leaves the news off for the run.
  options.startTicker = !(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  options.tickerAddress = TickerAddress();
  options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    options.dpiX = static_cast<std::int32_t>(screen->logicalDotsPerInchX());
    options.dpiY = static_cast<std::int32_t>(screen->logicalDotsPerInchY());
  }

  CBaseTemplateDlg window(*desktop, state, settings, log, options);
  PlaceBesideTheGame(window);
  // The program ends when the window is closed (its close box, Escape, Exit
  // in the tray's menu), not whenever it is hidden: it hides in the tray, and
  // hides for a moment when its always-on-top flag changes.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&window, &QDialog::finished, &application, &QApplication::quit);
  window.show();
  return application.exec();
}
