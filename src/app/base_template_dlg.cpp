#include "app/base_template_dlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <cstdio>
#include <string>

#include "app/about_dlg.h"
#include "app/bug_report.h"
#include "app/help_services.h"
#include "app/program_name.h"
#include "app/window_size.h"
#include "settings/config.h"
#include "settings/dialog/program_options.h"
#include "settings/dialog/resource_icon.h"
#include "ui/bitmap_btn.h"
#include "ui/kestrel_display.h"
#include "ui/skin_layout.h"

namespace kestrel {
namespace {

constexpr int kProgramIconNumber = 128;
constexpr const char* kRankFileName = "rank.bmp";
constexpr const char* kTrayTip = "Plumkin Slots Kestrel";
// A minimised window goes to the tray this long after the minimise.
constexpr int kTrayDelayMs = 100;
// The bottom bar's right end, where the news scrolls: from the client's
// bottom-right corner, and its size.
constexpr int kTickerFromRightPx = 75;
constexpr int kTickerFromBottomPx = 17;
constexpr int kTickerWidthPx = 71;
constexpr int kTickerHeightPx = 14;
// The display's place on a dense screen.
constexpr QRect kEnlargedDisplayPlace{8, 11, 220, 180};
// The news ticker shows entries with these tags.
const std::vector<std::string> kTickerTags = {"ALL", "PLUMKIN SLOTS", "COPPER LOUNGE", "VANTOR"};
constexpr std::uint32_t kTickerTextColour = 0xFFFFFF;        // white, as 0x00BBGGRR
constexpr std::uint32_t kTickerBackgroundColour = 0x0000FF;  // red, as 0x00BBGGRR

QRect ToQRect(const SkinRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(Desktop& desktop, PlayState& state, Settings& settings,
                                   EventLog& log, MainWindowOptions options, QWidget* parent)
    : CSkinDialog(state, parent),
      desktop_(desktop),
      state_(state),
      settings_(settings),
      log_(log),
      options_(std::move(options)),
      engine_(state),
      screen_(desktop, clock_, state, references_, options_.settingsFolder / kRankFileName),
      display_(new KestrelDisplay(state, settings, this)),
      view_(*this, *display_) {
  // A normal window with a title and a menu, the skin as its client area.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8(kProgramTitle));
  setWindowIcon(ResourceIcon(kProgramIconNumber));
  BuildMenus();
  PlaceChildren();

  // A settings file that is there but cannot be used is said once, in the
  // log and on the terminal; the defaults stand in and the file stays as is.
  std::string settingsProblem;
  LoadSettings(settings_, CConfig(), &settingsProblem);
  if (!settingsProblem.empty()) {
    log_.SettingsUnusable(settingsProblem);
    std::fprintf(stderr, "kestrel: %s\n", settingsProblem.c_str());
  }
  ApplyAlwaysOnTop();
  PlayStartupSound(sound_, settings_);

  // Kestrel's own window is never the game.
  state_.mainWindow = static_cast<WindowId>(winId());
  screen_.SetRankChanged([this] { InvalidateRankArea(); });

  connect(&AutoPlayButton(), &QAbstractButton::clicked, this,
          [this] { controller_->ToggleAutoPlay(); });
  connect(&ShowHintButton(), &QAbstractButton::clicked, this, [this] { controller_->ShowHint(); });
  connect(&PlayHintButton(), &QAbstractButton::clicked, this, [this] { controller_->PlayHint(); });
  connect(&CollapseButton(), &QAbstractButton::clicked, this, [this] { CollapseOrExpand(); });

  trayTimer_.setSingleShot(true);
  connect(&trayTimer_, &QTimer::timeout, this, [this] { HideToTray(); });

  controller_ = std::make_unique<PlayController>(screen_, engine_, state_, settings_, timers_,
                                                 clock_, desktop_, view_, log_);
  if (options_.startTicker) StartTicker();
  controller_->Start();
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
  // The controller stops its timers before the parts it drives go.
  controller_.reset();
  if (trayIcon_ != nullptr) trayIcon_->hide();
}

void CBaseTemplateDlg::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setNativeMenuBar(false);
  QMenu* optionsMenu = menuBar_->addMenu(tr("Options"));
  optionsMenu->addAction(tr("Program options"), this, [this] { OpenOptions(); });
  optionsMenu->addSeparator();
  optionsMenu->addAction(tr("Request a feature"), this, [] { RequestAFeature(); });
  QMenu* roomsMenu = menuBar_->addMenu(tr("Rooms"));
  roomsMenu->addAction(tr("Vantor"), this, [] { OpenVantorRoom(); });
  QMenu* helpMenu = menuBar_->addMenu(tr("Help"));
  helpMenu->addAction(tr("About Plumkin Slots Kestrel"), this, [this] { OpenAbout(); });
  helpMenu->addSeparator();
  helpMenu->addAction(tr("Website"), this, [] { Forum(); });
  helpMenu->addAction(tr("Instructions"), this, [] { HelpFile(); });
  helpMenu->addSeparator();
  helpMenu->addAction(tr("&Submit a bug report"), this, [this] { OpenBugReport(); });
  menuHeight_ = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), menuHeight_);
  SetTopInset(menuHeight_);
}

