#pragma once

#include <cstddef>
#include <string>

namespace kestrel {

// What one frame of the ticker window draws. A line that fits (fit, the number
// of its leading characters that fit into the window, is not below its length)
// is drawn whole and still. A longer line is drawn from scrollIndex on, and
// when that tail is shorter than fit, kTickerSeparator and the whole line
// follow it, so the line wraps without a gap; the index then moves one
// character on, back to 0 at the end. An index beyond a line that has become
// shorter starts again at 0.
std::u32string NextFrame(const std::u32string& line, std::size_t fit, std::size_t& scrollIndex);

}  // namespace kestrel
