/*
 * Formats program events as text lines and writes them to one stream, either lent by the caller or
 * the log's own file. The event methods build a field text and hand it to Line, which puts the
 * elapsed time in front and flushes. With no stream set, Line drops what it is given, though the
 * field text has been built by then. Titles, status texts and error texts pass through QuoteForLog
 * first, so a line break inside them cannot split a log line.
 */
#include "app/event_log.h"

#include <cstdio>
#include <ostream>

namespace kestrel {
namespace {

std::string Hex(WindowId window) {
  // Room for "0x", the 16 digits of a 64-bit value and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
  return text;
}

std::string PointText(Point p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

}  // namespace

std::string QuoteForLog(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the < 0x20 test
    // below without this cast.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          // Four characters and the terminator: byte 0x1B becomes \x1B.
          char escape[5];
          std::snprintf(escape, sizeof escape, "\\x%02X", byte);
          quoted += escape;
        } else {
          quoted += c;  // UTF-8 passes through
        }
    }
  }
  quoted += '"';
  return quoted;
}

EventLog::EventLog(Clock& clock) : clock_(clock), startTick_(clock.TickCount()) {}

void EventLog::WriteTo(std::ostream* out) {
  if (file_.is_open() && out != &file_) file_.close();
  out_ = out;
}

bool EventLog::Open(const std::filesystem::path& path) {
  // Closes a file left from an earlier call, since opening a file stream that is already open
  // fails. It also leaves the log off if the open below does not succeed.
  WriteTo(nullptr);
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) return false;
  out_ = &file_;
  return true;
}

void EventLog::Line(std::string_view event, std::string_view fields) {
  if (!out_) return;
  // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFF00 and a tick
  // of 0x100 give 512 ms.
  const std::uint32_t ms = clock_.TickCount() - startTick_;
  *out_ << ms << ' ' << event;
  if (!fields.empty()) *out_ << ' ' << fields;
  *out_ << '\n';
  out_->flush();
}

void EventLog::Status(std::string_view text) {
  Line("status", QuoteForLog(text));
}

void EventLog::Window(WindowId window, std::string_view title) {
  Line("window", Hex(window) + " " + QuoteForLog(title));
}

void EventLog::NoWindow() {
  Line("window", "none");
}

void EventLog::DisplayLost() {
  Line("display", "lost");
}

void EventLog::Located(std::int32_t mode, Point origin) {
  Line("located", "mode=" + std::to_string(mode) + " origin=" + PointText(origin));
}

void EventLog::State(const StateString& state, std::int32_t bet, std::int32_t coins) {
  Line("state", state + " bet=" + std::to_string(bet) + " coins=" + std::to_string(coins));
}

void EventLog::Hint(std::int32_t index, Point screen) {
  Line("hint", std::to_string(index) + " " + PointText(screen));
}

void EventLog::Click(Point screen) {
  Line("click", PointText(screen));
}

void EventLog::ClickSkipped(Point screen, WindowId coveredBy) {
  Line("click-skipped", PointText(screen) + " covered-by=" + Hex(coveredBy));
}

void EventLog::Counters(std::int32_t spins, std::int32_t coins) {
  Line("counters", "spins=" + std::to_string(spins) + " coins=" + std::to_string(coins));
}

void EventLog::AutoPlayOn() {
  Line("autoplay", "on");
}

void EventLog::AutoPlayOff(StopReason reason) {
  Line("autoplay", "off reason=" + std::string(StopReasonName(reason)));
}

void EventLog::ZoomReset(WindowId window) {
  Line("zoom-reset", Hex(window));
}

void EventLog::TickerError(std::string_view text) {
  Line("ticker", "error " + QuoteForLog(text));
}

void EventLog::SettingsUnusable(std::string_view why) {
  Line("settings", "unusable " + QuoteForLog(why));
}

}  // namespace kestrel
