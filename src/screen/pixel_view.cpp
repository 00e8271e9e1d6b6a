/*
 * Copies a rectangle of a view into a new bitmap pixel by pixel, moving just the three colour
 * bytes, so source and copy may differ in pixel size.
 */
#include "screen/pixel_view.h"

#include <algorithm>

namespace kestrel {

Bitmap CopyOf(const PixelView& view, const Rect& rect, std::int32_t bitsPerPixel) {
  Bitmap copy = Bitmap::Make(rect.Width(), rect.Height(), bitsPerPixel);
  if (copy.Empty() || view.Empty()) return copy;
  const std::int32_t left = std::max(rect.left, 0), right = std::min(rect.right, view.width - 1);
  const std::int32_t top = std::max(rect.top, 0), bottom = std::min(rect.bottom, view.height - 1);
  const std::size_t to = copy.BytesPerPixel();
  for (std::int32_t y = top; y <= bottom; ++y) {
    const std::uint8_t* p = left <= right ? view.Pixel(left, y) : nullptr;
    // If the rectangle starts at column -3, copying starts at view column 0, three pixels into the
    // copy's row.
    std::uint8_t* q = copy.Row(y - rect.top) + static_cast<std::size_t>(left - rect.left) * to;
    for (std::int32_t x = left; x <= right; ++x, p += view.bytesPerPixel, q += to) {
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
    }
  }
  return copy;
}

}  // namespace kestrel
