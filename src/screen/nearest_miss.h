#pragma once

#include <optional>

#include "platform/geometry.h"
#include "screen/pixel_view.h"

namespace kestrel {

// Where a reference image came closest to matching: the place (top-left) at
// which the fewest of its pixels lay outside the tolerance, how many did,
// and the largest channel difference there.
struct NearestMiss {
  Point topLeft;
  std::int64_t differing = 0;
  std::int64_t pixels = 0;
  std::int32_t largestDifference = 0;
};

// nullopt when the reference does not fit into the image at all. Slow: it
// looks at every place; for diagnosis only.
std::optional<NearestMiss> FindNearestMiss(const PixelView& image, const PixelView& reference,
                                           int tolerance);

}  // namespace kestrel
