#pragma once

#include <cstdint>
#include <functional>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel::artwork {

// Shapes with smooth edges for Kestrel's opaque pictures (skin, buttons), and
// the same shapes with hard edges for pictures that keep a transparent colour.

// Colour of a shape at pixel (x, y): lets a shape carry a gradient.
using Shade = std::function<std::uint32_t(std::int32_t x, std::int32_t y)>;
// Whether a point, in pixel units (pixel (x, y) spans x..x+1, y..y+1), lies inside a shape.
using Inside = std::function<bool(double x, double y)>;

Shade Solid(std::uint32_t colour);
// Rows from `top` at r.top to `bottom` at r.bottom.
Shade RowGradient(const Rect& r, std::uint32_t top, std::uint32_t bottom);

// The rounded rectangle covering the pixels of `r`, with corner radius `radius`.
Inside RoundRectShape(const Rect& r, double radius);
// The ellipse inscribed in the pixels of `r`.
Inside EllipseShape(const Rect& r);

// Paints the shape within `bounds`. Smooth: each pixel is mixed with what lies
// under it by the share of it the shape covers (4 x 4 samples). Hard: a pixel
// is painted wholly when at least half of it is covered, else left alone.
void PaintSmooth(Bitmap& b, const Rect& bounds, const Inside& inside, const Shade& shade);
void PaintHard(Bitmap& b, const Rect& bounds, const Inside& inside, const Shade& shade);

// Share 0..256 of pixel (x, y) that the shape covers.
int Coverage(const Inside& inside, std::int32_t x, std::int32_t y);

}  // namespace kestrel::artwork
