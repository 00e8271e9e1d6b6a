#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel {

inline constexpr std::uint32_t kSearchPenColour = 0x00FF00;  // green: searched rectangles
inline constexpr std::uint32_t kMatchPenColour = 0x0000FF;   // red: found matches

// Draws the one-pixel border of `rect` (both corners included) in `colour`;
// the parts outside the bitmap are skipped.
void DrawOutline(Bitmap& bitmap, const Rect& rect, std::uint32_t colour);

}  // namespace kestrel
