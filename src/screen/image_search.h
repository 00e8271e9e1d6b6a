#pragma once

#include <optional>

#include "platform/geometry.h"
#include "recog/cx_image.h"
#include "screen/pixel_view.h"

namespace kestrel {

// A view of a 24-bit image's pixels, top row first; empty for other depths.
PixelView ViewOf(const CxImage& image);

// Template search of `reference` in `image`, both held in the image
// container: the centre of the first match in reading order, or nullopt.
// When either image has a palette, pixels are compared through their
// colours and must be exactly equal, whatever the tolerance.
std::optional<Point> SearchTemplate(const CxImage& image, const CxImage& reference, int tolerance);

}  // namespace kestrel
