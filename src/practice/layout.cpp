/*
 * Works out where the frame, the reel cells and the pick markers lie for a table state.
 * OriginInFrame ties the two coordinate systems together: OriginOf adds it to the frame's corner
 * to get a window position, and FrameOf subtracts it again. The reel cells are laid out from the
 * reel window, and the default marker places from the cells, so a change to the window moves all
 * of them.
 */
#include "practice/layout.h"

#include <algorithm>
#include <array>

#include "screen/reference_table.h"

namespace kestrel::practice {
namespace {

// Room the page keeps below the frame, for its footer.
constexpr std::int32_t kPageBelowFrame = 40;

// Marker centres relative to their cell's centre: a flag on the symbol's
// upper right.
constexpr Point kMarkerInCell{40, -36};

}  // namespace

// Only the pick screen gets a pick count of its own; every other mode keeps the defaults of
// TableState.
TableState DefaultTableState(std::int32_t screenMode) {
  TableState state;
  state.screenMode = screenMode;
  if (screenMode == kPickScreen) state.picks = 5;
  return state;
}

// Holds the last look rather than wrapping: with 4 looks, frame 9 gives 3 and frame -1 gives 0.
// `looks` must be at least 1, because std::clamp needs its lower bound not to exceed the upper.
std::int32_t LookOf(std::int32_t frame, std::int32_t looks) {
  return std::clamp(frame, 0, looks - 1);
}

OriginImage OriginImageOf(const TableState& state) {
  const ReferenceGroup* group = GroupForScreen(static_cast<ScreenMode>(state.screenMode));
  if (!group) return {0, 0, 0};
  // The glow animation steps through the screen's images in the order the
  // locator tries them.
  const auto looks = static_cast<std::int32_t>(group->images.size());
  const ReferenceImage& image = group->images[static_cast<std::size_t>(LookOf(state.frame, looks))];
  return {image.number, image.width, image.height};
}

// The result is in frame coordinates and depends only on the mode and, for the play-again screen,
// on its layout, which shifts x but not y.
Point OriginInFrame(const TableState& state) {
  switch (state.screenMode) {
    case kWelcomeScreen:
      return {150, 300};
    case kLoadingScreen:
      return {380, 330};
    case kBigWinScreen:
      return {380, 214};
    case kPlayAgainScreen:
      switch (state.playAgain) {
        case PlayAgainLayout::kNear:
          return {210, 470};
        case PlayAgainLayout::kFar:
          return {60, 470};
        case PlayAgainLayout::kAlone:
          return {300, 470};
      }
      return {300, 470};
    case kTreasureScreen:
      return {332, 354};
    case kRankScreen:
      return {328, 287};
    default:
      return kLampInFrame;
  }
}

Point OriginOf(const TableState& state) {
  // An origin set in the state wins, and the window size then plays no part.
  if (state.origin) return *state.origin;
  const Point inFrame = OriginInFrame(state);
  // Centred across the window, with the page's room kept below: a window 100 wider and 300 taller
  // than the frame puts the corner at (50, 260).
  const Point frame{(state.windowWidth - kFrameWidth) / 2,
                    state.windowHeight - kFrameHeight - kPageBelowFrame};
  return {frame.x + inFrame.x, frame.y + inFrame.y};
}

// Goes back from the origin, so an origin set in the state moves the whole frame with it. Right
// and bottom are inclusive, hence the - 1.
Rect FrameOf(const TableState& state) {
  const Point origin = OriginOf(state);
  const Point inFrame = OriginInFrame(state);
  const Point topLeft{origin.x - inFrame.x, origin.y - inFrame.y};
  return {topLeft.x, topLeft.y, topLeft.x + kFrameWidth - 1, topLeft.y + kFrameHeight - 1};
}

// Must match the grid in ReelCellOffset: 5 * 130 + 4 * 11 = 694 columns from -4 to 689, and 3 *
// 110 + 2 * 5 = 340 rows from 24 to 363.
Rect ReelWindowOffset() {
  return {-4, 24, 689, 363};
}

// Column and row count from 0. Column 4, row 2 starts at (-4 + 4 * 141, 24 + 2 * 115) = (560, 254)
// and ends at (689, 363), the window's own corner.
Rect ReelCellOffset(std::int32_t column, std::int32_t row) {
  constexpr std::int32_t kCellWidth = 130, kCellHeight = 110;
  constexpr std::int32_t kColumnGap = 11, kRowGap = 5;
  const Rect window = ReelWindowOffset();
  const std::int32_t left = window.left + column * (kCellWidth + kColumnGap);
  const std::int32_t top = window.top + row * (kCellHeight + kRowGap);
  return {left, top, left + kCellWidth - 1, top + kCellHeight - 1};
}

// Each entry is a (column, row) pair and each cell appears once. The order matters, since
// PickPlacesOf takes places from the front.
const std::vector<Point>& DefaultPickPlaces() {
  // Scattered over the reels, so that the first few markers spread out.
  static constexpr std::array<Point, kReelColumns* kReelRows> kCells = {{{0, 0},
                                                                         {2, 1},
                                                                         {4, 0},
                                                                         {1, 2},
                                                                         {3, 1},
                                                                         {1, 0},
                                                                         {3, 2},
                                                                         {0, 1},
                                                                         {4, 2},
                                                                         {2, 0},
                                                                         {4, 1},
                                                                         {0, 2},
                                                                         {2, 2},
                                                                         {1, 1},
                                                                         {3, 0}}};
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<Point> places = [] {
    std::vector<Point> p;
    for (const Point& cell : kCells) {
      const Rect r = ReelCellOffset(cell.x, cell.y);
      // For cell (0, 0) this gives (-4 + 65 + 40, 24 + 55 - 36) = (101, 43).
      p.push_back(
          {r.left + r.Width() / 2 + kMarkerInCell.x, r.top + r.Height() / 2 + kMarkerInCell.y});
    }
    return p;
  }();
  return places;
}

std::vector<Point> PickPlacesOf(const TableState& state) {
  const std::vector<Point>& all = state.pickPlaces.empty() ? DefaultPickPlaces() : state.pickPlaces;
  // Limits the count to the places there are, so the iterators below stay in range: 20 picks over
  // the 15 default places give 15, and a negative count gives none.
  const auto count = static_cast<std::size_t>(
      std::clamp<std::int64_t>(state.picks, 0, static_cast<std::int64_t>(all.size())));
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace kestrel::practice
