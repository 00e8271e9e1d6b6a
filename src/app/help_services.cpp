/*
 * Builds web addresses and hands them to the desktop to open, and keeps the bug report to one
 * visible window. The maker's pages are put together by MakerPage from a fixed path, while the
 * Vantor page is a complete address of its own.
 */
#include "app/help_services.h"

#include <QDesktopServices>
#include <QPointer>
#include <QString>

#include "app/bug_report_dlg.h"

namespace kestrel {
namespace {

constexpr const char* kHttps = "https";

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool Open(const QUrl& page) {
  return QDesktopServices::openUrl(page);
}

// The bug report window that is open, if one is.
QPointer<CBugReportDlg>& OpenBugReport() {
  // QPointer becomes null when the dialog is destroyed, so this static does not dangle after the
  // window deletes itself.
  static QPointer<CBugReportDlg> window;
  return window;
}

}  // namespace

QUrl MakerPage(std::string_view path) {
  QUrl page;
  page.setScheme(QString::fromLatin1(kHttps));
  page.setHost(Text(kMakerDomain));
  page.setPath(Text(path));
  return page;
}

QUrl SupportPage() {
  return MakerPage(kSupportPath);
}

bool HelpFile() {
  return Open(MakerPage(kInstructionsPath));
}

bool Forum() {
  return Open(MakerPage(kForumPath));
}

bool RequestAFeature() {
  return Open(MakerPage(kFeatureRequestPath));
}

bool OpenVantorRoom() {
  return Open(QUrl(Text(kVantorGamePage)));
}

bool OpenMakerWebsite() {
  return Open(MakerPage(kMakerHomePath));
}

bool OpenSupportPage() {
  return Open(SupportPage());
}

CBugReportDlg* BugReport(std::string_view source, WindowId gameWindow,
                         const BugReportDetails& details, QWidget* parent) {
  QPointer<CBugReportDlg>& window = OpenBugReport();
  // A window closed a moment ago may not be deleted yet: it no longer counts.
  if (window.isNull() || !window->isVisible()) {
    window = new CBugReportDlg(source, gameWindow, details, parent);
    window->show();
  }
  // Reached for a new window and for one already open; in the second case source, gameWindow,
  // details and parent go unused.
  window->raise();
  window->activateWindow();
  return window.data();
}

}  // namespace kestrel
