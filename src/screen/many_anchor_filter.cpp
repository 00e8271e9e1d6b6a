/*
 * Prepares colour tests for many reference images at once, so that one pass over a row can serve
 * them together. The constructor turns each image's first and anchor colours into channel bounds,
 * shares equal first-pixel tests between images and groups the images by test. AddCheck may then
 * give an image a third pixel to test, using the tolerance stored by the constructor. FilterTail
 * applies an image's tests to one candidate after another and appends those that pass, while Clear
 * empties the result lists beforehand.
 */
#include "screen/many_anchor_filter.h"

#include <algorithm>

namespace kestrel {
namespace {

// Keeps the lowest value and the distance to the highest. Both ends are clamped first, so channel
// 250 with tolerance 10 gives low 240 and range 15.
ManyAnchorFilter::Bounds BoundsOf(std::uint32_t colour, std::int32_t tolerance) {
  ManyAnchorFilter::Bounds b{};
  const int channels[3] = {static_cast<int>((colour >> 16) & 0xFF),
                           static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF)};
  for (int c = 0; c < 3; ++c) {
    const int low = std::max(0, channels[c] - tolerance);
    const int high = std::min(255, channels[c] + tolerance);
    b.low[c] = static_cast<std::uint8_t>(low);
    b.range[c] = static_cast<std::uint8_t>(high - low);
  }
  return b;
}

// Compares the clamped bounds, not the colours, so different colours can share a test: with
// tolerance 255 any two colours give 0..255 in each channel.
bool SameBounds(const ManyAnchorFilter::Bounds& a, const ManyAnchorFilter::Bounds& b) {
  return std::equal(a.low, a.low + 3, b.low) && std::equal(a.range, a.range + 3, b.range);
}

}  // namespace

ManyAnchorFilter::ManyAnchorFilter(std::span<const Anchors> images, std::int32_t bytesPerPixel)
    : bytesPerPixel_(bytesPerPixel) {
  for (const Anchors& image : images) {
    const std::int32_t tolerance = std::clamp(image.tolerance, 0, 255);
    const Bounds first = BoundsOf(image.firstColour, tolerance);
    const auto same = std::find_if(firstTests_.begin(), firstTests_.end(),
                                   [&](const Bounds& b) { return SameBounds(b, first); });
    // When no equal test exists, the distance to the end is the index the new test is about to
    // get. It has to be taken before push_back, which may invalidate the iterator.
    firstTestOf_.push_back(static_cast<std::size_t>(same - firstTests_.begin()));
    if (same == firstTests_.end()) {
      firstTests_.push_back(first);
      wideFirstTests_.push_back(Widen(first));
    }
    anchorTests_.push_back(BoundsOf(image.anchorColour, tolerance));
    wideAnchorTests_.push_back(Widen(anchorTests_.back()));
    anchors_.push_back(image.anchor);
    tolerances_.push_back(tolerance);
    const auto row = std::find(anchorRows_.begin(), anchorRows_.end(), image.anchor.y);
    anchorRowOf_.push_back(static_cast<std::size_t>(row - anchorRows_.begin()));
    if (row == anchorRows_.end()) anchorRows_.push_back(image.anchor.y);
    // One more than the largest anchor row, as rows count from 0: an anchor 7 rows down needs 8.
    ringRows_ = std::max(ringRows_, image.anchor.y + 1);
  }
  // Groups image indices by first test with a counting sort. The images of test t end up in
  // imagesByTest_ from testStart_[t] up to, but not including, testStart_[t + 1], in ascending
  // order. For firstTestOf_ = {0, 1, 0} the starts become {0, 2, 3} and the images {0, 2, 1}.
  testStart_.assign(firstTests_.size() + 1, 0);
  for (const std::size_t t : firstTestOf_) ++testStart_[t + 1];
  for (std::size_t t = 0; t < firstTests_.size(); ++t) testStart_[t + 1] += testStart_[t];
  imagesByTest_.resize(firstTestOf_.size());
  // A separate copy serves as the write positions, so testStart_ itself stays intact.
  std::vector<std::size_t> next(testStart_.begin(), testStart_.end() - 1);
  for (std::size_t i = 0; i < firstTestOf_.size(); ++i) imagesByTest_[next[firstTestOf_[i]]++] = i;
  // One range per channel that spans the first tests. It can only rule pixels out: ranges 10..30
  // and 50..60 join to 10..60, which also admits 40.
  Bounds all = firstTests_.empty() ? Bounds{} : firstTests_.front();
  for (const Bounds& b : firstTests_) {
    for (int c = 0; c < 3; ++c) {
      // Taken before low is changed, because the old high end is derived from the old low.
      const int high = std::max(all.low[c] + all.range[c], b.low[c] + b.range[c]);
      all.low[c] = std::min(all.low[c], b.low[c]);
      all.range[c] = static_cast<std::uint8_t>(high - all.low[c]);
    }
  }
  wideFirstUnion_ = Widen(all);
  hasCheck_.assign(images.size(), false);
  checks_.resize(images.size());
  checkTests_.resize(images.size());
  wideCheckTests_.resize(images.size());
}

