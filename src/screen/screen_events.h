#pragma once

#include "platform/desktop.h"
#include "platform/geometry.h"
#include "platform/window_id.h"
#include "screen/screen_mode.h"

namespace kestrel {

// What the game screen tells the program about its own doings, as they
// happen. Every call is made on the UI thread from inside a GameScreen call;
// the default bodies ignore it.
class ScreenEvents {
 public:
  virtual ~ScreenEvents() = default;

  // A game window was chosen (another than before).
  virtual void GameWindowChosen(const WindowInfo& /*window*/) {}
  // The game window was lost: no window shows the game any more.
  virtual void GameWindowLost() {}
  // The game was found, moved, or shows another screen; `origin` is
  // window-relative.
  virtual void GameLocated(ScreenMode /*mode*/, Point /*origin*/) {}
  // Ctrl+0 was sent to the game window to put its zoom back to 100 %.
  virtual void ZoomReset(WindowId /*window*/) {}
  // A click is being sent at this screen point.
  virtual void ClickSent(Point /*screen*/) {}
  // A click at this screen point was not sent, because window `over` (which
  // may be Kestrel's own) lies over the game there.
  virtual void ClickCovered(Point /*screen*/, WindowId /*over*/) {}
};

}  // namespace kestrel
