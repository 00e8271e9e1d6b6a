#include "practice/render.h"

#include "practice/canvas.h"
#include "practice/layout.h"
#include "practice/screens.h"

namespace kestrel::practice {

Bitmap RenderScreen(const TableState& state) {
  if (state.windowWidth <= 0 || state.windowHeight <= 0 || state.screenMode < kFirstScreenMode ||
      state.screenMode > kLastScreenMode) {
    return {};
  }
  Bitmap window = Bitmap::Make(state.windowWidth, state.windowHeight, 24);
  const Point origin = OriginOf(state);
  const Rect frame = FrameOf(state);
  screens::Canvas page{window, state, origin, frame};
  screens::DrawPage(page);

  // The game is painted on a frame-sized picture of its own, which keeps
  // every scene inside the frame, and pasted into the page.
  Bitmap game = Bitmap::Make(kFrameWidth, kFrameHeight, 24);
  screens::Canvas c{game,
                    state,
                    {origin.x - frame.left, origin.y - frame.top},
                    {0, 0, kFrameWidth - 1, kFrameHeight - 1}};

  // The area under the header first: some scenes spill over its edges, and
  // the strip, header, bottom bar and border are drawn over them.
  bool strip = true, bar = true, header = true;
  const char* message = "";
  std::int32_t lamp = 0;
  switch (state.screenMode) {
    case kWelcomeScreen:
      screens::DrawWelcome(c);
      strip = bar = false;
      break;
    case kChooseOneScreen:
      screens::DrawChooseOne(c);
      message = "CHOOSE YOUR PLUMKIN!";
      lamp = kChooseOneScreen;
      break;
    case kRefillScreen:
      screens::DrawRefill(c);
      message = "FREE COINS!";
      lamp = kRefillScreen;
      break;
    case kSpinningScreen:
      screens::DrawSpinningReels(c);
      message = "GOOD LUCK!";
      lamp = kSpinningScreen;
      break;
    case kLoadingScreen:
      screens::DrawLoading(c);
      strip = bar = header = false;
      break;
    case kBigWinScreen:
      screens::DrawBigWin(c);
      message = "WINNER!";
      break;
    case kPickScreen:
      screens::DrawPickField(c);
      screens::DrawPickMarkers(c);
      message = "PICK A PUMPKIN!";
      lamp = kPickScreen;
      break;
    case kPlayScreen:
      screens::DrawReels(c);
      if (state.outOfCoins) screens::DrawOutOfCoinsSign(c);
      screens::DrawPickMarkers(c);
      message = state.picks >= 3 ? "BONUS! PICK A PRIZE!" : "GOOD LUCK!";
      lamp = kPlayScreen;
      break;
    case kPlayAgainScreen:
      screens::DrawPlayAgain(c);
      strip = bar = false;
      break;
    case kTreasureScreen:
      screens::DrawTreasure(c);
      strip = bar = false;
      break;
    case kRankScreen:
      screens::DrawRank(c);
      strip = bar = false;
      break;
    default:
      break;
  }
  if (strip) screens::DrawStrip(c, lamp, message);
  if (bar) screens::DrawBottomBar(c);
  if (header) screens::DrawHeader(c);
  screens::DrawFrameBorder(c);
  canvas::Paste(window, game, {frame.left, frame.top});
  return window;
}

}  // namespace kestrel::practice
