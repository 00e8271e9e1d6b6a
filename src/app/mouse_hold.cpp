/*
 * Times how long a held button has stayed still, keeping its state in the caller's watch between
 * ticks.
 */
#include "app/mouse_hold.h"

#include <cmath>

namespace kestrel {

bool MouseHeldStill(MouseHoldWatch& watch, bool held, bool autoPlay, std::optional<Point> cursor,
                    std::uint32_t now) {
  if (!watch.started) {
    watch.started = true;
    watch.lastMoveTick = now;
  }
  if (!held || !autoPlay) {
    watch.lastMoveTick = now;
    return false;
  }
  if (cursor) {
    // Measured from the last restart point, not the last tick, so slow drift adds up: at 5 px a
    // tick, the fourth tick reaches 20 px and restarts the wait.
    const double dx = static_cast<double>(cursor->x) - watch.lastPosition.x;
    const double dy = static_cast<double>(cursor->y) - watch.lastPosition.y;
    if (std::hypot(dx, dy) > kMouseHoldSlackPx) {
      watch.lastPosition = *cursor;
      watch.lastMoveTick = now;
    }
  }
  return now - watch.lastMoveTick >= kMouseHoldStopMs;
}

}  // namespace kestrel
