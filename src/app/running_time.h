#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

// Elapsed whole seconds as a time of day, "%H:%M:%S": the hours wrap at 24,
// so 25 h 3 min read "01:03:00"; a negative span (the calendar clock was set
// back) counts back from midnight.
std::string FormatRunningTime(std::int64_t elapsedSeconds);

}  // namespace kestrel
