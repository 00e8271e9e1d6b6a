/*
 * Downloads from local servers and checks how each attempt ends: the kind of error and the bytes
 * handed over. Most tests set up routes on a server, then pass an address to Fetch, which starts a
 * TickerDownload, turns the event loop until the callback has stored a result, and returns it.
 * Errors are compared through Name, so a mismatch prints words and not numbers. The fixture at the
 * end puts a server with a certificate next to a plain one, for redirects from one to the other.
 */
#include "ticker/qt/ticker_download.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/ticker/qt_support.h"
#include "tools/ticker/local_http_server.h"

namespace kestrel {
namespace {

using Response = LocalHttpServer::Response;
using test::WaitUntil;

// Runs one download to its end.
DownloadResult Fetch(const QUrl& address, TickerDownloadOptions options) {
  // Stays alive through the wait below, since destroying a download drops its callback.
  TickerDownload download(std::move(options));
  std::optional<DownloadResult> result;
  // True until Start returns. The callback copies it, so a result delivered before Start is done,
  // even a refusal that needs no network, is caught after the wait.
  bool insideStart = true;
  bool calledInsideStart = false;
  download.Start(address, [&](DownloadResult r) {
    calledInsideStart = insideStart;
    result = std::move(r);
  });
  insideStart = false;
  EXPECT_TRUE(WaitUntil([&] { return result.has_value(); })) << "the download never ended";
  EXPECT_FALSE(calledInsideStart) << "done was called inside Start";
  // Without a result the test has failed already; a network error returned here keeps the caller
  // from reading an empty optional.
  return result.value_or(DownloadResult{DownloadError::kNetwork, {}, "never ended"});
}

TickerDownloadOptions PlainHttpAllowed() {
  TickerDownloadOptions options;
  options.allowPlainHttp = true;
  return options;
}

Response Body(QByteArray body, bool withLength = true) {
  Response response;
  response.body = std::move(body);
  response.contentLength = withLength;
  return response;
}

// There is no default label, so a compiler can warn when a new error kind is left out here.
const char* Name(DownloadError error) {
  switch (error) {
    case DownloadError::kNone:
      return "none";
    case DownloadError::kSchemeRefused:
      return "scheme refused";
    case DownloadError::kRedirectRefused:
      return "redirect refused";
    case DownloadError::kTimedOut:
      return "timed out";
    case DownloadError::kTooLarge:
      return "too large";
    case DownloadError::kHttpStatus:
      return "HTTP status";
    case DownloadError::kNetwork:
      return "network";
  }
  return "?";
}

TEST(TickerDownloadTest, AnswersOfALocalServer) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  // Mixed line ends and a NUL must come through unchanged. The length is given because a
  // QByteArray made from a plain literal would stop at the NUL, after 39 bytes.
  const QByteArray file = QByteArray("1/1/2020 1:00\r\n1/2/2020 1:00\n3\nALL\nnews\0tail\n", 44);
  // The cap is inclusive: kTickerMaxBytes bytes pass and one more is refused.
  const QByteArray atCap(kTickerMaxBytes, 'x');
  const QByteArray overCap(kTickerMaxBytes + 1, 'x');
  server.Serve("/ticker.txt", Body(file));
  server.Serve("/at-cap.txt", Body(atCap));
  server.Serve("/over-cap.txt", Body(overCap));
  // Without a Content-Length the excess shows only while bytes arrive, not from the header.
  server.Serve("/over-cap-streamed.txt", Body(overCap, false));
  server.Serve("/streamed.txt", Body(file, false));
  server.Serve("/empty.txt", Body({}));
  Response failing;
  failing.status = 500;
  server.Serve("/failing.txt", failing);
  Response stalled;
  stalled.stall = true;
  server.Serve("/stalled.txt", stalled);
  server.Redirect("/moved.txt", server.Url("/ticker.txt"));
  // Allowing plain http does not open the way to other schemes; these two targets count as refused
  // redirects.
  server.Redirect("/moved-to-ftp.txt", QUrl("ftp://127.0.0.1/ticker.txt"));
  server.Redirect("/moved-to-file.txt", QUrl("file:///etc/passwd"));
  // Points at itself, so the download ends only if redirects are limited.
  server.Redirect("/loop.txt", server.Url("/loop.txt"));

