#pragma once

#include <cstdint>

namespace kestrel {

// The user's preferences that reading and playing the game depend on. The
// program keeps them in step with its settings (GameScreen::SetOptions).
struct ScreenOptions {
  std::int32_t playSpeed = 10;  // 1 fastest .. 10 slowest; the pause between moves, in 301 ms steps
  bool alwaysPlayAgain = true;  // auto-play presses PLAY AGAIN
  bool refillBucket = true;     // take the free-coin bucket and the refill screen
  bool lowerStakes = true;      // watch for the out-of-coins sign
  std::int32_t creatureChoice = 0;  // 0 random, 1..4 the choose-one screen's place 0..3
  std::int32_t betChoice = 0;       // 0 current bet, 1..11 a fixed stake, 12 random

  friend bool operator==(const ScreenOptions&, const ScreenOptions&) = default;
};

}  // namespace kestrel
