#include "practice/render.h"

#include "practice/canvas.h"
#include "practice/game_frame.h"
#include "practice/layout.h"
#include "practice/screens.h"

namespace kestrel::practice {

Bitmap RenderScreen(const TableState& state) {
  if (state.windowWidth <= 0 || state.windowHeight <= 0 || state.screenMode < kFirstScreenMode ||
      state.screenMode > kLastScreenMode) {
    return {};
  }
  Bitmap window = Bitmap::Make(state.windowWidth, state.windowHeight, 24);
  const Rect frame = FrameOf(state);
  screens::Canvas page{window, state, OriginOf(state), frame, nullptr, false};
  screens::DrawPage(page);
  // The game is painted on a frame-sized picture of its own, which keeps
  // every scene inside the frame, and pasted into the page.
  canvas::Paste(window, RenderGameFrame(state).picture, {frame.left, frame.top});
  return window;
}

}  // namespace kestrel::practice
