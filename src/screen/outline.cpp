/*
 * Draws a rectangle's border as two horizontal and two vertical lines; the corners are written
 * twice in the same colour, which is harmless.
 */
#include "screen/outline.h"

namespace kestrel {

void DrawOutline(Bitmap& bitmap, const Rect& rect, std::uint32_t colour) {
  for (std::int32_t x = rect.left; x <= rect.right; ++x) {
    bitmap.SetColour(x, rect.top, colour);
    bitmap.SetColour(x, rect.bottom, colour);
  }
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    bitmap.SetColour(rect.left, y, colour);
    bitmap.SetColour(rect.right, y, colour);
  }
}

}  // namespace kestrel
