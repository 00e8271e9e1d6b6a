#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "screen/pixel_view.h"

namespace kestrel {

// The centres (in the picture's coordinates) of every copy of `marker` in
// `area` of `picture`, in reading order of the searches: each marker found is
// crossed out in a working copy before the next search. Parts of `area`
// outside the picture count as black. At most 100 markers; none when the
// marker is empty.
std::vector<Point> FindPickMarkers(const PixelView& picture, const Rect& area, const Bitmap& marker,
                                   std::int32_t tolerance);

}  // namespace kestrel
