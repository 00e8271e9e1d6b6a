/*
 * Works out, without touching any widget, where the skin's texts lie and which look the buttons
 * take, from the size and flags passed in.
 */
#include "ui/skin_layout.h"

namespace kestrel {

TextRects TextRectsFor(std::int32_t width, std::int32_t height) {
  const std::int32_t w = width, h = height;
  // For 227 x 328 the status text gets {9, 307, 152, 324} and the spins {9, 194, 111, 207}.
  return {{
      {9, h - 21, w - 75, h - 4},            // status
      {w - 59, h - 19, w, h - 4},            // clock
      {w - 218, h - 134, w - 116, h - 121},  // spins
      {w - 115, h - 134, w - 5, h - 121},    // unused
      {w - 218, h - 123, w - 5, h - 108},    // coins
      {w - 115, h - 125, w - 5, h - 110},    // unused
  }};
}

TextRects TextRectsAfterResize(const TextRects& previous, std::int32_t width, std::int32_t height) {
  if (height <= 0) return previous;
  return TextRectsFor(width, height);
}

std::int32_t SkinSourceTop(bool expanded, std::int32_t collapsedOffset) {
  return expanded ? 0 : collapsedOffset;
}

AutoPlayLook AutoPlayLookFor(bool autoPlayOn, bool expanded) {
  if (autoPlayOn) return {kStopBitmaps, false, false};
  // Fields in order: pictures, Show Hint, Play Hint.
  return {kAutoPlayBitmaps, expanded, true};
}

ButtonBitmaps CollapseBitmapsFor(bool expanded) {
  return expanded ? kCollapseBitmaps : kExpandBitmaps;
}

}  // namespace kestrel
