#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/stop_reason.h"
#include "engine/play_types.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/window_id.h"

namespace kestrel {

// `text` in double quotes, with backslash, double quote and control
// characters escaped (\\, \", \n, \r, \t, \xHH), so that a log line stays one
// line and its quoted fields can be read back.
std::string QuoteForLog(std::string_view text);

// The user's and the tests' record of what Kestrel did: one line per event,
// "<milliseconds since start> <event> <fields>", each line flushed as it is
// written. Off until given a stream or a file. UI thread only.
class EventLog {
 public:
  // Milliseconds are counted from now, on `clock`.
  explicit EventLog(Clock& clock);

  // Writes to `out` from now on; nullptr turns the log off. The stream must
  // outlive its use.
  void WriteTo(std::ostream* out);
  // Writes to a new file at `path` (replacing one that is there). False,
  // with the log off, when the file cannot be made.
  bool Open(const std::filesystem::path& path);
  bool Enabled() const { return out_ != nullptr; }

  void Status(std::string_view text);
  void Window(WindowId window, std::string_view title);
  void NoWindow();
  // The connection to the X display is gone for good.
  void DisplayLost();
  void Located(std::int32_t mode, Point origin);
  void State(const StateString& state, std::int32_t bet, std::int32_t coins);
  void Hint(std::int32_t index, Point screen);
  void Click(Point screen);
  void ClickSkipped(Point screen, WindowId coveredBy);
  void Counters(std::int32_t spins, std::int32_t coins);
  void AutoPlayOn();
  void AutoPlayOff(StopReason reason);
  void ZoomReset(WindowId window);
  // The news ticker ended with this failure.
  void TickerError(std::string_view text);
  // The settings file is there but could not be used; Kestrel runs on the
  // defaults and leaves the file alone.
  void SettingsUnusable(std::string_view why);

 private:
  void Line(std::string_view event, std::string_view fields);

  Clock& clock_;
  std::uint32_t startTick_;
  std::ostream* out_ = nullptr;
  std::ofstream file_;
};

}  // namespace kestrel