  struct Case {
    const char* name;
    QString path;
    DownloadError expect;
    QByteArray expectBytes;
  };
  // An empty file is a success at this level; StatusBarTicker is the one that reports it as an
  // error.
  const Case cases[] = {
      {"file, bytes as served", "/ticker.txt", DownloadError::kNone, file},
      {"file without Content-Length", "/streamed.txt", DownloadError::kNone, file},
      {"empty file", "/empty.txt", DownloadError::kNone, {}},
      {"exactly the size cap", "/at-cap.txt", DownloadError::kNone, atCap},
      {"one byte over the cap, announced", "/over-cap.txt", DownloadError::kTooLarge, {}},
      {"one byte over the cap, streamed", "/over-cap-streamed.txt", DownloadError::kTooLarge, {}},
      {"404", "/missing.txt", DownloadError::kHttpStatus, {}},
      {"500", "/failing.txt", DownloadError::kHttpStatus, {}},
      {"redirect followed", "/moved.txt", DownloadError::kNone, file},
      {"redirect to ftp refused", "/moved-to-ftp.txt", DownloadError::kRedirectRefused, {}},
      {"redirect to a file refused", "/moved-to-file.txt", DownloadError::kRedirectRefused, {}},
      {"redirect loop ends", "/loop.txt", DownloadError::kRedirectRefused, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadResult result = Fetch(server.Url(c.path), PlainHttpAllowed());
    EXPECT_STREQ(Name(result.error), Name(c.expect)) << result.detail.toStdString();
    // Compared for failures too, where no part of the body may be handed over: the over-cap cases
    // expect an empty array, not the first kTickerMaxBytes bytes.
    EXPECT_EQ(result.bytes, c.expectBytes);
  }
}

TEST(TickerDownloadTest, StalledServerTimesOut) {
  LocalHttpServer server;
  Response stalled;
  stalled.stall = true;
  server.Serve("/stalled.txt", stalled);
  TickerDownloadOptions options = PlainHttpAllowed();
  options.timeoutMs = 300;  // the stall never ends, so any bound will do
  const DownloadResult result = Fetch(server.Url("/stalled.txt"), options);
  EXPECT_STREQ(Name(result.error), Name(DownloadError::kTimedOut));
  ASSERT_EQ(server.Requests().size(), 1u);  // the server did get the request
}

TEST(TickerDownloadTest, AsksForAFreshCopy) {
  LocalHttpServer server;
  server.Serve("/ticker.txt", Body("x"));
  ASSERT_STREQ(Name(Fetch(server.Url("/ticker.txt"), PlainHttpAllowed()).error), "none");
  ASSERT_EQ(server.Requests().size(), 1u);
  const LocalHttpServer::Request& request = server.Requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/ticker.txt");
  EXPECT_EQ(request.Header("Cache-Control"), "no-cache");
  EXPECT_EQ(request.Header("Pragma"), "no-cache");
}

TEST(TickerDownloadTest, AddressesOtherThanHttpsAreRefusedBeforeAnyRequest) {
  LocalHttpServer server;
  server.Serve("/ticker.txt", Body("x"));
  struct Case {
    const char* name;
    QUrl address;
  };
  // The plain http address is really served, so its refusal can't be mistaken for a missing file.
  // An https address without a host and an empty address get the same error as a wrong scheme.
  const Case cases[] = {
      {"plain http", server.Url("/ticker.txt")}, {"ftp", QUrl("ftp://127.0.0.1/ticker.txt")},
      {"file", QUrl("file:///etc/hostname")},    {"data", QUrl("data:text/plain,1/1/2020 1:00")},
      {"no host", QUrl("https:///ticker.txt")},  {"empty", QUrl()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadResult result = Fetch(c.address, TickerDownloadOptions{});
    EXPECT_STREQ(Name(result.error), Name(DownloadError::kSchemeRefused));
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST(TickerDownloadTest, DestroyedDownloadNeverCallsBack) {
  LocalHttpServer server;
  Response stalled;
  stalled.stall = true;
  server.Serve("/stalled.txt", stalled);
  bool called = false;
  {
    TickerDownload download(PlainHttpAllowed());
    download.Start(server.Url("/stalled.txt"), [&](DownloadResult) { called = true; });
    // The request has arrived, so the download is destroyed while it waits for an answer.
    ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }));
  }
  // Turns the event loop, so a callback still queued would get its chance to run.
  QTest::qWait(50);
  EXPECT_FALSE(called);
}

class TickerDownloadTlsTest : public ::testing::Test {
 protected:
  // Leaves allowPlainHttp at its default, which the refused redirect to the plain server relies
  // on.
  TickerDownloadOptions TrustingTheLocalServer() const {
    TickerDownloadOptions options;
    options.extraCaCertificates = {test::LocalCertificate()};
    return options;
  }
  LocalHttpServer secure{test::LocalCertificate(), test::LocalKey()};
  LocalHttpServer plain;
};

TEST_F(TickerDownloadTlsTest, HttpsAndItsRedirects) {
  ASSERT_TRUE(secure.Listening());
  const QByteArray file = "1/1/2020 1:00\n1/2/2020 1:00\n3\nALL\nover TLS\n";
  secure.Serve("/ticker.txt", Body(file));
  // The same file waits behind the plain address, so a redirect that was followed would succeed
  // and show up as a mismatch.
  plain.Serve("/ticker.txt", Body(file));
  secure.Redirect("/moved.txt", secure.Url("/ticker.txt"));
  secure.Redirect("/to-plain.txt", plain.Url("/ticker.txt"));

  struct Case {
    const char* name;
    QString path;
    DownloadError expect;
    QByteArray expectBytes;
  };
  const Case cases[] = {
      {"https file", "/ticker.txt", DownloadError::kNone, file},
      {"redirect to https followed", "/moved.txt", DownloadError::kNone, file},
      {"redirect to plain http refused", "/to-plain.txt", DownloadError::kRedirectRefused, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadResult result = Fetch(secure.Url(c.path), TrustingTheLocalServer());
    EXPECT_STREQ(Name(result.error), Name(c.expect)) << result.detail.toStdString();
    EXPECT_EQ(result.bytes, c.expectBytes);
  }
  EXPECT_TRUE(plain.Requests().empty()) << "the refused redirect reached the plain server";
}

TEST_F(TickerDownloadTlsTest, UntrustedCertificateFails) {
  secure.Serve("/ticker.txt", Body("x"));
  // Without the extra certificate the TLS handshake fails, which is reported as a network error
  // and has no kind of its own.
  const DownloadResult result = Fetch(secure.Url("/ticker.txt"), TickerDownloadOptions{});
  EXPECT_STREQ(Name(result.error), Name(DownloadError::kNetwork));
  EXPECT_TRUE(result.bytes.isEmpty());
}

}  // namespace
}  // namespace kestrel
