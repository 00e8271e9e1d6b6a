/*
 * Draws flat shapes, gradients, pasted pictures and bitmap text straight into a Bitmap's pixels.
 * Rectangle-like work ends in Fill, which clips once and then writes bytes: the round rectangle,
 * ellipse, polygon and gradient reduce themselves to horizontal runs and pass these through Span.
 * Line and Paste set single pixels through the bitmap instead. No state is kept between calls, so
 * later drawing simply covers earlier drawing.
 */
#include "practice/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestrel::canvas {
namespace {

struct Glyph {
  char c;
  const char* rows;  // 7 rows of 5, '#' = ink
};

constexpr Glyph kGlyphs[] = {
#include "practice/pixel_font.inc"
};

// Returns null for a character without a glyph, which Text turns into a blank cell.
const char* GlyphRows(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return g.rows;
  }
  return nullptr;
}

// A rectangle wholly outside the bitmap comes back inverted (left > right or top > bottom), so the
// caller must test for that before using it.
Rect Clip(const Bitmap& b, const Rect& r) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, b.width - 1),
          std::min(r.bottom, b.height - 1)};
}

void Span(Bitmap& b, std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint32_t colour) {
  Fill(b, {x0, y, x1, y}, colour);
}

}  // namespace

// Weights run to 256, not 255, so both ends are exact: part 0 gives a and part 256 gives b. The
// added 128 rounds to nearest; halfway from 0 to 255 is (255 * 128 + 128) / 256 = 128.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int part) {
  part = std::clamp(part, 0, 256);
  auto channel = [&](std::uint32_t (*get)(std::uint32_t)) {
    return (get(a) * static_cast<std::uint32_t>(256 - part) +
            get(b) * static_cast<std::uint32_t>(part) + 128) /
           256;
  };
  return Rgb(channel(Red), channel(Green), channel(Blue));
}

Bitmap Filled(std::int32_t width, std::int32_t height, std::uint32_t colour) {
  Bitmap b = Bitmap::Make(width, height, 24);
  Fill(b, {0, 0, width - 1, height - 1}, colour);
  return b;
}

void Fill(Bitmap& b, const Rect& r, std::uint32_t colour) {
  const Rect c = Clip(b, r);
  if (c.left > c.right || c.top > c.bottom) return;
  const std::size_t bpp = b.BytesPerPixel();
  for (std::int32_t y = c.top; y <= c.bottom; ++y) {
    std::uint8_t* p = b.Row(y) + static_cast<std::size_t>(c.left) * bpp;
    for (std::int32_t x = c.left; x <= c.right; ++x, p += bpp) {
      // Bytes lie blue, green, red in memory, the reverse of the colour value's order. With four
      // bytes per pixel the fourth keeps its old value.
      p[0] = static_cast<std::uint8_t>(Blue(colour));
      p[1] = static_cast<std::uint8_t>(Green(colour));
      p[2] = static_cast<std::uint8_t>(Red(colour));
    }
  }
}

void Frame(Bitmap& b, const Rect& r, std::uint32_t colour, std::int32_t thickness) {
  // Each pass draws a ring one pixel further in. When the rings meet in the middle the loop stops,
  // so a large thickness gives a solid rectangle.
  for (std::int32_t i = 0; i < thickness; ++i) {
    const Rect f{r.left + i, r.top + i, r.right - i, r.bottom - i};
    if (f.left > f.right || f.top > f.bottom) return;
    Fill(b, {f.left, f.top, f.right, f.top}, colour);
    Fill(b, {f.left, f.bottom, f.right, f.bottom}, colour);
    Fill(b, {f.left, f.top, f.left, f.bottom}, colour);
    Fill(b, {f.right, f.top, f.right, f.bottom}, colour);
  }
}

void FillRoundRect(Bitmap& b, const Rect& r, std::int32_t radius, std::uint32_t colour) {
  // Limiting the radius to half of each side keeps the left and right insets from crossing.
  radius = std::max(0, std::min({radius, r.Width() / 2, r.Height() / 2}));
  for (std::int32_t y = r.top; y <= r.bottom; ++y) {
    std::int32_t inset = 0;
    const std::int32_t fromEdge = std::min(y - r.top, r.bottom - y);
    if (fromEdge < radius) {
      // Distance from the corner circle's centre row, measured at pixel centres.
      const double dy = radius - fromEdge - 0.5;
      const double dx = std::sqrt(std::max(0.0, static_cast<double>(radius) * radius - dy * dy));
      // With radius 4 the top row has dy 3.5 and dx about 1.94, so the inset is 2; the next rows
      // get 1 and then 0.
      inset = radius - static_cast<std::int32_t>(dx + 0.5);
    }
    Span(b, y, r.left + inset, r.right - inset, colour);
  }
}

