/*
 * Prepares, once per filter, the byte limits that FilterRow later compares both anchor pixels
 * with, laid out so that 16 pixels can be tested together or a single one against the first three
 * entries.
 */
#include "screen/anchor_filter.h"

#include <algorithm>

namespace kestrel {
namespace {

void Bounds(std::uint32_t colour, std::int32_t tolerance, std::int32_t bytesPerPixel,
            std::uint8_t* low, std::uint8_t* high) {
  // Index 0 takes bits 16..23 of the colour because that channel comes first in a pixel's bytes.
  const int channels[3] = {static_cast<int>((colour >> 16) & 0xFF),
                           static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF)};
  for (int i = 0; i < 16 * bytesPerPixel; ++i) {
    const int c = i % bytesPerPixel;
    if (c == 3) {  // padding byte: anything passes
      low[i] = 0;
      high[i] = 255;
    } else {
      // Both limits stop at the ends of the byte range so the casts cannot wrap: channel 250 with
      // tolerance 10 gives 240..255.
      low[i] = static_cast<std::uint8_t>(std::max(0, channels[c] - tolerance));
      high[i] = static_cast<std::uint8_t>(std::min(255, channels[c] + tolerance));
    }
  }
}

}  // namespace

AnchorFilter::AnchorFilter(std::uint32_t firstColour, std::uint32_t anchorColour,
                           std::int32_t tolerance, std::int32_t bytesPerPixel)
    : bytesPerPixel_(bytesPerPixel) {
  tolerance = std::clamp(tolerance, 0, 255);
  Bounds(firstColour, tolerance, bytesPerPixel, firstLow_, firstHigh_);
  Bounds(anchorColour, tolerance, bytesPerPixel, anchorLow_, anchorHigh_);
}

}  // namespace kestrel
