// The anchor prefilter in plain C++, for processors without SSE2.
#include <cstdlib>

#include "screen/anchor_filter.h"

namespace kestrel {

std::uint32_t AnchorMask16(const std::uint8_t* first, std::int32_t bytesPerPixel,
                           std::uint32_t colour, std::int32_t tolerance) {
  const int r = static_cast<int>(colour & 0xFF);
  const int g = static_cast<int>((colour >> 8) & 0xFF);
  const int b = static_cast<int>((colour >> 16) & 0xFF);
  std::uint32_t mask = 0;
  for (int k = 0; k < 16; ++k, first += bytesPerPixel) {
    if (std::abs(first[0] - b) <= tolerance && std::abs(first[1] - g) <= tolerance &&
        std::abs(first[2] - r) <= tolerance) {
      mask |= 1u << k;
    }
  }
  return mask;
}

}  // namespace kestrel
