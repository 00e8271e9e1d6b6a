#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ticker/ticker_clock.h"
#include "ticker/ticker_file.h"

namespace kestrel {

// Between two entries' texts, and between the end and the start of a line
// that wraps while it scrolls.
inline constexpr char kTickerSeparator[] = " ... ";

// The ticker line at the given tick: the texts, in file order and joined by
// kTickerSeparator, of the entries whose tag is one of tags (exactly, case
// included), whose start and end both enclose the present time (bounds
// included) and whose duration is above tickCounter. An entry whose dates
// cannot be converted never takes part. Empty when none does.
std::string BuildText(const std::vector<TickerEntry>& entries, const std::vector<std::string>& tags,
                      std::int64_t tickCounter, TickerClock& clock);

}  // namespace kestrel
