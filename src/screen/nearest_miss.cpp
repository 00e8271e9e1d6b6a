/*
 * Tries the reference at each place where it fits, row by row, and keeps the place with the fewest
 * pixels outside the tolerance.
 */
#include "screen/nearest_miss.h"

#include <algorithm>
#include <cstdlib>

namespace kestrel {

std::optional<NearestMiss> FindNearestMiss(const PixelView& image, const PixelView& reference,
                                           int tolerance) {
  if (image.Empty() || reference.Empty() || reference.width > image.width ||
      reference.height > image.height) {
    return std::nullopt;
  }
  const std::int64_t pixels = static_cast<std::int64_t>(reference.width) * reference.height;
  // One more than a place can reach, so the first place replaces this even if all its pixels
  // differ.
  NearestMiss best{{0, 0}, pixels + 1, pixels, 0};
  for (std::int32_t oy = 0; oy + reference.height <= image.height; ++oy) {
    for (std::int32_t ox = 0; ox + reference.width <= image.width; ++ox) {
      std::int64_t differing = 0;
      std::int32_t largest = 0;
      // Give up on a place as soon as it cannot beat the best one.
      for (std::int32_t y = 0; y < reference.height && differing < best.differing; ++y) {
        for (std::int32_t x = 0; x < reference.width; ++x) {
          const std::uint8_t* r = reference.Pixel(x, y);
          const std::uint8_t* p = image.Pixel(ox + x, oy + y);
          const int d =
              std::max({std::abs(r[0] - p[0]), std::abs(r[1] - p[1]), std::abs(r[2] - p[2])});
          largest = std::max(largest, d);
          if (d > tolerance) ++differing;
        }
      }
      // A place given up early never passes this test, so the stored largest difference covers the
      // whole reference. On equal counts the earlier place stays.
      if (differing < best.differing) best = {{ox, oy}, differing, pixels, largest};
    }
  }
  return best;
}

}  // namespace kestrel