void FillEllipse(Bitmap& b, const Rect& r, std::uint32_t colour) {
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
  for (std::int32_t y = r.top; y <= r.bottom; ++y) {
    const double t = (y - cy) / ry;
    if (t * t > 1.0) continue;
    const double half = rx * std::sqrt(1.0 - t * t);
    // The 0.01 slack keeps an edge pixel that floating-point rounding would otherwise drop. For a
    // 5 x 5 box at 0,0 the top row has half 1.5 and covers x 1 to 3.
    const auto x0 = static_cast<std::int32_t>(std::ceil(cx - half - 0.01));
    const auto x1 = static_cast<std::int32_t>(std::floor(cx + half + 0.01));
    if (x0 <= x1) Span(b, y, x0, x1, colour);
  }
}

void Line(Bitmap& b, Point from, Point to, std::uint32_t colour) {
  std::int32_t dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
  // Bresenham's line: dy is held negative so that one error term serves all slopes. Both end
  // points are drawn, and equal points give one pixel.
  std::int32_t dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
  std::int32_t err = dx + dy;
  for (Point p = from;;) {
    b.SetColour(p.x, p.y, colour);
    if (p == to) break;
    const std::int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.y += sy;
    }
  }
}

void FillPolygon(Bitmap& b, const std::vector<Point>& points, std::uint32_t colour) {
  if (points.size() < 3) return;
  std::int32_t top = points[0].y, bottom = points[0].y;
  for (Point p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<double> crossings;
  for (std::int32_t y = top; y <= bottom; ++y) {
    // Vertices have whole coordinates, so a scan line at a half never passes through one, and each
    // edge lies clearly on one side or crosses. Horizontal edges are skipped below, which also
    // avoids dividing by zero.
    const double yc = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point a = points[i], c = points[(i + 1) % points.size()];
      if ((a.y <= yc) == (c.y <= yc)) continue;
      crossings.push_back(a.x + (yc - a.y) * (c.x - a.x) / static_cast<double>(c.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel is filled when its centre lies between the two crossings. A square with corners
      // 0,0 and 4,4 therefore fills x and y 0 to 3, one less than a Rect with those corners.
      const auto x0 = static_cast<std::int32_t>(std::ceil(crossings[i] - 0.5));
      const auto x1 = static_cast<std::int32_t>(std::floor(crossings[i + 1] - 0.5));
      if (x0 <= x1) Span(b, y, x0, x1, colour);
    }
  }
}

void VerticalGradient(Bitmap& b, const Rect& r, std::uint32_t top, std::uint32_t bottom) {
  // At least 1, so a single-row rectangle does not divide by zero; it gets the top colour.
  const std::int32_t rows = std::max(1, r.Height() - 1);
  for (std::int32_t y = r.top; y <= r.bottom; ++y) {
    Span(b, y, r.left, r.right, Mix(top, bottom, (y - r.top) * 256 / rows));
  }
}

void Paste(Bitmap& into, const Bitmap& from, Point at, bool useTransparent,
           std::uint32_t transparent) {
  for (std::int32_t y = 0; y < from.height; ++y) {
    for (std::int32_t x = 0; x < from.width; ++x) {
      const std::uint32_t c = from.Colour(x, y);
      if (useTransparent && c == transparent) continue;
      into.SetColour(at.x + x, at.y + y, c);
    }
  }
}

Bitmap Crop(const Bitmap& from, const Rect& r) {
  return from.Copy(r);
}

void Text(Bitmap& b, Point topLeft, std::string_view text, std::uint32_t colour,
          std::int32_t scale) {
  std::int32_t x = topLeft.x;
  for (char c : text) {
    if (const char* rows = GlyphRows(c)) {
      for (std::int32_t gy = 0; gy < 7; ++gy) {
        for (std::int32_t gx = 0; gx < 5; ++gx) {
          if (rows[gy * 5 + gx] != '#') continue;
          Fill(b,
               {x + gx * scale, topLeft.y + gy * scale, x + (gx + 1) * scale - 1,
                topLeft.y + (gy + 1) * scale - 1},
               colour);
        }
      }
    }
    // Advances for unknown characters too, which keeps the text in step with TextWidth.
    x += kFontCellWidth * scale;
  }
}

std::int32_t TextWidth(std::string_view text, std::int32_t scale) {
  if (text.empty()) return 0;
  // Two characters at scale 2 give 2 * 6 * 2 - 2 = 22 pixels.
  return static_cast<std::int32_t>(text.size()) * kFontCellWidth * scale - scale;
}

}  // namespace kestrel::canvas
