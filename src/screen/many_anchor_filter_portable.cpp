// The many-image prefilter in plain C++, for processors without SSE2.
#include "screen/many_anchor_filter.h"

namespace kestrel {

void ManyAnchorFilter::FilterRow(const PixelView& view, std::int32_t y,
                                 std::span<const std::int32_t> counts,
                                 std::vector<std::vector<std::int32_t>>& passed) const {
  Clear(counts, passed);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] > 0) FilterTail(view, y, i, 0, counts[i], passed[i]);
  }
}

}  // namespace kestrel
