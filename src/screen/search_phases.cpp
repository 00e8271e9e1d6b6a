/*
 * Turns a phase number into the part of the window that one location pass searches.
 */
#include "screen/search_phases.h"

namespace kestrel {
namespace {

constexpr std::int32_t kStripHalfWidth = 30;
constexpr std::int32_t kSquareHalfSide = 25;

}  // namespace

Rect SearchRectangle(std::int32_t phase, std::int32_t w, std::int32_t h, Point anchor) {
  switch (phase) {
    case 1:
      return {0, 0, w / 2, h / 2};
    case 2:
      return {w / 2, 0, w, h / 2};
    case 3:
      return {0, h / 2, w / 2, h};
    case 4:
      return {w / 2, h / 2, w, h};
    case 5:
      // At width 800 this covers x 370 to 430, so an image cut by the seam between left and right
      // quarters can lie whole inside.
      return {w / 2 - kStripHalfWidth, 0, w / 2 + kStripHalfWidth, h};
    case 6:
      return {0, h / 2 - kStripHalfWidth, w, h / 2 + kStripHalfWidth};
    default:
      return {anchor.x - kSquareHalfSide, anchor.y - kSquareHalfSide, anchor.x + kSquareHalfSide,
              anchor.y + kSquareHalfSide};
  }
}

}  // namespace kestrel
