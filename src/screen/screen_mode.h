#pragma once

#include <cstdint>

namespace kestrel {

// The game's screens, numbered as the locator recognises them. The practice
// table draws the same screens under the same numbers.
enum ScreenMode : std::int32_t {
  kNoScreen = 0,
  kWelcomeScreen = 1,    // "Welcome back" with the PLAY button
  kChooseOneScreen = 2,  // choose one of four plumkins
  kRefillScreen = 3,     // free coins: CLAIM and CONTINUE
  kSpinningScreen = 4,   // reels in motion
  kLoadingScreen = 5,    // loading spinner
  kBigWinScreen = 6,     // big-win celebration
  kPickScreen = 7,       // bonus round: pick a pumpkin
  kPlayScreen = 8,       // the slot machine, waiting for SPIN
  kPlayAgainScreen = 9,  // round over: PLAY AGAIN
  kTreasureScreen = 10,  // treasure found: COLLECT
  kRankScreen = 11,      // rank up: GREAT!
};
inline constexpr std::int32_t kFirstScreenMode = kWelcomeScreen;
inline constexpr std::int32_t kLastScreenMode = kRankScreen;

}  // namespace kestrel
