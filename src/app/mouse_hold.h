#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace kestrel {

// Holding the primary button this long without moving stops auto-play.
inline constexpr std::uint32_t kMouseHoldStopMs = 3000;
// A move of more than this many pixels while holding restarts the wait.
inline constexpr double kMouseHoldSlackPx = 15.0;

// What the auto-play ticks remember of the user's mouse.
struct MouseHoldWatch {
  bool started = false;            // the first tick has been seen
  Point lastPosition{0, 0};        // cursor at the last move of more than 15 px while held
  std::uint32_t lastMoveTick = 0;  // that move's time, or the last tick with the button up
};

// One auto-play tick's look at the mouse at tick `now`: `held` is whether
// the primary button is down, `cursor` where the cursor is (asked only while
// held during auto-play). True when the button has been held for 3000 ms or
// more without a move of more than 15 px: auto-play is to stop, unless the
// cursor is over the AutoPlay button.
bool MouseHeldStill(MouseHoldWatch& watch, bool held, bool autoPlay, std::optional<Point> cursor,
                    std::uint32_t now);

}  // namespace kestrel
