// The anchor prefilter in plain C++, for processors without SSE2.
#include "screen/anchor_filter.h"

namespace kestrel {
namespace {

bool PixelInside(const std::uint8_t* p, const std::uint8_t* low, const std::uint8_t* high) {
  return p[0] >= low[0] && p[0] <= high[0] && p[1] >= low[1] && p[1] <= high[1] &&
         p[2] >= low[2] && p[2] <= high[2];
}

}  // namespace

void AnchorFilter::FilterRow(const std::uint8_t* firstRow, const std::uint8_t* anchorRow,
                             std::int32_t count, std::vector<std::uint64_t>& passed) const {
  passed.assign(static_cast<std::size_t>((count + 63) / 64), 0);
  for (std::int32_t x = 0; x < count; ++x) {
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * bytesPerPixel_;
    if (PixelInside(firstRow + offset, firstLow_, firstHigh_) &&
        PixelInside(anchorRow + offset, anchorLow_, anchorHigh_)) {
      passed[static_cast<std::size_t>(x / 64)] |= std::uint64_t{1} << (x % 64);
    }
  }
}

}  // namespace kestrel
