// The many-image prefilter with SSE2, part of the x86-64 baseline: 16
// candidates per step, their pixels split into a register per channel once
// and tested against every image's bounds.
#include <emmintrin.h>

#include <algorithm>
#include <bit>

#include "screen/many_anchor_filter.h"

namespace kestrel {
namespace {

constexpr std::int32_t kStep = 16;

struct Channels {
  __m128i blue, green, red;
};

inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// 16 pixels of 4 bytes, one channel per register.
inline Channels Split32(const std::uint8_t* p) {
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
  __m128i blueRed[4], greenPad[4];
  for (int i = 0; i < 4; ++i) {
    const __m128i v = Load(p + 16 * i);
    blueRed[i] = _mm_and_si128(v, lowBytes);
    greenPad[i] = _mm_srli_epi16(v, 8);
  }
  const __m128i br01 = _mm_packus_epi16(blueRed[0], blueRed[1]);
  const __m128i br23 = _mm_packus_epi16(blueRed[2], blueRed[3]);
  const __m128i ga01 = _mm_packus_epi16(greenPad[0], greenPad[1]);
  const __m128i ga23 = _mm_packus_epi16(greenPad[2], greenPad[3]);
  return {_mm_packus_epi16(_mm_and_si128(br01, lowBytes), _mm_and_si128(br23, lowBytes)),
          _mm_packus_epi16(_mm_and_si128(ga01, lowBytes), _mm_and_si128(ga23, lowBytes)),
          _mm_packus_epi16(_mm_srli_epi16(br01, 8), _mm_srli_epi16(br23, 8))};
}

// 16 pixels of 3 bytes, one channel per register. SSE2 has no byte shuffle,
// and pictures of 3 bytes per pixel come from files, not from the screen.
inline Channels Split24(const std::uint8_t* p) {
  alignas(16) std::uint8_t planes[3][kStep];
  for (int k = 0; k < kStep; ++k) {
    planes[0][k] = p[3 * k];
    planes[1][k] = p[3 * k + 1];
    planes[2][k] = p[3 * k + 2];
  }
  return {_mm_load_si128(reinterpret_cast<const __m128i*>(planes[0])),
          _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1])),
          _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]))};
}

inline Channels Split(const std::uint8_t* p, std::int32_t bytesPerPixel) {
  return bytesPerPixel == 4 ? Split32(p) : Split24(p);
}

inline void Store(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// 16 pixels from x of a row split into planes `stride` apart.
inline Channels LoadPlanes(const std::uint8_t* planes, std::ptrdiff_t stride, std::int32_t x) {
  return {Load(planes + x), Load(planes + stride + x), Load(planes + 2 * stride + x)};
}

// Bit k set when pixel k lies inside the bounds: a byte lies inside when its
// distance above the lowest passing value, taken modulo 256, is within the
// range.
inline std::uint32_t InsideMask(const Channels& p, const std::uint8_t (&b)[6][16]) {
  auto wide = [&](int k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(b[k])); };
  const __m128i outside =
      _mm_or_si128(_mm_or_si128(_mm_subs_epu8(_mm_sub_epi8(p.blue, wide(0)), wide(3)),
                                _mm_subs_epu8(_mm_sub_epi8(p.green, wide(1)), wide(4))),
                   _mm_subs_epu8(_mm_sub_epi8(p.red, wide(2)), wide(5)));
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(outside, _mm_setzero_si128())));
}

}  // namespace

const std::uint8_t* ManyAnchorFilter::SplitRow(const PixelView& view, std::int32_t y) const {
  if (planesTop_ != view.top || planeStride_ < view.width) {
    planesTop_ = view.top;
    planeStride_ = view.width + kStep;
    planes_.assign(static_cast<std::size_t>(ringRows_ * 3 * planeStride_), 0);
    planeRows_.assign(static_cast<std::size_t>(ringRows_), -1);
  }
  const auto slot = static_cast<std::size_t>(y % ringRows_);
  std::uint8_t* planes = planes_.data() + static_cast<std::ptrdiff_t>(slot) * 3 * planeStride_;
  if (planeRows_[slot] == y) return planes;
  planeRows_[slot] = y;
  const std::uint8_t* row = view.Pixel(0, y);
  std::int32_t x = 0;
  for (; x + kStep <= view.width; x += kStep) {
    const Channels c = Split(row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel_, bytesPerPixel_);
    Store(planes + x, c.blue);
    Store(planes + planeStride_ + x, c.green);
    Store(planes + 2 * planeStride_ + x, c.red);
  }
  for (; x < view.width; ++x) {
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel_;
    planes[x] = p[0];
    planes[planeStride_ + x] = p[1];
    planes[2 * planeStride_ + x] = p[2];
  }
  return planes;
}

void ManyAnchorFilter::FilterRow(const PixelView& view, std::int32_t y,
                                 std::span<const std::int32_t> counts,
                                 std::vector<std::vector<std::int32_t>>& passed) const {
  Clear(counts, passed);
  // Only the first-pixel tests some image still needs are made, each
  // followed by the anchor tests of its images.
  std::int32_t most = 0;
  neededTests_.clear();
  for (std::vector<std::size_t>& images : imagesOfTest_) images.clear();
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] <= 0) continue;
    const std::size_t t = firstTestOf_[i];
    if (imagesOfTest_[t].empty()) neededTests_.push_back(t);
    imagesOfTest_[t].push_back(i);
    most = std::max(most, counts[i]);
  }
  if (most == 0) return;
  // The rows the anchors look at, split before the candidates' row so that
  // a small ring holds them all.
  anchorPlanes_.resize(counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] > 0) anchorPlanes_[i] = SplitRow(view, y + anchors_[i].y) + anchors_[i].x;
  }
  const std::uint8_t* row = SplitRow(view, y);
  const std::ptrdiff_t stride = planeStride_;
  // The last step of a row reads into the planes' padding; its candidates
  // past the image's last one are masked off.
  for (std::int32_t x = 0; x < most; x += kStep) {
    const Channels pixels = LoadPlanes(row, stride, x);
    if (neededTests_.size() > 1 && InsideMask(pixels, wideFirstUnion_.bytes) == 0) continue;
    for (std::size_t t : neededTests_) {
      const std::uint32_t firstMask = InsideMask(pixels, wideFirstTests_[t].bytes);
      if (firstMask == 0) continue;
      for (std::size_t i : imagesOfTest_[t]) {
        const std::int32_t left = counts[i] - x;
        if (left <= 0) continue;
        const std::uint32_t wanted = left >= kStep ? 0xFFFFu : (1u << left) - 1;
        if ((firstMask & wanted) == 0) continue;
        const Channels anchor = LoadPlanes(anchorPlanes_[i], stride, x);
        for (std::uint32_t mask =
                 firstMask & wanted & InsideMask(anchor, wideAnchorTests_[i].bytes);
             mask != 0; mask &= mask - 1) {
          passed[i].push_back(x + std::countr_zero(mask));
        }
      }
    }
  }
}

}  // namespace kestrel
