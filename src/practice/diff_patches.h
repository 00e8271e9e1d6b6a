#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel::practice {

// Pixels closer than this (in grid cells of this many pixels) to another
// patch's pixels share its patch.
inline constexpr std::int32_t kPatchCellPx = 8;

// Rectangles that together hold every pixel where `a` and `b` differ, each
// the tight box of one cluster of differing pixels; clusters whose boxes
// would overlap are merged, so the rectangles never overlap. Empty when the
// pictures are equal, or when their sizes differ (nothing to compare).
std::vector<Rect> DiffPatches(const Bitmap& a, const Bitmap& b);

// Whether two rectangles share a pixel.
bool Overlap(const Rect& a, const Rect& b);

}  // namespace kestrel::practice
