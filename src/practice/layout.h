#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "practice/table_state.h"

namespace kestrel::practice {

// Where everything of the game lies. Rectangles and points named "...Offset"
// are relative to the game origin (x, y) and include both corners; they are
// the places where Kestrel's locator and reader look, so the screens are
// drawn to them.

// Relative rectangle/point helpers.
constexpr Rect At(Point origin, const Rect& offset) {
  return {origin.x + offset.left, origin.y + offset.top, origin.x + offset.right,
          origin.y + offset.bottom};
}
constexpr Point At(Point origin, Point offset) {
  return {origin.x + offset.x, origin.y + offset.y};
}

// The game's own frame inside the browser page.
inline constexpr std::int32_t kFrameWidth = 760;
inline constexpr std::int32_t kFrameHeight = 616;
// The status lamp left of the message strip, inside the frame: the origin of
// the play screen, and of the choose-one, refill, spinning and pick screens,
// which light their own lamps there.
inline constexpr Point kLampInFrame{34, 150};

// Play screen (mode 8), also searched on the pick screen.
inline constexpr Rect kPickAreaOffset{-5, 22, 690, 365};
inline constexpr Rect kBucketOffset{-10, 396, 29, 436};       // button 2, exactly the bucket
inline constexpr Rect kOutOfCoinsOffset{300, 265, 387, 320};  // button 4
inline constexpr Rect kMinusOffset{265, 432, 280, 441};       // button 5
inline constexpr Rect kPlusOffset{267, 411, 277, 425};        // button 6
inline constexpr Rect kSpinOffset{306, 404, 378, 445};        // button 12
inline constexpr Rect kBetOffset{201, 416, 250, 441};
inline constexpr Rect kCoinsOffset{79, 415, 156, 441};
inline constexpr Rect kRedMarkOffset{427, 411, 489, 438};
// Screen 10's button 0, the welcome screen's button 1, the refill screen's
// buttons 3 and 7, the rank screen's button 14 and the round-over screen's
// button 15, as searched before the button is found.
inline constexpr Rect kButton0Offset{-9, 71, 106, 110};
inline constexpr Rect kButton1Offset{90, 117, 310, 209};
inline constexpr Rect kButton3Offset{105, 247, 308, 298};
inline constexpr Rect kButton7Offset{217, 298, 473, 369};
inline constexpr Rect kButton14Offset{-24, -21, 96, 24};
inline constexpr Rect kButton15Offset{-82, -66, 216, 86};
// Choose-one screen: the four places, in the reader's order.
inline constexpr std::array<Rect, 4> kChoiceOffsets = {
    {{117, 228, 149, 260}, {279, 182, 299, 202}, {453, 282, 471, 300}, {576, 191, 598, 213}}};
inline constexpr Rect kChoiceDisplayOffset{-2, 20, 687, 367};
// Rank screen.
inline constexpr Rect kRankProbeOffset{-184, -266, -119, -252};
inline constexpr Rect kRankBadgeRightOffset{-184, -267, -123, -252};
inline constexpr Rect kRankBadgeLeftOffset{-308, -267, -247, -252};
// Round-over screen: where the locator looks for a second button around the
// first one it finds (relative to that button's edge image).
inline constexpr Rect kPlayAgainNearSearch{-278, 117, -116, 165};
inline constexpr Rect kPlayAgainFarSearch{-596, 118, -435, 164};
inline constexpr Point kMovePointOffset{99, -284};

// The reference image a screen shows at its origin, and that image's size.
struct OriginImage {
  std::int32_t number;
  std::int32_t width;
  std::int32_t height;
};
OriginImage OriginImageOf(const TableState& state);

// The look (0, 1, 2) of something with `looks` looks in animation frame
// `frame`: the frame's own look, or the last one.
std::int32_t LookOf(std::int32_t frame, std::int32_t looks);

// Where the screen's origin lies inside the game frame.
Point OriginInFrame(const TableState& state);
// The window-relative game origin: the state's, or the one that centres the
// game frame in the window with room above it for the page header.
Point OriginOf(const TableState& state);
// The game frame, window-relative.
Rect FrameOf(const TableState& state);

// The default pick places (marker centres, relative to the origin): one on
// each of the 15 cells of the reels, in a scattered order.
const std::vector<Point>& DefaultPickPlaces();
// The pick marker centres the state shows (relative to the origin).
std::vector<Point> PickPlacesOf(const TableState& state);

// The reels (or the pick screen's pumpkins): 5 columns by 3 rows of cells,
// relative to the origin.
inline constexpr std::int32_t kReelColumns = 5;
inline constexpr std::int32_t kReelRows = 3;
Rect ReelWindowOffset();
Rect ReelCellOffset(std::int32_t column, std::int32_t row);

// The round-over screen's buttons: the edge image's centre of PLAY AGAIN is
// the origin; SHARE's edge centre relative to it (none when alone).
inline constexpr Point kShareNearOffset{200, -140};
inline constexpr Point kShareFarOffset{515, -141};
// A round-over button's body relative to the centre of its edge image.
inline constexpr Rect kPlayAgainBodyOffset{-3, -14, 156, 15};

// Where the screens draw the buttons Kestrel finds, relative to the origin:
// the centre of the part it searches for, and the button's body relative to
// that centre.
inline constexpr Point kWelcomePlayOffset{190, 150};  // welcome: PLAY (button 1)
inline constexpr Rect kWelcomePlayBody{-22, -14, 103, 13};
inline constexpr Point kClaimOffset{166, 270};  // refill: CLAIM (button 3)
inline constexpr Rect kClaimBody{-12, -12, 101, 12};
inline constexpr Point kContinueOffset{296, 330};  // refill: CONTINUE (button 7)
inline constexpr Rect kContinueBody{-27, -15, 141, 14};
inline constexpr Rect kRankButtonBody{-6, -13, 80, 13};  // rank: GREAT (button 14) at the origin
inline constexpr Rect kCollectBodyOffset{-7, 73, 104, 108};  // treasure: COLLECT (button 0)
inline constexpr Point kCollectIconOffset{5, 90};            // the plum on COLLECT

}  // namespace kestrel::practice
