#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/geometry.h"
#include "screen/pixel_view.h"

namespace kestrel {

// The prefilter of the many-image template search: tells, for a row of
// candidates, which ones have both anchor pixels of an image (its first pixel
// and the pixel most unlike it) within that image's tolerance, for every
// image at once. Each row is read once, split into planes of blue, green and
// red, and tested 16 candidates at a time; images whose first pixels share
// colour and tolerance share one test of them. The tests go over the whole
// row one after another, each over the steps of 16 the one before let
// through, so that no step waits on a branch the processor cannot foresee.
class ManyAnchorFilter {
 public:
  struct Anchors {
    std::uint32_t firstColour;   // 0x00BBGGRR
    std::uint32_t anchorColour;  // 0x00BBGGRR
    Point anchor;                // from the image's first pixel
    std::int32_t tolerance;      // clamped to 0..255
  };
  // The lowest value of each channel that passes, and how far above it the
  // highest one lies.
  struct Bounds {
    std::uint8_t low[3];  // blue, green, red
    std::uint8_t range[3];
  };

  ManyAnchorFilter(std::span<const Anchors> images, std::int32_t bytesPerPixel);

  // Candidate x of image i in row y has its first pixel at view.Pixel(x, y)
  // and its anchor pixel `anchor` further on. For every image i, replaces
  // passed[i] by the candidates among 0..counts[i]-1 that pass, in
  // increasing order; an image with counts[i] <= 0 is left out and gets
  // none. The caller keeps every candidate's pixels inside the view.
  void FilterRow(const PixelView& view, std::int32_t y, std::span<const std::int32_t> counts,
                 std::vector<std::vector<std::int32_t>>& passed) const;

  // From the next row on, candidates of image i must also have the pixel
  // `at` (from the image's first pixel) within the tolerance of `colour`
  // (0x00BBGGRR). For an image that passes its two anchors often by chance,
  // a third pixel tested here spares the caller most of its candidates.
  void AddCheck(std::size_t i, Point at, std::uint32_t colour);

 private:
  static bool Inside(const std::uint8_t* p, const Bounds& b) {
    return static_cast<std::uint8_t>(p[0] - b.low[0]) <= b.range[0] &&
           static_cast<std::uint8_t>(p[1] - b.low[1]) <= b.range[1] &&
           static_cast<std::uint8_t>(p[2] - b.low[2]) <= b.range[2];
  }
  // Empties every image's list of candidates.
  static void Clear(std::span<const std::int32_t> counts,
                    std::vector<std::vector<std::int32_t>>& passed);
  // Candidates x0..counts[i]-1 of image i, one at a time.
  void FilterTail(const PixelView& view, std::int32_t y, std::size_t i, std::int32_t x0,
                  std::int32_t count, std::vector<std::int32_t>& passed) const;

  // Bounds spread over 16 bytes each for testing 16 candidates at once:
  // the lows of blue, green and red, then their ranges.
  struct alignas(16) WideBounds {
    std::uint8_t bytes[6][16];
  };
  static WideBounds Widen(const Bounds& b);

  std::vector<Bounds> firstTests_;  // distinct first-pixel tests
  // The smallest bounds holding all first-pixel tests': most of a picture
  // lies outside them, and one test then serves them all.
  WideBounds wideFirstUnion_{};
  std::vector<WideBounds> wideFirstTests_;
  std::vector<std::size_t> firstTestOf_;  // per image: its entry in firstTests_
  // The images grouped by first-pixel test: those of test t are
  // imagesByTest_[testStart_[t] .. testStart_[t + 1]), in increasing order.
  std::vector<std::size_t> imagesByTest_;
  std::vector<std::size_t> testStart_;
  std::vector<Bounds> anchorTests_;  // per image
  std::vector<WideBounds> wideAnchorTests_;
  std::vector<std::int32_t> tolerances_;  // per image, clamped
  // Per image: whether it has a third pixel to test, where and its bounds.
  std::vector<bool> hasCheck_;
  std::vector<Point> checks_;
  std::vector<Bounds> checkTests_;
  std::vector<WideBounds> wideCheckTests_;
  std::vector<Point> anchors_;  // per image
  // The distinct rows below the candidates' row that anchors lie in, and
  // per image its entry there.
  std::vector<std::int32_t> anchorRows_;
  std::vector<std::size_t> anchorRowOf_;
  std::int32_t bytesPerPixel_;
  // Rows of the view split into planes of blue, green and red, each row once:
  // a ring of the rows from the candidates' row to the lowest anchor's or
  // third pixel's. Each plane has 16 bytes of padding after the row's last
  // pixel.
  // Where `planeRows_` holds -1 or another row, that slot is stale.
  const std::uint8_t* SplitRow(const PixelView& view, std::int32_t y) const;
  std::int32_t ringRows_ = 1;
  mutable std::vector<std::uint8_t> planes_;
  mutable std::vector<std::int32_t> planeRows_;
  mutable std::ptrdiff_t planeStride_ = 0;  // from one plane to the next
  mutable const std::uint8_t* planesTop_ = nullptr;
  // What FilterRow makes of the counts, kept while they stay the same: the
  // first-pixel tests some image needs, each test's slot among them, the
  // images with candidates grouped by test, and the longest row of them.
  struct ActiveImage {
    std::size_t index;
    std::size_t testSlot;
    std::int32_t count;
  };
  void Setup(std::span<const std::int32_t> counts) const;
  mutable std::vector<std::int32_t> setupCounts_;
  mutable std::vector<std::int32_t> longest_;  // per first-pixel test
  mutable std::vector<std::size_t> slotOfTest_;
  mutable std::vector<std::size_t> neededTests_;
  mutable std::vector<ActiveImage> active_;
  mutable std::int32_t most_ = 0;
  // Scratch space of FilterRow, kept to spare an allocation per row: the x
  // of each step of 16 candidates still in question, and the candidates of
  // a step that passed a test, bit k for candidate x + k.
  struct StepMask {
    std::int32_t x;
    std::uint32_t mask;
  };
  mutable std::vector<std::int32_t> steps_;
  mutable std::vector<StepMask> firstPassed_;  // per needed test, room for every step
  mutable std::vector<std::int32_t> firstPassedCounts_;
  mutable std::vector<StepMask> bothPassed_;
  mutable std::vector<const std::uint8_t*> anchorRowPlanes_;  // per entry of anchorRows_
};

}  // namespace kestrel
