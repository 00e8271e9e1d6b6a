#pragma once

#include <string>

#include "engine/play_types.h"
#include "platform/geometry.h"

namespace kestrel {

// The text slots of the main window that the controller writes.
inline constexpr int kStatusSlot = 0;  // bottom bar, left: the status line
inline constexpr int kClockSlot = 1;   // bottom bar, right: the running-time clock
inline constexpr int kSpinsSlot = 2;   // stats panel: "Spins: n"
inline constexpr int kCoinsSlot = 4;   // stats panel: "Coins: n"

// What the play controller needs of the main window. The window implements
// it; everything is called on the UI thread.
class PlayView {
 public:
  virtual ~PlayView() = default;

  // Sets text slot `slot` and repaints it.
  virtual void SetText(int slot, const std::string& text) = 0;
  // The board display keeps a copy of the state and repaints.
  virtual void ShowState(const StateString& state) = 0;
  // The board display places its hint marker from the first entry (none
  // for an empty list) and repaints.
  virtual void ShowMove(const MoveList& moves) = 0;
  // On: AutoPlay shows STOP, Show Hint and Play Hint are disabled. Off:
  // AutoPlay shows AUTOPLAY, Play Hint is enabled, and Show Hint is enabled
  // while the display is shown.
  virtual void SetAutoPlayLook(bool on) = 0;
  // Enables or disables the Show Hint button.
  virtual void EnableShowHint(bool enabled) = 0;
  // Whether the screen point lies over the AutoPlay button.
  virtual bool IsOverAutoPlayButton(Point screen) = 0;
};

}  // namespace kestrel
