/*
 * Creates, crops and blanks pictures and reads or writes their single pixels. Make is the one
 * place here that allocates pixels, and Copy builds its result on it, so both share its size limit
 * and its zero fill. The other methods find a pixel from Row, which applies the stride, plus x
 * times the bytes per pixel, and they clip or reject coordinates before touching memory.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>

namespace kestrel {

Bitmap Bitmap::Make(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
  Bitmap bitmap;
  if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return bitmap;
  // Both sides are below 2^31 and a pixel takes at most 4 bytes: the
  // product fits 64 bits.
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) *
                              static_cast<std::uint64_t>(height) *
                              static_cast<std::uint64_t>(bitsPerPixel / 8);
  if (bytes > kMaxBitmapBytes) return bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bitsPerPixel = bitsPerPixel;
  // Rows are packed without padding: 5 pixels at 24 bits give a stride of 15, not 16.
  bitmap.stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel / 8);
  bitmap.pixels.assign(bitmap.stride * static_cast<std::size_t>(height), 0);
  return bitmap;
}

Bitmap Bitmap::Copy(const Rect& rect) const {
  Bitmap copy = Make(rect.Width(), rect.Height(), 24);
  // When only this bitmap is empty, the copy keeps the requested size and stays black.
  if (copy.Empty() || Empty()) return copy;
  const std::int32_t left = std::max(rect.left, 0), right = std::min(rect.right, width - 1);
  const std::int32_t top = std::max(rect.top, 0), bottom = std::min(rect.bottom, height - 1);
  const std::size_t from = BytesPerPixel();
  for (std::int32_t y = top; y <= bottom; ++y) {
    const std::uint8_t* p = Row(y) + static_cast<std::size_t>(left) * from;
    // The target offset is measured from the unclipped corner, so clipped pixels keep their place:
    // with rect.left = -2, source column 0 lands in column 2.
    std::uint8_t* q = copy.Row(y - rect.top) + static_cast<std::size_t>(left - rect.left) * 3;
    for (std::int32_t x = left; x <= right; ++x, p += from, q += 3) {
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
    }
  }
  return copy;
}

void Bitmap::ClearOutside(const Rect& keep) {
  if (Empty()) return;
  const std::int32_t left = std::max(keep.left, 0), right = std::min(keep.right, width - 1);
  const std::int32_t top = std::max(keep.top, 0), bottom = std::min(keep.bottom, height - 1);
  const std::size_t bytes = BytesPerPixel();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
  // Without overlap, left or right may lie outside the row, so the partial clearing below must not
  // run.
  const bool anyKept = left <= right && top <= bottom;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = Row(y);
    if (!anyKept || y < top || y > bottom) {
      std::memset(row, 0, rowBytes);
      continue;
    }
    std::memset(row, 0, static_cast<std::size_t>(left) * bytes);
    const std::size_t keptEnd = static_cast<std::size_t>(right + 1) * bytes;
    std::memset(row + keptEnd, 0, rowBytes - keptEnd);
  }
}

std::uint32_t Bitmap::Colour(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || Empty()) return 0;
  // Red sits in the third byte but goes lowest: bytes 10 20 30 (hex) read as 0x00102030.
  const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * BytesPerPixel();
  return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[0]) << 16;
}

void Bitmap::SetColour(std::int32_t x, std::int32_t y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height || Empty()) return;
  std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * BytesPerPixel();
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
}

}  // namespace kestrel
