/*
 * Joins the texts of the entries that may show now, reading the clock once so that each entry is
 * judged against the same moment.
 */
#include "ticker/ticker_text.h"

#include <algorithm>

namespace kestrel {

std::string BuildText(const std::vector<TickerEntry>& entries, const std::vector<std::string>& tags,
                      std::int64_t tickCounter, TickerClock& clock) {
  const std::time_t now = clock.Now();
  std::string result;
  for (const TickerEntry& entry : entries) {
    const std::optional<std::time_t> start = clock.ToTime(entry.start);
    const std::optional<std::time_t> end = clock.ToTime(entry.end);
    const bool tagged = std::find(tags.begin(), tags.end(), entry.tag) != tags.end();
    const bool due =
        start && end && std::difftime(now, *start) >= 0 && std::difftime(*end, now) >= 0;
    // A duration of 3 passes at ticks 0, 1 and 2.
    if (!tagged || !due || tickCounter >= entry.duration) continue;
    // Testing the result avoids a leading separator after skipped entries.
    if (!result.empty()) result += kTickerSeparator;
    result += entry.text;
  }
  return result;
}

}  // namespace kestrel
