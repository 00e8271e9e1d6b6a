#pragma once

#include <string_view>

namespace kestrel {

// Why auto-play (or a Play Hint) was switched off.
enum class StopReason {
  kButton,           // the user pressed STOP
  kPlayHintDone,     // the Play Hint's one move was played
  kPlayHintTimeout,  // no move appeared within 3 s of the Play Hint press
  kMouseHeld,        // the user held the mouse button still for 3 s
  kWindowGone,       // the game window disappeared
  kTimeLimit,        // the play time ran out and the game reached a start point
  kPlayAgainOff,     // "always play again" is off and the game reached a start point
  kDisplayLost,      // the connection to the display is gone for good
};

// The reason as the event log spells it: "button", "play-hint-done", ...
std::string_view StopReasonName(StopReason reason);

}  // namespace kestrel
