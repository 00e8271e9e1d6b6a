/*
 * Drives a StatusBarTicker from download to end against a local HTTP server and checks the window
 * it puts on an owner widget, its state and its error texts. The fixture supplies the owner, the
 * server, a fixed present and an empty working folder. Make builds the ticker and must come before
 * Run, which calls Init and Start and then turns the event loop until the download is over. Tests
 * that step in between, or use another server, call Init and Start themselves.
 */
#include "ticker/qt/status_bar_ticker.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/ticker/fixed_clock.h"
#include "tests/ticker/qt_support.h"
#include "tools/ticker/local_http_server.h"

namespace kestrel {
namespace {

using Response = LocalHttpServer::Response;
using State = StatusBarTicker::State;
using test::WaitUntil;

const std::vector<std::string> kProgramTags = {"ALL", "PLUMKIN SLOTS", "COPPER LOUNGE", "VANTOR"};
const QRect kHostRect(152, 311, 71, 14);
constexpr std::uint32_t kWhiteValue = 0xFFFFFF;
// Red sits in the low byte: 0x0000FF is expected on screen as QColor(255, 0, 0).
constexpr std::uint32_t kRedValue = 0x0000FF;

// Makes the five lines of one entry. The dates span January 2020, so the fixture's present of 10
// January falls inside and the entry is due.
std::string Entry(const std::string& duration, const std::string& tag, const std::string& text) {
  return "1/1/2020 0:00\r\n1/31/2020 23:59\r\n" + duration + "\r\n" + tag + "\r\n" + text + "\r\n";
}

Response Body(const std::string& body) {
  Response response;
  response.body = QByteArray::fromStdString(body);
  return response;
}

// A main window stand-in, a local server, and a ticker on the fixed present
// of 10 January 2020, 12:00 UTC, whose downloads may use plain http.
class StatusBarTickerTest : public ::testing::Test {
 protected:
  StatusBarTickerTest() { owner.resize(227, 328); }

  // Replaces a ticker left from an earlier call. The handler adds to errors, which Make does not
  // empty, so the loops below clear it themselves.
  void Make(TickerDownloadOptions download = PlainHttp()) {
    ticker = std::make_unique<StatusBarTicker>(StatusBarTicker::Options{download, &clock});
    ticker->SetErrorHandler([this](const std::string& text) { errors.push_back(text); });
  }
  static TickerDownloadOptions PlainHttp() {
    TickerDownloadOptions options;
    options.allowPlainHttp = true;
    return options;
  }
  // A failed ASSERT leaves Run but not the calling test, so a caller has to check the state or the
  // window again before using it.
  void Run(const QString& path, QWidget* ownerWindow, QRect host = kHostRect) {
    ticker->Init(ownerWindow, host, server.Url(path).toString().toStdString(), kProgramTags,
                 kWhiteValue, kRedValue);
    ticker->Start();
    ASSERT_TRUE(WaitUntil([&] { return ticker->CurrentState() != State::kDownloading; }));
  }

  // Entry dates are read in local time; UTC0 makes them agree with the clock below whatever the
  // machine's zone.
  test::ScopedTimeZone zone{"UTC0"};
  test::FixedNowClock clock{test::Utc(2020, 1, 10, 12, 0)};
  // A file written under a relative path would turn up here, which lets tests check that none is
  // left behind.
  test::ScopedWorkingFolder workingFolder;
  LocalHttpServer server;
  QWidget owner;
  // Declared after the clock and the owner it gets pointers to, so it is destroyed before them.
  std::unique_ptr<StatusBarTicker> ticker;
  std::vector<std::string> errors;
};

TEST_F(StatusBarTickerTest, DueEntriesOfTheProgramShowInTheBottomBar) {
  server.Serve("/ticker.txt",
               Body(Entry("60", "ALL", "Double coins today") +
                    Entry("60", "ELSEWHERE", "Not for us") + Entry("60", "VANTOR", "Vantor news")));
  // A child widget counts as visible only while its window is shown, so isVisible below depends on
  // this.
  owner.show();
  Make();
  Run("/ticker.txt", &owner);
  ASSERT_EQ(ticker->CurrentState(), State::kRunning);
  TickerWindow* window = ticker->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &owner);
  EXPECT_EQ(window->geometry(), kHostRect);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Line(), "Double coins today ... Vantor news");

