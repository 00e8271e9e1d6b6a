#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "app/bug_report.h"
#include "app/bug_report_window.h"
#include "platform/window_id.h"

class QLabel;
class QPlainTextEdit;

namespace kestrel {

// The "Send Bug Report" window: the user says what happened; the program's
// version, settings and last status lines are filled in; the report goes to
// the clipboard, or the support page opens for it. Not modal; it deletes
// itself when closed. Its native window carries the class above.
class CBugReportDlg : public QDialog {
  Q_OBJECT

 public:
  CBugReportDlg(std::string_view source, WindowId gameWindow, const BugReportDetails& details,
                QWidget* parent = nullptr);
  ~CBugReportDlg() override;

  // The whole report as it stands: what the user wrote, then the facts.
  std::string ReportText() const;

  // Puts the report on the clipboard.
  void CopyReport();
  // Puts the report on the clipboard and opens the support page, where the
  // user pastes it. False when no browser took the page.
  bool OpenSupportPageWithReport();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string facts_;
  QPlainTextEdit* whatHappened_ = nullptr;
  QLabel* notice_ = nullptr;
};

}  // namespace kestrel
