#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel::canvas {

// Drawing onto 24- or 32-bit bitmaps, for Kestrel's artwork and the practice
// table. Everything is drawn with hard edges (no blending), so pictures shown
// with a transparent colour never grow a halo, and every shape clips to the
// bitmap. Colours are 0x00BBGGRR; rectangles include both corners.

constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
constexpr std::uint32_t Red(std::uint32_t c) {
  return c & 0xFF;
}
constexpr std::uint32_t Green(std::uint32_t c) {
  return (c >> 8) & 0xFF;
}
constexpr std::uint32_t Blue(std::uint32_t c) {
  return (c >> 16) & 0xFF;
}

// The colour `part` (0..256) of the way from a to b.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int part);

// A new 24-bit bitmap filled with one colour.
Bitmap Filled(std::int32_t width, std::int32_t height, std::uint32_t colour);

void Fill(Bitmap& b, const Rect& r, std::uint32_t colour);
void Frame(Bitmap& b, const Rect& r, std::uint32_t colour, std::int32_t thickness = 1);
void FillRoundRect(Bitmap& b, const Rect& r, std::int32_t radius, std::uint32_t colour);
void FillEllipse(Bitmap& b, const Rect& r, std::uint32_t colour);
void Line(Bitmap& b, Point from, Point to, std::uint32_t colour);
// Fills the polygon through `points` (even-odd rule, pixel centres).
void FillPolygon(Bitmap& b, const std::vector<Point>& points, std::uint32_t colour);
// Rows from `top` colour at r.top to `bottom` colour at r.bottom.
void VerticalGradient(Bitmap& b, const Rect& r, std::uint32_t top, std::uint32_t bottom);
// Copies `from` with its top-left at `at`; pixels of the `transparent` colour
// are skipped when `useTransparent` is set.
void Paste(Bitmap& into, const Bitmap& from, Point at, bool useTransparent = false,
           std::uint32_t transparent = 0xFFFFFF);
// A copy of the rectangle of `from` (parts outside come out black).
Bitmap Crop(const Bitmap& from, const Rect& r);

// A 5 x 7 pixel font: capital letters, digits and " .,:-+!?%/()'". Other
// characters draw as blanks. Each character cell is 6 x 8 pixels at scale 1.
inline constexpr std::int32_t kFontCellWidth = 6;
inline constexpr std::int32_t kFontCellHeight = 8;
void Text(Bitmap& b, Point topLeft, std::string_view text, std::uint32_t colour,
          std::int32_t scale = 1);
// Width in pixels of `text` at `scale` (without the last cell's spacing column).
std::int32_t TextWidth(std::string_view text, std::int32_t scale = 1);

}  // namespace kestrel::canvas