void CBaseTemplateDlg::PlaceChildren() {
  const std::optional<PixelSize> enlarged =
      EnlargedWindowSize(options_.dpiX, options_.dpiY, {kSkinWidthPx, kSkinHeightPx});
  const QRect displayPlace = enlarged ? kEnlargedDisplayPlace : ToQRect(kDisplayPlace);
  display_->setGeometry(displayPlace.translated(0, menuHeight_));
  if (enlarged) resize(enlarged->width, enlarged->height + menuHeight_);
  menuBar_->setGeometry(0, 0, width(), menuHeight_);
}

void CBaseTemplateDlg::ApplyAlwaysOnTop() {
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, settings_.alwaysOnTop);
  // Changing a window's flags hides it; it comes back where it was.
  if (visible) show();
  if (settings_.alwaysOnTop && visible) {
    raise();
    activateWindow();
  }
}

void CBaseTemplateDlg::StartTicker() {
  // The bottom bar's right end, in the skin's coordinates below the menu.
  const int clientWidth = width();
  const int clientHeight = height() - menuHeight_;
  const QRect host(clientWidth - kTickerFromRightPx,
                   menuHeight_ + clientHeight - kTickerFromBottomPx, kTickerWidthPx,
                   kTickerHeightPx);
  ticker_.Init(this, host, options_.tickerAddress, kTickerTags, kTickerTextColour,
               kTickerBackgroundColour);
  ticker_.SetErrorHandler([this](const std::string& text) { log_.TickerError(text); });
  ticker_.Start();
}

void CBaseTemplateDlg::CollapseOrExpand() {
  SetCollapsedOffset(kCollapsedOffsetPx);
  const bool expand = !IsExpanded();
  const int delta = expand ? kCollapsedOffsetPx : -kCollapsedOffsetPx;
  display_->setVisible(expand);
  for (CBitmapBtn* button :
       {&AutoPlayButton(), &ShowHintButton(), &PlayHintButton(), &CollapseButton()}) {
    button->move(button->x(), button->y() + delta);
  }
  resize(width(), height() + delta);
  SetExpanded(expand);
  CollapseButton().setText(expand ? tr("Collapse") : tr("Expand"));
  controller_->DisplayShown(expand);
  SetExpandedLook(expand);
  // The news bar follows the bottom edge.
  if (QWidget* bar = ticker_.Window()) bar->move(bar->x(), bar->y() + delta);
}

void CBaseTemplateDlg::OpenOptions() {
  CProgramOptions dialog(
      settings_, state_, CConfig(),
      [this](const std::string& soundFile) { PlaySoundSetting(sound_, soundFile); }, this);
  if (dialog.exec() != QDialog::Accepted) return;
  LoadSettings(settings_);
  controller_->SettingsChanged();
  ApplyAlwaysOnTop();
}

void CBaseTemplateDlg::OpenAbout() {
  CAboutDlg about(this);
  about.exec();
}

void CBaseTemplateDlg::OpenBugReport() {
  BugReportDetails details;
  details.version = kProgramTitle;
  details.settings = settings_;
  details.statusLines.assign(view_.RecentStatus().begin(), view_.RecentStatus().end());
  BugReport(kBugReportFromHelpMenu, screen_.GameWindow(), details, this);
}

void CBaseTemplateDlg::changeEvent(QEvent* event) {
  CSkinDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Minimised with the tray wanted: hidden a moment later, the icon shown.
  // Without a tray the window stays minimised in the task bar, where it can
  // be found again.
  if ((windowState() & Qt::WindowMinimized) && settings_.minimizeToTray && options_.trayAvailable) {
    trayTimer_.start(kTrayDelayMs);
  }
}

void CBaseTemplateDlg::HideToTray() {
  if (!(windowState() & Qt::WindowMinimized) || !options_.trayAvailable) return;
  if (trayIcon_ == nullptr) {
    trayIcon_ = new QSystemTrayIcon(windowIcon(), this);
    trayIcon_->setToolTip(QString::fromUtf8(kTrayTip));
    trayMenu_ = new QMenu(this);
    trayMenu_->addAction(tr("Restore"), this, [this] { RestoreFromTray(); });
    trayMenu_->addSeparator();
    trayMenu_->addAction(tr("Options"), this, [this] { OpenOptions(); });
    trayMenu_->addSeparator();
    trayMenu_->addAction(tr("Exit"), this, [this] { close(); });
    trayIcon_->setContextMenu(trayMenu_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { TrayActivated(reason); });
  }
  trayIcon_->show();
  hide();
}

void CBaseTemplateDlg::TrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason != QSystemTrayIcon::DoubleClick) return;
  RestoreFromTray();
  activateWindow();
}

void CBaseTemplateDlg::RestoreFromTray() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  if (trayIcon_ != nullptr) trayIcon_->hide();
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
  if (trayIcon_ != nullptr) trayIcon_->hide();
  CSkinDialog::closeEvent(event);
}

}  // namespace kestrel
