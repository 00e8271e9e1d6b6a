#pragma once

#include <cstdint>

namespace kestrel {

// What the play-time setting asks of the time-limit timer.
struct PlayTimeLimit {
  enum class Action { kSet, kKill, kLeave };
  Action action = Action::kLeave;
  std::uint32_t ms = 0;  // for kSet
  friend bool operator==(const PlayTimeLimit&, const PlayTimeLimit&) = default;
};

// `playTime` 0..5: a limit of 1, 2, 4, 8, 16 or 24 hours; 6: no limit (the
// timer is killed); any other value leaves the timer as it is.
PlayTimeLimit PlayTimeLimitOf(std::int32_t playTime);

}  // namespace kestrel
