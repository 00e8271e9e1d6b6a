// Kestrel's icons: the program icon, and the play and folder icons of the
// options dialog. White is their transparent colour, so no pixel inside them
// is pure white and their outer edges are hard.

#include <cstdint>
#include <functional>
#include <vector>

#include "practice/canvas.h"
#include "program_paint.h"
#include "program_parts.h"

namespace kestrel::artwork {
namespace {

using canvas::FillPolygon;
using canvas::Mix;
using canvas::Rgb;

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kCream = Rgb(252, 246, 228);
constexpr std::uint32_t kArrowRed = Rgb(232, 28, 28);
constexpr std::uint32_t kArrowDark = Rgb(120, 0, 0);

using PixelTest = std::function<bool(std::int32_t x, std::int32_t y)>;

// Fills the pixels that pass `in`, with a one-pixel `outline` wherever a
// neighbour does not: crisp at any size, and never blended with the white.
void Outlined(Bitmap& b, const PixelTest& in, std::uint32_t outline, const Shade& fill) {
  for (std::int32_t y = 0; y < b.height; ++y) {
    for (std::int32_t x = 0; x < b.width; ++x) {
      if (!in(x, y)) continue;
      const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
      b.SetColour(x, y, edge ? outline : fill(x, y));
    }
  }
}

// The program icon's hint arrow, pointing down: a shaft over a head that
// narrows by one pixel a row on each side, symmetric about x = 15.5.
bool InIconArrow(std::int32_t x, std::int32_t y) {
  constexpr std::int32_t kHeadTop = 7;
  constexpr std::int32_t kTip = 14;
  const std::int32_t fromMiddle = x <= 15 ? 15 - x : x - 16;  // 0 for the two middle columns
  if (y >= 0 && y < kHeadTop) return fromMiddle <= 2;
  if (y >= kHeadTop && y <= kTip) return fromMiddle <= kTip - y;
  return false;
}

// The play triangle, pointing right, symmetric about y = 8.
bool InPlayTriangle(std::int32_t x, std::int32_t y) {
  if (x < 2 || y < 1 || y > 14) return false;
  const std::int32_t fromMiddle = y <= 7 ? 7 - y : y - 8;  // 0 for the two middle rows
  return x - 2 <= (6 - fromMiddle) * 2;
}

}  // namespace

Bitmap DrawProgramIcon() {
  Bitmap b = canvas::Filled(32, 32, kWhite);
  // A green tile like the window's buttons...
  const Rect tile{1, 4, 30, 31};
  PaintHard(b, tile, RoundRectShape(tile, 6.0), Solid(Rgb(22, 92, 34)));
  const Rect face{2, 5, 29, 30};
  PaintSmooth(b, face, RoundRectShape(face, 5.0),
              RowGradient(face, Rgb(124, 214, 84), Rgb(40, 146, 48)));
  // ...with a reel window...
  const Rect window{6, 10, 25, 27};
  PaintSmooth(
      b, {window.left - 1, window.top - 1, window.right + 1, window.bottom + 1},
      RoundRectShape({window.left - 1, window.top - 1, window.right + 1, window.bottom + 1}, 3.0),
      Solid(Rgb(20, 80, 30)));
  PaintSmooth(b, window, RoundRectShape(window, 2.0),
              RowGradient(window, Rgb(236, 230, 214), kCream));
  // ...showing a plum...
  const Rect plum{9, 14, 22, 26};
  PaintSmooth(b, plum, EllipseShape(plum), Solid(Rgb(62, 20, 84)));
  const Rect plumFace{10, 15, 21, 25};
  PaintSmooth(b, plumFace, EllipseShape(plumFace),
              RowGradient(plumFace, Rgb(170, 84, 200), Rgb(104, 38, 140)));
  const Rect shine{12, 17, 14, 19};
  PaintSmooth(b, shine, EllipseShape(shine), Solid(Rgb(226, 190, 240)));
  FillPolygon(b, {{17, 15}, {20, 11}, {23, 11}, {20, 15}}, Rgb(46, 150, 52));
  // ...and the red hint arrow pointing at it.
  Outlined(b, InIconArrow, kArrowDark, [](std::int32_t x, std::int32_t) {
    return x <= 14 ? Mix(kArrowRed, Rgb(255, 170, 150), 90) : kArrowRed;
  });
  return b;
}

Bitmap DrawPlayIcon() {
  Bitmap b = canvas::Filled(16, 16, kWhite);
  Outlined(b, InPlayTriangle, kArrowDark, [](std::int32_t x, std::int32_t y) {
    // Lit from the top left.
    return y <= 7 && x <= 7 ? Mix(kArrowRed, Rgb(255, 180, 170), 110) : kArrowRed;
  });
  return b;
}

Bitmap DrawFolderIcon() {
  Bitmap b = canvas::Filled(16, 16, kWhite);
  constexpr std::uint32_t kOutline = Rgb(150, 96, 16);
  constexpr std::uint32_t kBack = Rgb(236, 176, 52);
  constexpr std::uint32_t kFront = Rgb(255, 214, 96);
  // Back with its tab.
  canvas::Fill(b, {1, 2, 6, 4}, kOutline);
  canvas::Fill(b, {2, 3, 5, 4}, kBack);
  canvas::Fill(b, {1, 4, 14, 13}, kOutline);
  canvas::Fill(b, {2, 5, 13, 12}, kBack);
  // A sheet of paper peeking out.
  canvas::Fill(b, {3, 5, 12, 7}, Rgb(250, 248, 240));
  // The front flap, leaning back a little.
  FillPolygon(b, {{2, 7}, {15, 7}, {14, 14}, {1, 14}}, kOutline);
  FillPolygon(b, {{3, 8}, {14, 8}, {13, 13}, {2, 13}}, kFront);
  canvas::Fill(b, {3, 8, 13, 8}, Rgb(255, 236, 160));
  return b;
}

}  // namespace kestrel::artwork
