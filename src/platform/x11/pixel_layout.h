#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel::x11 {

// How a ZPixmap image of the root window lays out its pixels: the pixmap
// format of the root depth, the server's image byte order and the root
// visual's channel masks.
struct PixelLayout {
  std::int32_t bitsPerPixel = 32;     // 16, 24 or 32 are read
  std::int32_t scanlinePadBits = 32;  // rows are padded to this many bits
  bool mostSignificantFirst = false;  // image byte order MSBFirst
  std::uint32_t redMask = 0xFF0000;
  std::uint32_t greenMask = 0x00FF00;
  std::uint32_t blueMask = 0x0000FF;
};

// Why pictures of this layout cannot be read; empty when they can (true
// colour at 16, 24 or 32 bits per pixel, every channel 1 to 16 bits).
std::string LayoutProblem(const PixelLayout& layout);

// Whether the image's bytes already are blue, green, red and a pad byte per
// pixel, as Kestrel's 32-bit pictures are (the usual 24-bit screen).
bool IsPlainBgrx(const PixelLayout& layout);

// Bytes from one row of a `width` pixel image to the next.
std::size_t RowBytes(const PixelLayout& layout, std::int32_t width);

// Converts `width` x `height` pixels of a ZPixmap image (rows `sourceStride`
// bytes apart) into `into`, a 32-bit bitmap, with the image's top-left at
// `at`: blue, green, red, 0 per pixel. The caller keeps the rectangle inside
// `into` and has checked the layout with LayoutProblem.
void ConvertRows(const std::uint8_t* source, std::size_t sourceStride, const PixelLayout& layout,
                 std::int32_t width, std::int32_t height, Bitmap& into, Point at);

}  // namespace kestrel::x11
