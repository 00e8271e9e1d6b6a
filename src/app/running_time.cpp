/*
 * Formats elapsed seconds as a clock time by reducing them to one day.
 */
#include "app/running_time.h"

#include <cstdio>

namespace kestrel {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

std::string FormatRunningTime(std::int64_t elapsedSeconds) {
  // The remainder keeps the sign, so a day is added and reduced again: -1 becomes 86399, shown as
  // 23:59:59.
  const std::int64_t ofDay = (elapsedSeconds % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(ofDay / 3600),
                static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
  return text;
}

}  // namespace kestrel
