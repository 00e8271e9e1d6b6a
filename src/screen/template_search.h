#pragma once

#include <optional>

#include "platform/geometry.h"
#include "screen/pixel_view.h"

namespace kestrel {

// Template search: the first place, in reading order (top-most, then
// left-most), where every pixel of `reference` lies within `tolerance` of the
// image's pixel in each of blue, green and red. Returns the centre of the
// reference placed there, (x + w/2, y + h/2) relative to the image's top-left;
// nullopt when there is no such place (also when the reference is larger than
// the image, either is empty, or the tolerance is negative).
std::optional<Point> SearchTemplate(const PixelView& image, const PixelView& reference,
                                    int tolerance);

// The same search as a plain scan that abandons a candidate at its first
// disagreeing pixel. Slow; kept as the reference the fast search must agree with.
std::optional<Point> SearchTemplatePlain(const PixelView& image, const PixelView& reference,
                                         int tolerance);

}  // namespace kestrel
