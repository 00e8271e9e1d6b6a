/*
 * Paints the game's own frame for one table state and lists the state-driven texts on it.
 * RenderGameFrame wraps a fresh bitmap, the state and the text list in one Canvas, which every
 * drawing call shares; the scene for the screen mode goes first, then the common parts over it.
 * WriteField records a text as a TextArea and paints it through TextOf and FieldText, so the list
 * and the picture draw on the same values.
 */
#include "practice/game_frame.h"

#include <algorithm>

#include "practice/canvas.h"
#include "practice/layout.h"
#include "practice/screens.h"

namespace kestrel::practice {
namespace {

// The rank screen's points: what the rank reached took, and what the next
// one takes.
constexpr std::int64_t kPointsPerRank = 1750;
// Rank 7 shows 7 * 1750 + 450 = 12700 points against a goal of 8 * 2000 = 16000; with these
// constants the points stay below the goal at every rank from 0 up.
constexpr std::int64_t kPointsBase = 450;
constexpr std::int64_t kGoalPerRank = 2000;

}  // namespace

std::string FieldText(const TableState& state, TextField field) {
  // Widened to 64 bits here, so the rank + 1 and the products below cannot overflow even for the
  // largest rank.
  const std::int64_t rank = std::max(0, state.rank);
  switch (field) {
    case TextField::kCoins:
      return std::to_string(std::max<std::int64_t>(0, state.coins));
    case TextField::kBet:
      return std::to_string(std::max(0, state.bet));
    case TextField::kWin:
      return std::to_string(std::max(0, state.win));
    // Takes the raw rank, so -1 prints "-1" here while kRank prints "0".
    case TextField::kBadgeRank:
      return std::to_string(state.rank);
    case TextField::kRank:
      return std::to_string(rank);
    case TextField::kNextRank:
      return std::to_string(rank + 1);
    case TextField::kPoints:
      return std::to_string(rank * kPointsPerRank + kPointsBase);
    case TextField::kGoal:
      return std::to_string((rank + 1) * kGoalPerRank);
  }
  // Reached only by a value that is no enumerator; TextOf then yields the prefix alone.
  return {};
}

std::string TextOf(const TableState& state, const TextArea& area) {
  return area.prefix + FieldText(state, area.field);
}

namespace screens {

// `box` comes in bitmap coordinates and is stored relative to the frame's corner: with the frame's
// left at 100, a box left of 130 is kept as 30.
void WriteField(Canvas& c, const Rect& box, std::int32_t top, GlyphSet set, TextField field,
                std::string_view prefix, bool fillPaper) {
  const TextArea area{field,
                      std::string(prefix),
                      {box.left - c.frame.left, box.top - c.frame.top, box.right - c.frame.left,
                       box.bottom - c.frame.top},
                      top,
                      set,
                      fillPaper};
  // Recorded before the writeTexts test, so the list is the same whether or not the digits are
  // painted.
  if (c.texts != nullptr) c.texts->push_back(area);
  if (c.writeTexts) {
    WriteText(c.b, box, top, set, TextOf(c.state, area), fillPaper);
  } else if (fillPaper) {
    // The same paper fill WriteText would start with, so the two renderings differ only in the
    // glyphs.
    canvas::Fill(c.b, box, ReadingOf(set).paperColour);
  }
}

}  // namespace screens

GameFrame RenderGameFrame(const TableState& state, const GameFrameOptions& options) {
  if (state.screenMode < kFirstScreenMode || state.screenMode > kLastScreenMode) return {};
  GameFrame out;
  out.picture = Bitmap::Make(kFrameWidth, kFrameHeight, 24);
  screens::Canvas c{out.picture,          state,
                    OriginInFrame(state), {0, 0, kFrameWidth - 1, kFrameHeight - 1},
                    &out.texts,           options.writeTexts};

  // The area under the header first: some scenes spill over its edges, and
  // the strip, header, bottom bar and border are drawn over them.
  bool strip = true, bar = true, header = true;
  // Scenes that switch the strip off leave message and lamp unset, since only DrawStrip uses them.
  // The big win screen shows the strip but keeps lamp at 0.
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
  // Drawn for every mode, and last, so nothing covers it; on the loading screen it is the only
  // shared part.
  screens::DrawFrameBorder(c);
  return out;
}

}  // namespace kestrel::practice
