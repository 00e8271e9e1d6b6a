/*
 * Gives each stop reason its fixed log text; the returned views point at string literals, so they
 * stay valid for the whole run.
 */
#include "app/stop_reason.h"

namespace kestrel {

std::string_view StopReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::kButton:
      return "button";
    case StopReason::kPlayHintDone:
      return "play-hint-done";
    case StopReason::kPlayHintTimeout:
      return "play-hint-timeout";
    case StopReason::kMouseHeld:
      return "mouse-held";
    case StopReason::kWindowGone:
      return "window-gone";
    case StopReason::kTimeLimit:
      return "time-limit";
    case StopReason::kPlayAgainOff:
      return "play-again-off";
    case StopReason::kDisplayLost:
      return "display-lost";
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum.
  return "unknown";
}

}  // namespace kestrel
