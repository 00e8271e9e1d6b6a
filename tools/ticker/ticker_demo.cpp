// kestrel-ticker-demo: the news ticker end to end, offscreen. Serves a news
// file over https from 127.0.0.1 (or fetches --url), runs the ticker over the
// bottom bar of a stand-in main window, prints every frame it draws and saves
// pictures of the bar.
//
//   kestrel-ticker-demo [--out DIR] [--seconds N] [--file TICKER.txt | --url https://...]

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ticker/qt/status_bar_ticker.h"
#include "ticker/ticker_address.h"
#include "tools/ticker/local_http_server.h"

namespace kestrel {
namespace {

// The size of the main window and where its bottom bar hosts the ticker.
constexpr int kOwnerWidth = 227;
constexpr int kOwnerHeight = 328;
// The bar starts at 152,311 and measures 71 x 14, which leaves 4 pixels to the owner's right edge
// and 3 to its bottom.
const QRect kHostRect(kOwnerWidth - 75, kOwnerHeight - 17, 71, 14);
// The sample file uses two of these tags, and one that is not among them, ANOTHER GAME.
const std::vector<std::string> kTags = {"ALL", "PLUMKIN SLOTS", "COPPER LOUNGE", "VANTOR"};
constexpr int kDefaultSeconds = 6;

// Month, day and hour have no leading zeros and the minutes have two digits, so five past four in
// the afternoon ends in 4:05 PM.
QString DateLine(const QDateTime& at) {
  return at.toString(QStringLiteral("M/d/yyyy h:mm AP"));
}

// News due now (read as local standard time, so the window starts well
// before now), one for another program, one not yet due, and a short one.
QByteArray SampleFile() {
  const QDateTime now = QDateTime::currentDateTime();
  const QString start = DateLine(now.addSecs(-3 * 3600));
  const QString end = DateLine(now.addDays(2));
  QString file;
  // An entry is five lines, each ended by CR LF: start, end, duration, tag and text.
  auto entry = [&](const QString& from, const QString& to, int duration, const char* tag,
                   const char* text) {
    file += from + "\r\n" + to + "\r\n" + QString::number(duration) + "\r\n" + tag + "\r\n" +
            QString::fromUtf8(text) + "\r\n";
  };
  entry(start, end, 600, "ALL", "Double coins all weekend on Plumkin Slots");
  entry(start, end, 600, "ANOTHER GAME", "This line is for another program");
  entry(DateLine(now.addDays(1)), end, 600, "ALL", "Tomorrow's news");
  entry(start, end, 3, "VANTOR", "Vantor: new room opens");
  return file.toUtf8();
}

// Returns 2 when the certificate, key or news file cannot be read, 1 when the ticker reported an
// error and 0 otherwise. Help and unknown options end the program inside parser.process.
int Run(int argc, char** argv) {
  // Has to come before QApplication is made, since that is when the platform is chosen. A value
  // already in the environment is kept, so the demo can also be run on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("The news ticker end to end, offscreen.");
  parser.addHelpOption();
  const QCommandLineOption outOption("out", "Save pictures of the bar into DIR.", "DIR");
  const QCommandLineOption secondsOption("seconds", "Run this long (default 6).", "N");
  const QCommandLineOption fileOption("file", "Serve this news file instead of a sample.", "FILE");
  const QCommandLineOption urlOption("url", "Fetch this https address instead of serving.", "URL");
  parser.addOptions({outOption, secondsOption, fileOption, urlOption});
  parser.process(app);
  const int seconds =
      parser.isSet(secondsOption) ? parser.value(secondsOption).toInt() : kDefaultSeconds;
  const QString out = parser.value(outOption);
  if (!out.isEmpty()) QDir().mkpath(out);

  // Stays empty with --url; in that case neither the certificate nor --file is looked at.
  std::optional<LocalHttpServer> server;
  StatusBarTicker::Options options;
  std::string address;
  if (parser.isSet(urlOption)) {
    address = parser.value(urlOption).toStdString();
  } else {
    QFile certificateFile(QStringLiteral(KESTREL_TICKER_DEMO_DATA "/local_server.crt"));
    QFile keyFile(QStringLiteral(KESTREL_TICKER_DEMO_DATA "/local_server.key"));
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read the local server's certificate\n");
      return 2;
    }
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    server.emplace(certificate, QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    QByteArray news = SampleFile();
    if (parser.isSet(fileOption)) {
      QFile file(parser.value(fileOption));
      if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value(fileOption)));
        return 2;
      }
      news = file.readAll();
    }
    LocalHttpServer::Response response;
    response.body = news;
    server->Serve("/tickertext/ticker.txt", response);
    // The port is known only once the server listens, so the address has to come from the server.
    address = server->Url("/tickertext/ticker.txt").toString().toStdString();
    // The demo's own server is trusted by its certificate; the address stays https.
    options.download.extraCaCertificates = {certificate};
  }
  std::printf("news file: %s\n", address.c_str());

  QWidget owner;
  owner.setWindowTitle("Plumkin Slots Kestrel");
  owner.resize(kOwnerWidth, kOwnerHeight);
  QPalette palette = owner.palette();
  palette.setColor(QPalette::Window, QColor(40, 24, 64));
  owner.setPalette(palette);
  owner.setAutoFillBackground(true);
  owner.show();

  // Declared after the server and the owner, so it is destroyed before both. The options must be
  // complete by now, as they are passed here.
  StatusBarTicker ticker(options);
  int status = 0;
  // Set before Init and Start, so that an early failure is reported too. An error does not stop
  // the run; it only turns the exit status into 1.
  ticker.SetErrorHandler([&](const std::string& text) {
    std::printf("ticker error \"%s\" (%s)\n", text.c_str(), qPrintable(ticker.LastErrorDetail()));
    status = 1;
  });
  ticker.Init(&owner, kHostRect, address, kTags, 0xFFFFFF, 0x0000FF);
  ticker.Start();

  int frameNumber = 0;
  QString lastFrame;
  QString lastLine;
  QTimer watch;
  // Looks about three times per frame, because frames are noticed only by comparing the text with
  // that of the last look and a slower watch could skip some.
  watch.setInterval(kTickerFrameMs / 3);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TickerWindow* window = ticker.Window();
    // A missing window ends the run only when the ticker says it has ended; otherwise the next
    // look tries again.
    if (window == nullptr) {
      if (ticker.CurrentState() == StatusBarTicker::State::kEnded) app.quit();
      return;
    }
    if (window->Line() != lastLine) {
      lastLine = window->Line();
      std::printf("line after %lld rebuilds: %s\n", static_cast<long long>(window->TickCounter()),
                  qPrintable(lastLine));
    }
    // Equal frames in a row count once. A hidden window's frame is not remembered, so it is still
    // printed if the window shows it later.
    if (window->Frame() == lastFrame || window->isHidden()) return;
    lastFrame = window->Frame();
    std::printf("frame %03d: [%s]\n", frameNumber, qPrintable(lastFrame));
    if (!out.isEmpty()) {
      // Four pixels are added on each side of the host rectangle, so the 71 x 14 bar is saved as
      // an area of 79 x 22 with some of the window around it.
      const QImage bar = owner.grab(kHostRect.adjusted(-4, -4, 4, 4)).toImage();
      // The number is padded to three digits, so frame 7 becomes frame-007.png and the files sort
      // in the order they were drawn up to 999.
      bar.save(
          QStringLiteral("%1/frame-%2.png").arg(out).arg(frameNumber, 3, 10, QLatin1Char('0')));
    }
    ++frameNumber;
  });
  watch.start();
  // This is the upper limit of the run; the watch above quits earlier if the ticker ends first.
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  app.exec();

  if (!out.isEmpty()) owner.grab().save(out + "/window.png");
  std::printf(
      "ended: %s, %d frames\n",
      ticker.CurrentState() == StatusBarTicker::State::kEnded ? "ticker gone" : "still running",
      frameNumber);
  return status;
}

}  // namespace
}  // namespace kestrel

int main(int argc, char** argv) {
  return kestrel::Run(argc, argv);
}
