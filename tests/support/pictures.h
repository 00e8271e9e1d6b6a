#pragma once

#include "platform/bitmap.h"

namespace kestrel::pictures {

// A bitmap of one colour (0x00BBGGRR).
inline Bitmap Solid(std::int32_t w, std::int32_t h, std::uint32_t colour, std::int32_t bpp = 24) {
  Bitmap b = Bitmap::Make(w, h, bpp);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) b.SetColour(x, y, colour);
  return b;
}

// Copies `from` into `into` with its top-left at (left, top).
inline void Paste(Bitmap& into, const Bitmap& from, std::int32_t left, std::int32_t top) {
  for (std::int32_t y = 0; y < from.height; ++y)
    for (std::int32_t x = 0; x < from.width; ++x)
      into.SetColour(left + x, top + y, from.Colour(x, y));
}

// A small picture with a distinct first pixel, a white bar across and a dark
// bar down the middle.
inline Bitmap Marker(std::int32_t w, std::int32_t h) {
  Bitmap m = Solid(w, h, 0x3060C0);
  for (std::int32_t x = 0; x < w; ++x) m.SetColour(x, h / 2, 0xFFFFFF);
  for (std::int32_t y = 0; y < h; ++y) m.SetColour(w / 2, y, 0x101010);
  return m;
}

}  // namespace kestrel::pictures
