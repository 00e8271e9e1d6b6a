#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/geometry.h"
#include "screen/pixel_view.h"

// The pieces the single-image and the many-image template searches share.
namespace kestrel::template_match {

inline constexpr std::int32_t kMaxTolerance = 255;  // every channel difference fits within it

inline bool PixelWithin(const std::uint8_t* a, const std::uint8_t* b, int tolerance) {
  return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
         std::abs(a[2] - b[2]) <= tolerance;
}

// Whether the reference can be found in the image at all.
inline bool CanSearch(const PixelView& image, const PixelView& reference, int tolerance) {
  return !image.Empty() && !reference.Empty() && tolerance >= 0 && reference.width <= image.width &&
         reference.height <= image.height;
}

inline Point Centre(const PixelView& reference, std::int32_t ox, std::int32_t oy) {
  return {ox + reference.width / 2, oy + reference.height / 2};
}

// Whether every pixel of the reference placed with its top-left at (ox, oy)
// lies within the tolerance.
bool AgreesAt(const PixelView& image, const PixelView& reference, std::int32_t ox, std::int32_t oy,
              int tolerance);

// The reference pixel that differs most from its first pixel: where the first
// pixel is plain background, this one usually is not, so together they let
// few candidates through to the full comparison.
Point ChooseAnchor(const PixelView& reference);

}  // namespace kestrel::template_match
