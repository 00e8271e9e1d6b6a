#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel {

// A read-only look at 24- or 32-bit pixels (blue, green, red first) without a
// copy. Row 0 is the top row; `stride` leads from one row to the row below and
// is negative for pictures stored bottom row first.
struct PixelView {
  const std::uint8_t* top = nullptr;  // the top-left pixel
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::ptrdiff_t stride = 0;
  std::int32_t bytesPerPixel = 0;  // 3 or 4

  bool Empty() const { return top == nullptr || width <= 0 || height <= 0; }
  const std::uint8_t* Pixel(std::int32_t x, std::int32_t y) const {
    return top + y * stride + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
  }
  // The pixel's colour in the 0x00BBGGRR form.
  std::uint32_t Colour(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = Pixel(x, y);
    return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[0]) << 16;
  }
};

inline PixelView ViewOf(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  return {bitmap.pixels.data(), bitmap.width, bitmap.height,
          static_cast<std::ptrdiff_t>(bitmap.stride),
          static_cast<std::int32_t>(bitmap.BytesPerPixel())};
}

// The part of `view` inside `rect` (corners inclusive); an empty view unless
// the rectangle lies wholly inside.
inline PixelView SubView(const PixelView& view, const Rect& rect) {
  if (view.Empty() || rect.left < 0 || rect.top < 0 || rect.right >= view.width ||
      rect.bottom >= view.height || rect.Width() <= 0 || rect.Height() <= 0) {
    return {};
  }
  return {view.Pixel(rect.left, rect.top), rect.Width(), rect.Height(), view.stride,
          view.bytesPerPixel};
}

// A copy of `rect` (both corners included) of `view` at 24 or 32 bits per
// pixel; parts outside the view come out black, and so do unused bytes. An
// empty bitmap for an empty rectangle.
Bitmap CopyOf(const PixelView& view, const Rect& rect, std::int32_t bitsPerPixel);

}  // namespace kestrel
