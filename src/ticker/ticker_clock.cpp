#include "ticker/ticker_clock.h"

namespace kestrel {

std::time_t SystemTickerClock::Now() {
  return std::time(nullptr);
}

std::optional<std::time_t> SystemTickerClock::ToTime(const std::tm& record) {
  std::tm local = record;
  // mktime ignores the weekday on input and writes it on success, so a
  // weekday left out of range tells a failure from the valid time -1.
  local.tm_wday = -1;
  const std::time_t converted = std::mktime(&local);
  if (converted == static_cast<std::time_t>(-1) && local.tm_wday == -1) return std::nullopt;
  return converted;
}

}  // namespace kestrel
