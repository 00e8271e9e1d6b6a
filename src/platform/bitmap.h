#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace kestrel {

// The most pixel memory one bitmap may take (1 GiB, a 16384 x 16384 screen at
// 32 bits): a size beyond it comes from a wrong rectangle, not a picture.
inline constexpr std::size_t kMaxBitmapBytes = std::size_t{1} << 30;

// A picture as the platform hands it over: an owned pixel buffer, top row
// first, each pixel blue, green, red (and one unused byte at 32 bits).
// Screen captures arrive at 32 bits; Kestrel's own pictures are 24 bits.
struct Bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bitsPerPixel = 0;  // 24 or 32; 0 for an empty bitmap
  std::size_t stride = 0;         // bytes from one row to the next
  std::vector<std::uint8_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  std::size_t BytesPerPixel() const { return static_cast<std::size_t>(bitsPerPixel) / 8; }

  // Start of row y, counted from the top. y must lie inside the bitmap.
  std::uint8_t* Row(std::int32_t y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }
  const std::uint8_t* Row(std::int32_t y) const {
    return pixels.data() + static_cast<std::size_t>(y) * stride;
  }

  // A bitmap of the given size and depth (24 or 32), every byte zero; an empty
  // bitmap when the size is not positive, its pixels would take more than
  // kMaxBitmapBytes, or the depth is unsupported.
  static Bitmap Make(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel = 24);

  // A 24-bit copy of `rect` (both corners included). Parts outside this
  // bitmap come out black; an empty bitmap for an empty rectangle.
  Bitmap Copy(const Rect& rect) const;

  // Sets every pixel outside `keep` (both corners included) to black, the
  // unused byte of 32-bit pixels too; all of them when `keep` is empty.
  void ClearOutside(const Rect& keep);

  // Colour of pixel (x, y) in the 0x00BBGGRR form; 0 outside the bitmap.
  std::uint32_t Colour(std::int32_t x, std::int32_t y) const;
  // Sets pixel (x, y) from a 0x00BBGGRR colour; positions outside are ignored.
  void SetColour(std::int32_t x, std::int32_t y, std::uint32_t colour);
};

}  // namespace kestrel
