/*
 * Runs a news ticker from download to display. Init stores the inputs, Start fetches the file in
 * the background, and OnDownloaded parses it and opens the window, which calls back for its text
 * on each rebuild. The state moves from idle through downloading to running or, by way of Fail, to
 * ended, and never goes back.
 */
#include "ticker/qt/status_bar_ticker.h"

#include <utility>

#include "ticker/colour_value.h"
#include "ticker/ticker_text.h"

namespace kestrel {
namespace {

QColor ToQColor(std::uint32_t colourValue) {
  const Rgb rgb = RgbOfColourValue(colourValue);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

StatusBarTicker::StatusBarTicker() : StatusBarTicker(Options{}) {}

// The order of the members matters: options is declared first, then systemClock, then clock, and
// the later ones read the earlier. A clock is created only when the caller gave none.
StatusBarTicker::StatusBarTicker(Options tickerOptions)
    : options(std::move(tickerOptions)),
      systemClock(options.clock == nullptr ? std::make_unique<SystemTickerClock>() : nullptr),
      clock(options.clock == nullptr ? systemClock.get() : options.clock) {}

StatusBarTicker::~StatusBarTicker() {
  // Ends a transfer still under way, whose callback also points to this object.
  download.reset();
  // The window's line source points back here.
  delete window.data();
}

void StatusBarTicker::Init(QWidget* ownerWindow, const QRect& host, const std::string& fileAddress,
                           std::vector<std::string> entryTags, std::uint32_t text,
                           std::uint32_t background) {
  owner = ownerWindow;
  hostRect = host;
  address = fileAddress;
  tags = std::move(entryTags);
  textColour = ToQColor(text);
  backgroundColour = ToQColor(background);
  lastError.clear();
  lastErrorDetail.clear();
}

StatusBarTicker::State StatusBarTicker::CurrentState() const {
  // The window ends itself when no entry is left (or goes with its owner).
  if (state == State::kRunning && !window) return State::kEnded;
  return state;
}

void StatusBarTicker::SetErrorHandler(std::function<void(const std::string&)> handler) {
  errorHandler = std::move(handler);
}

void StatusBarTicker::Start() {
  if (state != State::kIdle) return;
  state = State::kDownloading;
  download = std::make_unique<TickerDownload>(options.download);
  download->Start(QUrl(QString::fromStdString(address), QUrl::StrictMode),
                  [this](DownloadResult result) { OnDownloaded(std::move(result)); });
}

void StatusBarTicker::OnDownloaded(DownloadResult result) {
  if (result.error != DownloadError::kNone) {
    Fail(kTickerDownloadFailed, result.detail);
    return;
  }
  entries = ParseTickerFile(
      std::string_view(result.bytes.constData(), static_cast<std::size_t>(result.bytes.size())));
  if (entries.empty()) {
    Fail(kTickerFileEmpty);
    return;
  }
  // The owner can be destroyed while the download runs; the QPointer is then null.
  if (!owner) {
    Fail(kTickerNoOwner);
    return;
  }
  if (!hostRect.isValid()) {
    Fail(kTickerNoHostSize);
    return;
  }
  state = State::kRunning;
  // The callback reads entries, tags and clock through this object at each call, so they must stay
  // valid while the window lives.
  window = new TickerWindow(
      owner, hostRect, textColour, backgroundColour,
      [this](std::int64_t tick) { return BuildText(entries, tags, tick, *clock); });
  window->Start();
}

void StatusBarTicker::Fail(const char* text, QString detail) {
  // State and texts are set before the handler runs, so it can query them.
  state = State::kEnded;
  lastError = text;
  lastErrorDetail = std::move(detail);
  if (errorHandler) errorHandler(lastError);
}

}  // namespace kestrel
