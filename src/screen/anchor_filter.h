#pragma once

#include <cstdint>
#include <vector>

namespace kestrel {

// The template search's prefilter: tells, for a row of candidates at once,
// which ones have both anchor pixels (the reference's first pixel and the
// pixel most unlike it) within the tolerance in every channel. Only those
// need the full comparison.
class AnchorFilter {
 public:
  // Colours in the 0x00BBGGRR form; tolerance 0..255; 3 or 4 bytes per pixel.
  AnchorFilter(std::uint32_t firstColour, std::uint32_t anchorColour, std::int32_t tolerance,
               std::int32_t bytesPerPixel);

  // Candidate x of a row has its first pixel at firstRow + x * bytesPerPixel
  // and its anchor pixel at anchorRow + x * bytesPerPixel. Sets bit x of
  // `passed` (64 candidates per word) for every candidate 0..count-1 that
  // passes, clears the others.
  void FilterRow(const std::uint8_t* firstRow, const std::uint8_t* anchorRow, std::int32_t count,
                 std::vector<std::uint64_t>& passed) const;

 private:
  // Whether one pixel's three channels lie inside the bounds.
  static bool Inside(const std::uint8_t* p, const std::uint8_t* low, const std::uint8_t* high) {
    return p[0] >= low[0] && p[0] <= high[0] && p[1] >= low[1] && p[1] <= high[1] &&
           p[2] >= low[2] && p[2] <= high[2];
  }

  // Per byte of 16 pixels' worth (48 bytes at 3 bytes per pixel, 64 at 4):
  // the lowest and highest value that passes.
  alignas(16) std::uint8_t firstLow_[64];
  alignas(16) std::uint8_t firstHigh_[64];
  alignas(16) std::uint8_t anchorLow_[64];
  alignas(16) std::uint8_t anchorHigh_[64];
  std::int32_t bytesPerPixel_;
};

}  // namespace kestrel