  const QImage bar = owner.grab(kHostRect).toImage().convertToFormat(QImage::Format_RGB32);
  test::KeepPicture(bar, "main-window-bar");
  // The top right pixel is taken as background. White reads the same in either byte order, so this
  // check is the one that shows red and blue are not swapped.
  EXPECT_EQ(bar.pixelColor(bar.width() - 1, 0), QColor(255, 0, 0));
  EXPECT_GT(test::CountPixels(bar, [](QColor c) { return c == QColor(255, 255, 255); }), 0);

  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ticker->LastError(), "");
  EXPECT_TRUE(workingFolder.Entries().isEmpty()) << workingFolder.Entries().join(' ').toStdString();
  ASSERT_EQ(server.Requests().size(), 1u);
}

TEST_F(StatusBarTickerTest, EndsQuietlyWhenTheLastEntryRunsOut) {
  server.Serve("/ticker.txt", Body(Entry("2", "ALL", "short news")));
  owner.show();
  Make();
  Run("/ticker.txt", &owner);
  // Without this, a ticker that never showed a window would satisfy the wait below at once.
  ASSERT_NE(ticker->Window(), nullptr);
  // Duration 2: shown at the first build and the ticks 0 and 1, gone at tick 2.
  ASSERT_TRUE(WaitUntil([&] { return ticker->Window() == nullptr; }));
  EXPECT_EQ(ticker->CurrentState(), State::kEnded);
  EXPECT_TRUE(owner.findChildren<TickerWindow*>().isEmpty());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ticker->LastError(), "");
}

TEST_F(StatusBarTickerTest, FailuresEndTheTickerWithTheirText) {
  Response stalled;
  stalled.stall = true;
  Response oversized;
  // The text alone fills the cap, so the four lines before it push the file over.
  oversized.body = QByteArray::fromStdString(Entry("60", "ALL", std::string(kTickerMaxBytes, 'x')));
  Response oversizedStreamed = oversized;
  oversizedStreamed.contentLength = false;
  server.Serve("/stalled.txt", stalled);
  server.Serve("/oversized.txt", oversized);
  server.Serve("/oversized-streamed.txt", oversizedStreamed);
  server.Serve("/empty.txt", Body(""));
  server.Serve("/incomplete.txt", Body("1/1/2020 0:00\n1/31/2020 0:00\n60\nALL\n"));
  server.Serve("/no-time.txt", Body("1/1/2020\n1/31/2020 0:00\n60\nALL\nx\n"));
  server.Serve("/good.txt", Body(Entry("60", "ALL", "news")));

  struct Case {
    const char* name;
    QString path;
    bool plainHttpAllowed;
    std::string expect;
  };
  // The five download failures share one text, and a file that yields no entry counts as empty
  // even when it has bytes. /good.txt is served, so its failure comes from the refusal of plain
  // http and not from a missing file.
  const Case cases[] = {
      {"404", "/missing.txt", true, kTickerDownloadFailed},
      {"stalled server", "/stalled.txt", true, kTickerDownloadFailed},
      {"oversized file", "/oversized.txt", true, kTickerDownloadFailed},
      {"oversized file without length", "/oversized-streamed.txt", true, kTickerDownloadFailed},
      {"plain http without the test seam", "/good.txt", false, kTickerDownloadFailed},
      {"empty file", "/empty.txt", true, kTickerFileEmpty},
      {"no complete entry", "/incomplete.txt", true, kTickerFileEmpty},
      {"date line without a time", "/no-time.txt", true, kTickerFileEmpty},
  };
  owner.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    TickerDownloadOptions options;
    options.allowPlainHttp = c.plainHttpAllowed;
    options.timeoutMs = 500;  // for the stalled server, which never answers
    Make(options);
    Run(c.path, &owner);
    EXPECT_EQ(ticker->CurrentState(), State::kEnded);
    EXPECT_EQ(ticker->LastError(), c.expect);
    // Equality with a one-element list also catches a text reported twice.
    EXPECT_EQ(errors, std::vector<std::string>{c.expect});
    EXPECT_EQ(ticker->Window(), nullptr);
    EXPECT_TRUE(owner.findChildren<TickerWindow*>().isEmpty());
    EXPECT_TRUE(workingFolder.Entries().isEmpty());
  }
}

