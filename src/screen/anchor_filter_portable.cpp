// The anchor prefilter in plain C++, for processors without SSE2.
#include "screen/anchor_filter.h"

namespace kestrel {

void AnchorFilter::FilterRow(const std::uint8_t* firstRow, const std::uint8_t* anchorRow,
                             std::int32_t count, std::vector<std::uint64_t>& passed) const {
  // Rounds up to whole words, so 70 candidates take two and a count of 0 takes none. Starting from
  // zero bits means the loop only has to set those that pass; candidate 69 becomes bit 5 of word
  // 1.
  passed.assign(static_cast<std::size_t>((count + 63) / 64), 0);
  for (std::int32_t x = 0; x < count; ++x) {
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * bytesPerPixel_;
    if (Inside(firstRow + offset, firstLow_, firstHigh_) &&
        Inside(anchorRow + offset, anchorLow_, anchorHigh_)) {
      passed[static_cast<std::size_t>(x / 64)] |= std::uint64_t{1} << (x % 64);
    }
  }
}

}  // namespace kestrel
