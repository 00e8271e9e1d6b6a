/*
 * Checks which pages the help commands open, how the text of a bug report is put together, and how
 * the report window behaves. The page tests call each command and compare the addresses that a
 * UrlRecorder caught. SomeDetails supplies one fixed set of facts to the text tests and the window
 * tests alike, and the latter compare the controls with what BugReportFacts and BugReportText
 * return, so the wording is spelled out in the text tests. The window deletes itself some time
 * after it is closed, so the fixture holds it through a QPointer and runs pending deletions after
 * each test.
 */
#include "app/help_services.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/bug_report.h"
#include "app/bug_report_dlg.h"
#include "app/program_name.h"
#include "tests/support/qt_widgets.h"
#include "tests/support/url_recorder.h"

namespace kestrel {
namespace {

// Finds a control by its object name at any depth below the dialog. A control with the right name
// but another type counts as missing too. The throw ends the test with the name in its message,
// where a null reference would crash; the reference returned is good only as long as the dialog
// lives.
template <typename T>
T& Get(QWidget& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::runtime_error(std::string("no control named ") + name);
  return *child;
}

TEST(HelpServicesTest, EachEntryOpensItsPage) {
  struct Case {
    const char* name;
    std::function<bool()> open;
    const char* page;
  };
  const Case cases[] = {
      {"Instructions", HelpFile, "https://www.plumkinslots.example/kestrel/instructions/"},
      {"Website", Forum, "https://www.plumkinslots.example/forum/"},
      {"Request a feature", RequestAFeature,
       "https://www.plumkinslots.example/kestrel/request-a-feature/"},
      {"Rooms, Vantor", OpenVantorRoom, "https://vantor.example/games/plumkin-slots"},
      {"About, web site", OpenMakerWebsite, "https://www.plumkinslots.example/"},
      {"About, contact", OpenSupportPage, "https://www.plumkinslots.example/support/"},
  };
  test::UrlRecorder browser;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One recorder serves all the cases. Clearing it first lets each case demand exactly one
    // address, its own.
    browser.Clear();
    EXPECT_TRUE(c.open());
    EXPECT_EQ(browser.Opened(), std::vector<QUrl>{QUrl(QString::fromLatin1(c.page))});
  }
}

TEST(HelpServicesTest, MakerPagesLieOnTheMakersSiteOverHttps) {
  for (const std::string_view path :
       {kMakerHomePath, kForumPath, kInstructionsPath, kFeatureRequestPath, kSupportPath}) {
    SCOPED_TRACE(std::string(path));
    const QUrl page = MakerPage(path);
    EXPECT_TRUE(page.isValid());
    EXPECT_EQ(page.scheme(), "https");
    EXPECT_EQ(page.host().toStdString(), kMakerDomain);
    EXPECT_EQ(page.path().toStdString(), path);
    EXPECT_TRUE(page.query().isEmpty());
  }
}

// Only some settings are set here. The others reach the expected report with their default values,
// such as alwaysOnTop = 1, so changing a default changes the text expected below.
BugReportDetails SomeDetails() {
  BugReportDetails details;
  details.version = kProgramTitle;
  details.settings.playSpeed = 4;
  details.settings.alwaysHint = false;
  details.settings.playTime = 2;
  details.settings.soundFile = "chime.wav";
  details.settings.betChoice = 7;
  details.statusLines = {"Searching for game area", "Monitoring game...", "Playing..."};
  return details;
}

TEST(BugReportTextTest, FactsNameVersionOriginWindowSettingsAndStatus) {
  // The window id is padded to eight digits, 0x2a00007 becoming 0x02a00007, unlike in the event
  // log. Switches are written as 0 or 1.
  EXPECT_EQ(BugReportFacts(kBugReportFromHelpMenu, 0x2a00007, SomeDetails()),
            "Program: Plumkin Slots Kestrel 1.1 - Vantor version\n"
            "Asked from: hlpmenu\n"
            "Game window: 0x02a00007\n"
            "\n"
            "Settings:\n"
            "  playSpeed = 4\n"
            "  alwaysHint = 0\n"
            "  minimizeToTray = 0\n"
            "  alwaysOnTop = 1\n"
            "  alwaysPlayAgain = 1\n"
            "  playTime = 2\n"
            "  playSoundOnStart = 0\n"
            "  soundFile = chime.wav\n"
            "  refillBucket = 1\n"
            "  lowerStakes = 1\n"
            "  useAll = 1\n"
            "  creatureChoice = 0\n"
            "  betChoice = 7\n"
            "\n"
            "Last status lines:\n"
            "  Searching for game area\n"
            "  Monitoring game...\n"
            "  Playing...\n");
}

TEST(BugReportTextTest, NoGameWindowAndNoStatusSaySo) {
  BugReportDetails details = SomeDetails();
  details.statusLines.clear();
  const std::string facts = BugReportFacts(kBugReportFromHelpMenu, kNoWindow, details);
  EXPECT_NE(facts.find("Game window: none\n"), std::string::npos);
  // The heading is part of the text searched for, so "(none)" is known to stand right under it.
  EXPECT_NE(facts.find("Last status lines:\n  (none)\n"), std::string::npos);
}

TEST(BugReportTextTest, ReportStartsWithWhatHappened) {
  EXPECT_EQ(BugReportText("It clicked twice.", "FACTS\n"),
            "What happened:\nIt clicked twice.\n\nFACTS\n");
  // The description ends in exactly one newline before the blank line: the first case gains one,
  // while this one already has it and gets no second.
  EXPECT_EQ(BugReportText("Two\nlines\n", "FACTS\n"), "What happened:\nTwo\nlines\n\nFACTS\n");
  EXPECT_EQ(BugReportText("", "FACTS\n"), "What happened:\n(not described)\n\nFACTS\n");
}

class BugReportDlgTest : public ::testing::Test {
 protected:
  // The pointer is already null if the test closed the window and ran the deletions itself.
  // Closing only schedules the deletion; without running it here, the old window could still be
  // there when the next test asks for one.
  void TearDown() override {
    if (window) window->close();
    test::RunDeferredDeletes();
  }