TEST_F(StatusBarTickerTest, MissingOwnerOrHostSize) {
  server.Serve("/good.txt", Body(Entry("60", "ALL", "news")));
  struct Case {
    const char* name;
    bool withOwner;
    QRect host;
    std::string expect;
  };
  // A width of 0 is enough to refuse the rectangle, though its height is 14. The file served is
  // good, so the argument under test is what fails.
  const Case cases[] = {
      {"no owner window", false, kHostRect, kTickerNoOwner},
      {"empty host rectangle", true, QRect(10, 10, 0, 14), kTickerNoHostSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    Make();
    Run("/good.txt", c.withOwner ? &owner : nullptr, c.host);
    EXPECT_EQ(ticker->LastError(), c.expect);
    EXPECT_EQ(errors, std::vector<std::string>{c.expect});
    EXPECT_EQ(ticker->Window(), nullptr);
  }
}

TEST_F(StatusBarTickerTest, OwnerGoneDuringTheDownload) {
  server.Serve("/good.txt", Body(Entry("60", "ALL", "news")));
  auto shortLived = std::make_unique<QWidget>();
  Make();
  ticker->Init(shortLived.get(), kHostRect, server.Url("/good.txt").toString().toStdString(),
               kProgramTags, kWhiteValue, kRedValue);
  // The owner dies between Init and Start, so a plain pointer kept by Init would dangle from here
  // on. The ticker is expected to notice and end with the no-owner text.
  shortLived.reset();
  ticker->Start();
  ASSERT_TRUE(WaitUntil([&] { return ticker->CurrentState() == State::kEnded; }));
  EXPECT_EQ(ticker->LastError(), kTickerNoOwner);
}

TEST_F(StatusBarTickerTest, StartsOnceAndInitEmptiesTheLastError) {
  server.Serve("/good.txt", Body(Entry("60", "ALL", "news")));
  Make();
  Run("/missing.txt", &owner);
  EXPECT_EQ(ticker->LastError(), kTickerDownloadFailed);
  ticker->Init(&owner, kHostRect, server.Url("/good.txt").toString().toStdString(), kProgramTags,
               kWhiteValue, kRedValue);
  EXPECT_EQ(ticker->LastError(), "");
  ticker->Start();  // the ticker has run its course already
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(StatusBarTickerTest, DestroyedWhileDownloadingOrShowing) {
  Response stalled;
  stalled.stall = true;
  server.Serve("/stalled.txt", stalled);
  server.Serve("/good.txt", Body(Entry("60", "ALL", "news")));
  owner.show();
  Make();
  ticker->Init(&owner, kHostRect, server.Url("/stalled.txt").toString().toStdString(), kProgramTags,
               kWhiteValue, kRedValue);
  ticker->Start();
  // Waits for the request to arrive, so that the ticker is destroyed with its download under way
  // and not before it began.
  ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }));
  ticker.reset();

  Make();
  Run("/good.txt", &owner);
  ASSERT_NE(ticker->Window(), nullptr);
  ticker.reset();
  EXPECT_TRUE(owner.findChildren<TickerWindow*>().isEmpty());
  QTest::qWait(1100);  // a rebuild tick would have come by now
  EXPECT_TRUE(errors.empty());
}

TEST_F(StatusBarTickerTest, OverHttpsWithoutTheSeam) {
  LocalHttpServer secure(test::LocalCertificate(), test::LocalKey());
  secure.Serve("/tickertext/ticker.txt", Body(Entry("60", "PLUMKIN SLOTS", "Secure news")));
  TickerDownloadOptions options;
  options.extraCaCertificates = {test::LocalCertificate()};
  Make(options);
  owner.show();
  // Run would take the address from the fixture's plain server, so its steps are written out here.
  ticker->Init(&owner, kHostRect, secure.Url("/tickertext/ticker.txt").toString().toStdString(),
               kProgramTags, kWhiteValue, kRedValue);
  ticker->Start();
  ASSERT_TRUE(WaitUntil([&] { return ticker->CurrentState() != State::kDownloading; }));
  ASSERT_NE(ticker->Window(), nullptr) << ticker->LastErrorDetail().toStdString();
  EXPECT_EQ(ticker->Window()->Line(), "Secure news");
}

}  // namespace
}  // namespace kestrel
