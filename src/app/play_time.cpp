/*
 * Turns the play-time setting into an order for the time-limit timer, with the setting as index
 * into a table of hours.
 */
#include "app/play_time.h"

#include <array>

#include "settings/settings.h"

namespace kestrel {
namespace {

constexpr std::uint32_t kHourMs = 3600000;
constexpr std::array<std::uint32_t, 6> kLimitHours = {1, 2, 4, 8, 16, 24};

}  // namespace

PlayTimeLimit PlayTimeLimitOf(std::int32_t playTime) {
  using Action = PlayTimeLimit::Action;
  if (playTime >= 0 && playTime < static_cast<std::int32_t>(kLimitHours.size())) {
    // Setting 3 gives 8 * 3600000 = 28800000 ms.
    return {Action::kSet, kLimitHours[static_cast<std::size_t>(playTime)] * kHourMs};
  }
  if (playTime == kNoPlayTimeLimit) return {Action::kKill, 0};
  return {Action::kLeave, 0};
}

}  // namespace kestrel
