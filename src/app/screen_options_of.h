#pragma once

#include "screen/screen_options.h"
#include "settings/settings.h"

namespace kestrel {

// The preferences reading and playing depend on, as the settings hold them now.
inline ScreenOptions ScreenOptionsOf(const Settings& settings) {
  return {.playSpeed = settings.playSpeed,
          .alwaysPlayAgain = settings.alwaysPlayAgain,
          .refillBucket = settings.refillBucket,
          .lowerStakes = settings.lowerStakes,
          .creatureChoice = settings.creatureChoice,
          .betChoice = settings.betChoice};
}

}  // namespace kestrel
