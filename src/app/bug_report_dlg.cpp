/*
 * Shows the bug report form and hands the finished text to the clipboard. The constructor fixes
 * the facts as text, builds the widgets and connects the buttons; the user's own words stay in the
 * editor until a report is asked for. Both the copy button and the support page button build the
 * report through ReportText and tell the outcome in the notice label. Showing the window also sets
 * the native class by which it can be recognised from outside Qt.
 */
#include "app/bug_report_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/help_services.h"
#include "app/native_window_class.h"

namespace kestrel {
namespace {

constexpr int kReportWidthPx = 460;
constexpr int kReportHeightPx = 440;

// The parent owns the button and deletes it. In a dialog, push buttons are auto-default unless
// told otherwise, which would let Enter press one while the user is busy with the form.
QPushButton* Push(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The facts are turned into text here, once: settings changed or status lines added while the
// window is open do not reach this report, and the details need not outlive the call.
CBugReportDlg::CBugReportDlg(std::string_view source, WindowId gameWindow,
                             const BugReportDetails& details, QWidget* parent)
    : QDialog(parent), facts_(BugReportFacts(source, gameWindow, details)) {
  setObjectName(QString::fromLatin1(kBugReportWindowClass));
  setWindowTitle(QString::fromLatin1(kBugReportWindowTitle));
  // Closing deletes the object, so it must be created with new, and a plain pointer to it must not
  // be used after the window has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);

  auto* prompt = new QLabel(QStringLiteral("What happened? Tell us what you did, what you "
                                           "expected, and what Kestrel did instead."),
                            this);
  prompt->setWordWrap(true);
  whatHappened_ = new QPlainTextEdit(this);
  whatHappened_->setObjectName(QStringLiteral("whatHappened"));
  whatHappened_->setAccessibleName(QStringLiteral("What happened"));
  prompt->setBuddy(whatHappened_);

  auto* factsLabel = new QLabel(QStringLiteral("Included in the report:"), this);
  auto* facts = new QPlainTextEdit(this);
  facts->setObjectName(QStringLiteral("facts"));
  facts->setAccessibleName(QStringLiteral("Included in the report"));
  facts->setReadOnly(true);
  facts->setPlainText(QString::fromStdString(facts_));
  factsLabel->setBuddy(facts);

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("notice"));
  notice_->setWordWrap(true);

  QPushButton* copy = Push("Copy to Clipboard", "copy", this);
  QPushButton* support = Push("Open Support Page", "openSupport", this);
  QPushButton* close = Push("Close", "close", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  buttons->addWidget(support);
  buttons->addStretch(1);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  // The stretch factors share out spare height between the two editors 2 to 3; the labels and the
  // button row have no factor.
  layout->addWidget(whatHappened_, 2);
  layout->addWidget(factsLabel);
  layout->addWidget(facts, 3);
  layout->addWidget(notice_);
  layout->addLayout(buttons);
  resize(kReportWidthPx, kReportHeightPx);

  connect(copy, &QPushButton::clicked, this, [this] { CopyReport(); });
  connect(support, &QPushButton::clicked, this, [this] { OpenSupportPageWithReport(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

CBugReportDlg::~CBugReportDlg() = default;

// Reads the editor at each call, so the result follows the user's latest typing; an empty editor
// yields the "(not described)" text from BugReportText.
std::string CBugReportDlg::ReportText() const {
  return BugReportText(whatHappened_->toPlainText().toStdString(), facts_);
}

void CBugReportDlg::CopyReport() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(ReportText()));
  notice_->setText(QStringLiteral("The report is on the clipboard."));
}

bool CBugReportDlg::OpenSupportPageWithReport() {
  // Copied before the browser is asked, so the report is there to paste whichever way the opening
  // goes; on failure the notice shows the page's address for opening by hand.
  QGuiApplication::clipboard()->setText(QString::fromStdString(ReportText()));
  const bool opened = OpenSupportPage();
  notice_->setText(opened ? QStringLiteral("The report is on the clipboard: paste it into the "
                                           "form on the support page.")
                          : QStringLiteral("The report is on the clipboard, but no web browser "
                                           "opened the support page: %1")
                                .arg(SupportPage().toString()));
  return opened;
}

void CBugReportDlg::showEvent(QShowEvent* event) {
  // Every time the window is shown: a native window made anew would lose it.
  SetNativeWindowClass(*this, kBugReportWindowClass);
  QDialog::showEvent(event);
}

}  // namespace kestrel
