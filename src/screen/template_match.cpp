/*
 * Compares a reference with one place in an image, and picks the reference pixel best suited to
 * rejecting places early.
 */
#include "screen/template_match.h"

namespace kestrel::template_match {

// The caller keeps the placed reference inside the image; no bounds are checked here.
bool AgreesAt(const PixelView& image, const PixelView& reference, std::int32_t ox, std::int32_t oy,
              int tolerance) {
  for (std::int32_t i = 0; i < reference.height; ++i) {
    const std::uint8_t* r = reference.Pixel(0, i);
    const std::uint8_t* p = image.Pixel(ox, oy + i);
    for (std::int32_t k = 0; k < reference.width; ++k) {
      if (!PixelWithin(p, r, tolerance)) return false;
      // Each pointer steps by its own pixel size, so the two pictures may differ in format.
      r += reference.bytesPerPixel;
      p += image.bytesPerPixel;
    }
  }
  return true;
}

Point ChooseAnchor(const PixelView& reference) {
  const std::uint8_t* first = reference.Pixel(0, 0);
  Point best{0, 0};
  // Starting below zero lets the first pixel win at distance 0, so a single-coloured reference
  // yields (0, 0). Ties keep the earliest pixel.
  int bestDistance = -1;
  for (std::int32_t y = 0; y < reference.height; ++y) {
    for (std::int32_t x = 0; x < reference.width; ++x) {
      const std::uint8_t* p = reference.Pixel(x, y);
      const int distance = std::max(
          {std::abs(p[0] - first[0]), std::abs(p[1] - first[1]), std::abs(p[2] - first[2])});
      if (distance > bestDistance) {
        bestDistance = distance;
        best = {x, y};
      }
    }
  }
  return best;
}

}  // namespace kestrel::template_match
