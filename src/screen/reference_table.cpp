/*
 * One constant array holds the image groups, and the functions hand out pointers, references and
 * spans into it, so callers own nothing and results stay valid for the whole run. Row order
 * carries meaning: the mode-table screens come first, then the play-again edges, the button rows
 * and the pick marker. Lookups by screen, button or image number walk the rows from the top and
 * return the first match, while the mode table, the edges and the marker are reached by fixed
 * position.
 */
#include "screen/reference_table.h"

namespace kestrel {
namespace {

// With 25, a reference channel of 100 accepts image values from 75 to 125.
constexpr std::int32_t kUsualTolerance = 25;

// Screens, by the image at their origin.
constexpr ReferenceImage kWelcome[] = {{994, 23, 23}};
constexpr ReferenceImage kChooseOne[] = {{223, 15, 15}};
constexpr ReferenceImage kRefill[] = {{217, 15, 15}};
constexpr ReferenceImage kSpinning[] = {{209, 15, 15}};
constexpr ReferenceImage kLoading[] = {{184, 15, 15}};
constexpr ReferenceImage kBigWin[] = {{182, 13, 13}};
constexpr ReferenceImage kPlay[] = {{157, 15, 15}, {220, 15, 15}};
constexpr ReferenceImage kPick[] = {{210, 15, 15}, {221, 15, 15}};
constexpr ReferenceImage kTreasure[] = {{171, 19, 19}, {205, 19, 19}};
// The rank screen's GREAT button is both its origin and button 14.
constexpr ReferenceImage kRankButton[] = {{173, 12, 27}, {174, 12, 27}};
// Narrow crops of the left edge of PLAY AGAIN.
constexpr ReferenceImage kPlayAgainEdge[] = {{998, 7, 23}, {997, 6, 25}, {996, 7, 25}};

// Buttons the reader looks for.
constexpr ReferenceImage kCollect[] = {{172, 9, 9}, {175, 9, 9}, {206, 8, 6}};
constexpr ReferenceImage kWelcomePlay[] = {{995, 33, 28}};
constexpr ReferenceImage kBucket[] = {{224, 40, 41}};
constexpr ReferenceImage kClaim[] = {{218, 15, 25}, {219, 15, 25}};
constexpr ReferenceImage kOutOfCoinsSign[] = {{215, 16, 33}, {216, 13, 34}};
constexpr ReferenceImage kMinus[] = {{213, 8, 6}, {214, 4, 6}};
constexpr ReferenceImage kPlus[] = {{211, 5, 6}, {212, 4, 5}};
constexpr ReferenceImage kContinue[] = {{207, 45, 30}, {208, 45, 30}};
constexpr ReferenceImage kSpin[] = {{176, 33, 7}, {177, 33, 7}};

// The reader's marker search takes the front image of this group, so a second image here would not
// be searched for.
constexpr ReferenceImage kPickMarker[] = {{222, 13, 18}};

// The screens come first, in the order the locator tries them after the
// play-again test.
constexpr ReferenceGroup kGroups[] = {
    {kWelcomeScreen, std::nullopt, kUsualTolerance, kWelcome},
    {kChooseOneScreen, std::nullopt, kUsualTolerance, kChooseOne},
    {kRefillScreen, std::nullopt, kUsualTolerance, kRefill},
    {kSpinningScreen, std::nullopt, kUsualTolerance, kSpinning},
    {kLoadingScreen, std::nullopt, 80, kLoading},
    {kBigWinScreen, std::nullopt, 45, kBigWin},
    {kPlayScreen, std::nullopt, kUsualTolerance, kPlay},
    {kPickScreen, std::nullopt, kUsualTolerance, kPick},
    {kTreasureScreen, std::nullopt, kUsualTolerance, kTreasure},
    {kRankScreen, ButtonSlot::kRankOk, kUsualTolerance, kRankButton},
    {kPlayAgainScreen, ButtonSlot::kPlayAgain, 35, kPlayAgainEdge},
    {kNoScreen, ButtonSlot::kCollect, kUsualTolerance, kCollect},
    {kNoScreen, ButtonSlot::kWelcomePlay, kUsualTolerance, kWelcomePlay},
    {kNoScreen, ButtonSlot::kBucket, kUsualTolerance, kBucket},
    {kNoScreen, ButtonSlot::kClaim, kUsualTolerance, kClaim},
    {kNoScreen, ButtonSlot::kOutOfCoins, 5, kOutOfCoinsSign},
    {kNoScreen, ButtonSlot::kLowerBet, kUsualTolerance, kMinus},
    {kNoScreen, ButtonSlot::kRaiseBet, kUsualTolerance, kPlus},
    {kNoScreen, ButtonSlot::kContinue, kUsualTolerance, kContinue},
    {kNoScreen, ButtonSlot::kSpin, kUsualTolerance, kSpin},
    {kNoScreen, std::nullopt, kUsualTolerance, kPickMarker},
};

// Rows 0 to 9 are the mode table and row 10 follows it directly, so a screen added to the table
// means raising both numbers.
constexpr std::size_t kModeTableRows = 10;
constexpr std::size_t kPlayAgainRow = 10;
constexpr std::size_t kPickMarkerRow = std::size(kGroups) - 1;
// The build stops when an inserted or moved row makes these positions name other groups.
static_assert(kGroups[kModeTableRows - 1].screen == kRankScreen);
static_assert(kGroups[kPlayAgainRow].screen == kPlayAgainScreen);
static_assert(kGroups[kPickMarkerRow].images[0].number == 222);

}  // namespace

std::span<const ReferenceGroup> ReferenceGroups() {
  return kGroups;
}

const ReferenceGroup* GroupForScreen(ScreenMode screen) {
  // Rows that only mark a button carry kNoScreen too, so without this test the collect row would
  // be returned.
  if (screen == kNoScreen) return nullptr;
  for (const ReferenceGroup& group : kGroups) {
    if (group.screen == screen) return &group;
  }
  return nullptr;
}

const ReferenceGroup* GroupForButton(ButtonSlot slot) {
  for (const ReferenceGroup& group : kGroups) {
    // An empty optional never equals a slot, so rows without a button are passed over.
    if (group.button == slot) return &group;
  }
  return nullptr;
}

const ReferenceImage* FindReferenceImage(int number) {
  for (const ReferenceGroup& group : kGroups) {
    for (const ReferenceImage& image : group.images) {
      // No image number occurs in two groups, so row order does not affect this answer.
      if (image.number == number) return &image;
    }
  }
  return nullptr;
}

std::span<const ReferenceGroup> ScreenModeTable() {
  // The span ends with the rank screen and leaves out the play-again row, which is tested
  // separately beforehand.
  return std::span(kGroups).first(kModeTableRows);
}

const ReferenceGroup& PlayAgainEdges() {
  return kGroups[kPlayAgainRow];
}
const ReferenceGroup& PickMarkers() {
  return kGroups[kPickMarkerRow];
}

}  // namespace kestrel