// i must be the index of an image given to the constructor. An image has one check at most; a
// second call replaces the first.
void ManyAnchorFilter::AddCheck(std::size_t i, Point at, std::uint32_t colour) {
  hasCheck_[i] = true;
  checks_[i] = at;
  checkTests_[i] = BoundsOf(colour, tolerances_[i]);
  wideCheckTests_[i] = Widen(checkTests_[i]);
  if (at.y >= ringRows_) {
    // The ring of split rows must reach the check's row too.
    ringRows_ = at.y + 1;
    planesTop_ = nullptr;
  }
}

ManyAnchorFilter::WideBounds ManyAnchorFilter::Widen(const Bounds& b) {
  WideBounds w{};
  for (int c = 0; c < 3; ++c) {
    // Rows 0 to 2 hold the lows and rows 3 to 5 the ranges, each value repeated 16 times.
    std::fill_n(w.bytes[c], 16, b.low[c]);
    std::fill_n(w.bytes[3 + c], 16, b.range[c]);
  }
  return w;
}

void ManyAnchorFilter::Clear(std::span<const std::int32_t> counts,
                             std::vector<std::vector<std::int32_t>>& passed) {
  passed.resize(counts.size());
  // Clearing the lists instead of replacing them keeps their memory for the next use.
  for (std::vector<std::int32_t>& p : passed) p.clear();
}

void ManyAnchorFilter::FilterTail(const PixelView& view, std::int32_t y, std::size_t i,
                                  std::int32_t x0, std::int32_t count,
                                  std::vector<std::int32_t>& passed) const {
  // Returns before any pixel address is formed, as x0 may already lie past the last candidate.
  if (x0 >= count) return;
  const Bounds& first = firstTests_[firstTestOf_[i]];
  const Bounds& anchor = anchorTests_[i];
  const std::uint8_t* firstPixel = view.Pixel(x0, y);
  const std::uint8_t* anchorPixel = view.Pixel(x0 + anchors_[i].x, y + anchors_[i].y);
  const bool hasCheck = hasCheck_[i];
  const Bounds& check = checkTests_[i];
  // Without a check the pointer merely follows the first pixel, so that it can be advanced like
  // the others; the test below does not read it.
  const std::uint8_t* checkPixel =
      hasCheck ? view.Pixel(x0 + checks_[i].x, y + checks_[i].y) : firstPixel;
  for (std::int32_t x = x0; x < count; ++x) {
    if (Inside(firstPixel, first) && Inside(anchorPixel, anchor) &&
        (!hasCheck || Inside(checkPixel, check))) {
      passed.push_back(x);
    }
    firstPixel += bytesPerPixel_;
    anchorPixel += bytesPerPixel_;
    checkPixel += bytesPerPixel_;
  }
}

}  // namespace kestrel