  QPointer<CBugReportDlg> Open() {
    window = BugReport(kBugReportFromHelpMenu, 0x2a00007, SomeDetails());
    // The ASSERT macros return without a value, so they cannot be used in a function that returns
    // one. A null window is handed back instead, and the ASSERT_TRUE around each call of Open ends
    // the test.
    EXPECT_TRUE(window);
    if (window) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    }
    return window;
  }

  QPointer<CBugReportDlg> window;
  // The recorder is in place for every test of this fixture, so the support button's page ends up
  // in its list.
  test::UrlRecorder browser;
};

TEST_F(BugReportDlgTest, OpensFilledIn) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(window->windowTitle(), "Send Bug Report");
  EXPECT_EQ(window->objectName(), "libBRDlg");
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  const QPlainTextEdit& facts = Get<QPlainTextEdit>(*window, "facts");
  EXPECT_TRUE(facts.isReadOnly());
  EXPECT_EQ(facts.toPlainText().toStdString(),
            BugReportFacts(kBugReportFromHelpMenu, 0x2a00007, SomeDetails()));
  EXPECT_FALSE(Get<QPlainTextEdit>(*window, "whatHappened").isReadOnly());
  EXPECT_EQ(Get<QPushButton>(*window, "copy").text(), "Copy to Clipboard");
  EXPECT_EQ(Get<QPushButton>(*window, "openSupport").text(), "Open Support Page");
}

TEST_F(BugReportDlgTest, CopiesWhatTheUserWroteWithTheFacts) {
  ASSERT_TRUE(Open());
  QTest::keyClicks(&Get<QPlainTextEdit>(*window, "whatHappened"), "The hint stayed on Spin.");
  const std::string expected = BugReportText(
      "The hint stayed on Spin.", BugReportFacts(kBugReportFromHelpMenu, 0x2a00007, SomeDetails()));
  EXPECT_EQ(window->ReportText(), expected);

  // The clipboard outlives a test, so it is emptied first: a report copied earlier could otherwise
  // satisfy the check.
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(&Get<QPushButton>(*window, "copy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
  EXPECT_EQ(Get<QLabel>(*window, "notice").text(), "The report is on the clipboard.");
  EXPECT_TRUE(browser.Opened().empty());
}

TEST_F(BugReportDlgTest, SupportButtonOpensTheSupportPageWithTheReportCopied) {
  ASSERT_TRUE(Open());
  QTest::keyClicks(&Get<QPlainTextEdit>(*window, "whatHappened"), "Stuck");
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(&Get<QPushButton>(*window, "openSupport"), Qt::LeftButton);
  EXPECT_EQ(browser.Opened(),
            std::vector<QUrl>{QUrl(QStringLiteral("https://www.plumkinslots.example/support/"))});
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), window->ReportText());
  EXPECT_TRUE(Get<QLabel>(*window, "notice").text().contains("paste it"));
}

TEST_F(BugReportDlgTest, OneWindowAtATime) {
  ASSERT_TRUE(Open());
  CBugReportDlg* first = window.data();
  // The second call passes no game window and empty details, yet it gets the open window back and
  // no new one is made.
  EXPECT_EQ(BugReport(kBugReportFromHelpMenu, kNoWindow, BugReportDetails{}), first);

  QTest::mouseClick(&Get<QPushButton>(*window, "close"), Qt::LeftButton);
  // Closing hides the window at once, but the object lives until the deferred deletions run. The
  // raw pointer may be used up to that point and not after it.
  EXPECT_FALSE(first->isVisible());
  test::RunDeferredDeletes();
  EXPECT_TRUE(window.isNull());  // it deleted itself

  ASSERT_TRUE(Open());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Get<QPlainTextEdit>(*window, "whatHappened").toPlainText().isEmpty());
}

TEST_F(BugReportDlgTest, RendersForALook) {
  ASSERT_TRUE(Open());
  QTest::keyClicks(&Get<QPlainTextEdit>(*window, "whatHappened"),
                   "Auto-play stopped after the bonus round.");
  std::filesystem::create_directories(KESTREL_SCREENSHOT_DIR);
  // The picture is not compared with anything; the test passes if it can be saved. The folder
  // macro has to be a string literal, because it is joined to the file name at compile time.
  EXPECT_TRUE(window->grab().toImage().save(KESTREL_SCREENSHOT_DIR "/bug_report.png"));
}

}  // namespace
}  // namespace kestrel
