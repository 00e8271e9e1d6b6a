#include "practice/reference_cuts.h"

#include "practice/canvas.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "screen/reference_table.h"

namespace kestrel::practice {
namespace {

// A rectangle of `width` x `height` whose centre, as the template search
// reports it (left + width/2, top + height/2), is `centre`.
Rect Centred(Point centre, std::int32_t width, std::int32_t height) {
  const std::int32_t left = centre.x - width / 2, top = centre.y - height / 2;
  return {left, top, left + width - 1, top + height - 1};
}

TableState Screen(std::int32_t mode, std::int32_t frame) {
  TableState state = DefaultTableState(mode);
  state.frame = frame;
  return state;
}

// The screen's own reference image, centred at its origin.
ReferenceCut AtOrigin(std::int32_t mode, std::int32_t frame) {
  const TableState state = Screen(mode, frame);
  const OriginImage image = OriginImageOf(state);
  return {image.number, state, Centred(OriginOf(state), image.width, image.height)};
}

// A picture on a screen, `offset` relative to the origin.
ReferenceCut Beside(std::int32_t number, const TableState& state, const Rect& offset) {
  return {number, state, At(OriginOf(state), offset)};
}

// A picture centred `centreOffset` from the origin, at its reference size.
ReferenceCut Around(std::int32_t number, const TableState& state, Point centreOffset) {
  const ReferenceImage* image = FindReferenceImage(number);
  return {number, state, Centred(At(OriginOf(state), centreOffset), image->width, image->height)};
}

// Crops of the play screen's controls, relative to the origin: the top left
// of SPIN with the end of its gloss bar, the plus and minus signs, and the left edge of the
// OUT OF COINS sign.
constexpr Rect kSpinGlossCut{309, 405, 341, 411};
constexpr Rect kPlusCut{270, 416, 274, 421};
constexpr Rect kPlusLitCut{270, 416, 273, 420};
constexpr Rect kMinusCut{269, 434, 276, 439};
constexpr Rect kMinusLitCut{269, 434, 272, 439};
constexpr Rect kSignCut{303, 276, 318, 308};
constexpr Rect kSignLitCut{303, 276, 315, 309};

std::vector<ReferenceCut> MakeCuts() {
  std::vector<ReferenceCut> cuts;
  // The screens' own images, at their origins.
  for (std::int32_t mode : {kWelcomeScreen, kChooseOneScreen, kRefillScreen, kSpinningScreen,
                            kLoadingScreen, kBigWinScreen}) {
    cuts.push_back(AtOrigin(mode, 0));
  }
  for (std::int32_t mode : {kPickScreen, kPlayScreen, kTreasureScreen, kRankScreen}) {
    cuts.push_back(AtOrigin(mode, 0));
    cuts.push_back(AtOrigin(mode, 1));
  }
  for (std::int32_t frame : {0, 1, 2}) cuts.push_back(AtOrigin(kPlayAgainScreen, frame));

  // The buttons the reader looks for.
  cuts.push_back(Around(995, Screen(kWelcomeScreen, 0), kWelcomePlayOffset));
  cuts.push_back(Around(218, Screen(kRefillScreen, 0), kClaimOffset));
  cuts.push_back(Around(219, Screen(kRefillScreen, 1), kClaimOffset));
  cuts.push_back(Around(207, Screen(kRefillScreen, 0), kContinueOffset));
  cuts.push_back(Around(208, Screen(kRefillScreen, 1), kContinueOffset));
  cuts.push_back(Around(172, Screen(kTreasureScreen, 0), kCollectIconOffset));
  cuts.push_back(Around(175, Screen(kTreasureScreen, 1), kCollectIconOffset));
  cuts.push_back(Around(206, Screen(kTreasureScreen, 2), kCollectIconOffset));

  const TableState play = Screen(kPlayScreen, 0);
  const TableState playLit = Screen(kPlayScreen, 1);
  cuts.push_back(Beside(176, play, kSpinGlossCut));
  cuts.push_back(Beside(177, playLit, kSpinGlossCut));
  cuts.push_back(Beside(211, play, kPlusCut));
  cuts.push_back(Beside(212, playLit, kPlusLitCut));
  cuts.push_back(Beside(213, play, kMinusCut));
  cuts.push_back(Beside(214, playLit, kMinusLitCut));
  TableState broke = play, brokeLit = playLit;
  broke.outOfCoins = brokeLit.outOfCoins = true;
  cuts.push_back(Beside(215, broke, kSignCut));
  cuts.push_back(Beside(216, brokeLit, kSignLitCut));
  TableState bucket = play;
  bucket.bucket = true;
  cuts.push_back(Beside(224, bucket, kBucketOffset));
  const TableState pick = Screen(kPickScreen, 0);
  cuts.push_back(Around(222, pick, DefaultPickPlaces().front()));
  return cuts;
}

}  // namespace

const std::vector<ReferenceCut>& ReferenceCuts() {
  static const std::vector<ReferenceCut> cuts = MakeCuts();
  return cuts;
}

const ReferenceCut* FindReferenceCut(std::int32_t number) {
  for (const ReferenceCut& cut : ReferenceCuts()) {
    if (cut.number == number) return &cut;
  }
  return nullptr;
}

Bitmap CutReferenceImage(const ReferenceCut& cut) {
  return canvas::Crop(RenderScreen(cut.state), cut.rect);
}

}  // namespace kestrel::practice
