#include "practice/page_buttons.h"

#include "practice/layout.h"

namespace kestrel::practice {
namespace {

// A creature stands over its place and is larger than it.
constexpr std::int32_t kCreatureMarginPx = 24;

Point OriginOn(std::int32_t mode) {
  return OriginInFrame(DefaultTableState(mode));
}

}  // namespace

std::vector<std::pair<std::string, Rect>> PageButtons() {
  const Point play = OriginOn(kPlayScreen);
  const Point refill = OriginOn(kRefillScreen);
  return {
      {"play", At(At(OriginOn(kWelcomeScreen), kWelcomePlayOffset), kWelcomePlayBody)},
      {"bucket", At(play, kBucketOffset)},
      {"outOfCoins", At(play, kOutOfCoinsOffset)},
      {"minus", At(play, kMinusOffset)},
      {"plus", At(play, kPlusOffset)},
      {"spin", At(play, kSpinOffset)},
      {"claim", At(At(refill, kClaimOffset), kClaimBody)},
      {"continue", At(At(refill, kContinueOffset), kContinueBody)},
      {"playAgain", At(OriginOn(kPlayAgainScreen), kPlayAgainBodyOffset)},
      // COLLECT takes clicks over the whole rectangle the reader knows it by,
      // a little larger than the button drawn.
      {"collect", At(OriginOn(kTreasureScreen), kButton0Offset)},
      {"great", At(OriginOn(kRankScreen), kRankButtonBody)},
  };
}

std::vector<Rect> PageChoices() {
  const Point origin = OriginOn(kChooseOneScreen);
  std::vector<Rect> choices;
  for (const Rect& place : kChoiceOffsets) {
    const Rect r = At(origin, place);
    choices.push_back({r.left - kCreatureMarginPx, r.top - kCreatureMarginPx,
                       r.right + kCreatureMarginPx, r.bottom + kCreatureMarginPx});
  }
  return choices;
}

}  // namespace kestrel::practice
