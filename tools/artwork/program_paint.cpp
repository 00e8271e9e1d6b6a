/*
 * Paints shapes into a bitmap from two functions: one tells whether a point is inside, the other
 * gives the colour at a pixel. The makers of both capture their values by copy, so the results may
 * outlive the rectangles they were made from. Both painters walk the pixels of the bounds, ask
 * Coverage how much of each the shape takes, and then either mix the colour in or decide whether
 * to set it whole.
 */
#include "program_paint.h"

#include <algorithm>

#include "practice/canvas.h"

namespace kestrel::artwork {
namespace {

// Gives 16 samples a pixel, so each hit adds 16 to a coverage of 256.
constexpr int kSamples = 4;  // per axis

}  // namespace

Shade Solid(std::uint32_t colour) {
  return [colour](std::int32_t, std::int32_t) { return colour; };
}

Shade RowGradient(const Rect& r, std::uint32_t top, std::uint32_t bottom) {
  return [r, top, bottom](std::int32_t, std::int32_t y) {
    // At least 1, so a rectangle of one row does not divide by zero; rows outside the rectangle
    // take the nearer end colour.
    const std::int32_t rows = std::max(1, r.Height() - 1);
    return canvas::Mix(top, bottom, std::clamp(y - r.top, 0, rows) * 256 / rows);
  };
}

Inside RoundRectShape(const Rect& r, double radius) {
  // The rectangle's right and bottom pixels belong to it, so its far edges lie one unit further
  // on.
  const double left = r.left, top = r.top, right = r.right + 1.0, bottom = r.bottom + 1.0;
  return [=](double x, double y) {
    if (x < left || x > right || y < top || y > bottom) return false;
    // The nearest point of the rectangle of arc centres: along the straight sides one distance is
    // zero, and only the corners are cut round. The radius may be at most half the shorter side,
    // as std::clamp needs its bounds in order.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
  };
}

Inside EllipseShape(const Rect& r) {
  const double cx = r.left + r.Width() / 2.0, cy = r.top + r.Height() / 2.0;
  const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  };
}

int Coverage(const Inside& inside, std::int32_t x, std::int32_t y) {
  int hits = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      // Samples the middle of each cell, at 0.125, 0.375, 0.625 and 0.875 of the pixel.
      if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
    }
  }
  return hits * 256 / (kSamples * kSamples);
}

void PaintSmooth(Bitmap& b, const Rect& bounds, const Inside& inside, const Shade& shade) {
  // Clipped to the bitmap, so bounds may hang over its edges; bounds smaller than the shape cut it
  // off straight.
  for (std::int32_t y = std::max(bounds.top, 0); y <= std::min(bounds.bottom, b.height - 1); ++y) {
    for (std::int32_t x = std::max(bounds.left, 0); x <= std::min(bounds.right, b.width - 1); ++x) {
      const int cover = Coverage(inside, x, y);
      if (cover == 0) continue;
      b.SetColour(x, y, canvas::Mix(b.Colour(x, y), shade(x, y), cover));
    }
  }
}

void PaintHard(Bitmap& b, const Rect& bounds, const Inside& inside, const Shade& shade) {
  for (std::int32_t y = std::max(bounds.top, 0); y <= std::min(bounds.bottom, b.height - 1); ++y) {
    for (std::int32_t x = std::max(bounds.left, 0); x <= std::min(bounds.right, b.width - 1); ++x) {
      // 128 is 8 of the 16 samples. The colour is set unmixed, so no blend with the background
      // arises.
      if (Coverage(inside, x, y) >= 128) b.SetColour(x, y, shade(x, y));
    }
  }
}

}  // namespace kestrel::artwork
