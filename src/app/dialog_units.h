#pragma once

#include <cstdint>

#include "platform/desktop.h"

namespace kestrel {

// The dialog layouts Kestrel keeps are measured in dialog units: a quarter of
// the dialog font's average character width across, an eighth of its height
// down. So a dialog grows with its font.
struct DialogBaseUnits {
  std::int32_t x = 0;  // average character width, pixels
  std::int32_t y = 0;  // character height, pixels
  friend constexpr bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

// A rectangle in dialog units: position and size.
struct DialogRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The base units of a font from the width of the 52 letters "A".."Z" and
// "a".."z" written in it and its height, in pixels: their average width,
// rounded, and the height.
DialogBaseUnits BaseUnitsOf(std::int32_t alphabetWidthPx, std::int32_t fontHeightPx);

// The rectangle in client pixels (right and bottom just outside): each edge
// scaled and rounded to the nearest pixel.
WindowRect ToPixels(const DialogRect& rect, const DialogBaseUnits& units);

}  // namespace kestrel
