#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ticker/qt/ticker_download.h"
#include "ticker/qt/ticker_window.h"
#include "ticker/ticker_clock.h"
#include "ticker/ticker_file.h"

namespace kestrel {

// The texts of the ways the ticker can end early; the last error holds one.
inline constexpr char kTickerDownloadFailed[] = "Failed to download ticker file";
inline constexpr char kTickerFileEmpty[] = "Ticker file is empty";
inline constexpr char kTickerNoOwner[] = "Wrong resource ID or window handle";
inline constexpr char kTickerNoHostSize[] = "Failed to get size of the status bar";

// The news ticker of the main window's bottom bar. Start downloads the news
// file once (asynchronously, into memory), keeps the entries that are due and
// tagged for this program, and shows their texts in a TickerWindow over the
// host rectangle until none is left. Every failure ends it quietly: the last
// error takes its text and the error handler is called with it; the owner
// keeps working without a ticker.
//
//   ticker.Init(this, hostRect, TickerAddress(), tags, 0xFFFFFF, 0x0000FF);
//   ticker.SetErrorHandler([&](const std::string& text) { log ... });
//   ticker.Start();
class StatusBarTicker {
 public:
  enum class State { kIdle, kDownloading, kRunning, kEnded };

  struct Options {
    TickerDownloadOptions download;  // tests shorten the timeout or allow plain http
    TickerClock* clock = nullptr;    // nullptr: the system's; must outlive the ticker
  };

  StatusBarTicker();
  explicit StatusBarTicker(Options options);
  virtual ~StatusBarTicker();
  StatusBarTicker(const StatusBarTicker&) = delete;
  StatusBarTicker& operator=(const StatusBarTicker&) = delete;

  // Stores where the window goes (hostRect in owner's coordinates), the
  // address of the news file, the tags of the entries to show and the two
  // colours as Windows colour values (0x00BBGGRR); empties the last error.
  void Init(QWidget* owner, const QRect& hostRect, const std::string& address,
            std::vector<std::string> tags, std::uint32_t textColour,
            std::uint32_t backgroundColour);

  // Called once with the last error's text when the ticker ends by a failure.
  void SetErrorHandler(std::function<void(const std::string& text)> handler);

  // Starts the download; returns at once. The window appears when the file
  // has arrived and parsed. Only the first call after Init does anything.
  void Start();

  State CurrentState() const;
  const std::string& LastError() const { return lastError; }
  // Why the download failed, for people (the last error stays the short text).
  const QString& LastErrorDetail() const { return lastErrorDetail; }
  // The ticker window while it exists: null before the file has arrived,
  // after a failure, and once no entry is left to show.
  TickerWindow* Window() const { return window; }

 private:
  void OnDownloaded(DownloadResult result);
  void Fail(const char* text, QString detail = {});

  Options options;
  std::unique_ptr<TickerClock> systemClock;
  TickerClock* clock;
  QPointer<QWidget> owner;
  QRect hostRect;
  std::string address;
  std::vector<std::string> tags;
  QColor textColour;
  QColor backgroundColour;
  std::function<void(const std::string&)> errorHandler;
  std::unique_ptr<TickerDownload> download;
  std::vector<TickerEntry> entries;
  QPointer<TickerWindow> window;
  State state = State::kIdle;
  std::string lastError;
  QString lastErrorDetail;
};

}  // namespace kestrel
