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

inline void Store(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// 16 pixels from x of a row split into planes `stride` apart.
inline Channels LoadPlanes(const std::uint8_t* planes, std::ptrdiff_t stride, std::int32_t x) {
  return {Load(planes + x), Load(planes + stride + x), Load(planes + 2 * stride + x)};
}

// One test's bounds held in registers across a loop.
struct WideTest {
  __m128i low[3], range[3];
};

inline WideTest LoadTest(const std::uint8_t (&b)[6][16]) {
  auto wide = [&](int k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(b[k])); };
  return {{wide(0), wide(1), wide(2)}, {wide(3), wide(4), wide(5)}};
}

// Bit k set when pixel k lies inside the bounds: a byte lies inside when its
// distance above the lowest passing value, taken modulo 256, is within the
// range.
inline std::uint32_t InsideMask(const Channels& p, const WideTest& t) {
  const __m128i outside =
      _mm_or_si128(_mm_or_si128(_mm_subs_epu8(_mm_sub_epi8(p.blue, t.low[0]), t.range[0]),
                                _mm_subs_epu8(_mm_sub_epi8(p.green, t.low[1]), t.range[1])),
                   _mm_subs_epu8(_mm_sub_epi8(p.red, t.low[2]), t.range[2]));
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(outside, _mm_setzero_si128())));
}

// The first n elements of v, which grows to hold them and never shrinks.
template <class T>
T* Room(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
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
  auto store = [&](const Channels& c) {
    Store(planes + x, c.blue);
    Store(planes + planeStride_ + x, c.green);
    Store(planes + 2 * planeStride_ + x, c.red);
  };
  // Screen captures have 4 bytes per pixel: their loop has no test of it.
  if (bytesPerPixel_ == 4) {
    for (; x + kStep <= view.width; x += kStep) {
      store(Split32(row + 4 * static_cast<std::ptrdiff_t>(x)));
    }
  } else {
    for (; x + kStep <= view.width; x += kStep) {
      store(Split24(row + 3 * static_cast<std::ptrdiff_t>(x)));
    }
  }
  for (; x < view.width; ++x) {
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel_;
    planes[x] = p[0];
    planes[planeStride_ + x] = p[1];
    planes[2 * planeStride_ + x] = p[2];
  }
  return planes;
}

void ManyAnchorFilter::Setup(std::span<const std::int32_t> counts) const {
  setupCounts_.assign(counts.begin(), counts.end());
  // The longest row of candidates among each test's images; the tests with
  // none are left out, and the others numbered in `slotOfTest`.
  const std::size_t testCount = firstTests_.size();
  std::int32_t* const longest = Room(longest_, testCount);
  std::fill_n(longest, testCount, 0);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    longest[firstTestOf_[i]] = std::max(longest[firstTestOf_[i]], counts[i]);
  }
  std::size_t* const slotOfTest = Room(slotOfTest_, testCount);
  most_ = 0;
  neededTests_.clear();
  for (std::size_t t = 0; t < testCount; ++t) {
    if (longest[t] <= 0) continue;
    slotOfTest[t] = neededTests_.size();
    neededTests_.push_back(t);
    most_ = std::max(most_, longest[t]);
  }
  active_.clear();
  for (const std::size_t i : imagesByTest_) {
    if (counts[i] > 0) active_.push_back({i, slotOfTest[firstTestOf_[i]], counts[i]});
  }
}

void ManyAnchorFilter::FilterRow(const PixelView& view, std::int32_t y,
                                 std::span<const std::int32_t> counts,
                                 std::vector<std::vector<std::int32_t>>& passed) const {
  Clear(counts, passed);
  // The counts change only as images are found or reach the view's foot,
  // so what follows from them is kept for the rows after.
  if (!std::equal(counts.begin(), counts.end(), setupCounts_.begin(), setupCounts_.end())) {
    Setup(counts);
  }
  const std::int32_t most = most_;
  if (most == 0) return;
  // The candidates' row and the rows the anchors look at. They lie less
  // than the ring's length apart, so each has its own slot; rows below the
  // view are left out, as no image with candidates left reaches them.
  const std::uint8_t* row = SplitRow(view, y);
  const std::int32_t slot = y % ringRows_;
  auto planesOf = [&](std::int32_t dy) {
    std::int32_t s = slot + dy;
    if (s >= ringRows_) s -= ringRows_;
    const auto k = static_cast<std::size_t>(s);
    return planeRows_[k] == y + dy
               ? planes_.data() + static_cast<std::ptrdiff_t>(k) * 3 * planeStride_
               : SplitRow(view, y + dy);
  };
  const std::uint8_t** const anchorRowPlanes = Room(anchorRowPlanes_, anchorRows_.size());
  for (std::size_t r = 0; r < anchorRows_.size(); ++r) {
    anchorRowPlanes[r] = y + anchorRows_[r] < view.height ? planesOf(anchorRows_[r]) : nullptr;
  }
  const std::ptrdiff_t stride = planeStride_;

  // The row is tested one test at a time, each keeping the steps that pass
  // it in a list for the next rather than branching on every step: which
  // steps pass is as good as random to the processor. The last step of a
  // row reads into the planes' padding; its candidates past an image's last
  // one are masked off.
  const std::int32_t stepCount = (most + kStep - 1) / kStep;
  std::int32_t* steps = Room(steps_, static_cast<std::size_t>(stepCount));
  std::int32_t stepsLeft = 0;
  if (neededTests_.size() > 1) {
    const WideTest all = LoadTest(wideFirstUnion_.bytes);
    for (std::int32_t x = 0; x < most; x += kStep) {
      steps[stepsLeft] = x;
      stepsLeft += InsideMask(LoadPlanes(row, stride, x), all) != 0 ? 1 : 0;
    }
  } else {
    for (std::int32_t x = 0; x < most; x += kStep) steps[stepsLeft++] = x;
  }

  // The first-pixel tests two at a time, to load each step's pixels once
  // for both.
  const std::size_t tests = neededTests_.size();
  const auto room = static_cast<std::size_t>(stepCount);
  StepMask* const firstPassedAll = Room(firstPassed_, tests * room);
  std::int32_t* const firstPassedCounts = Room(firstPassedCounts_, tests);
  std::size_t n = 0;
  for (; n + 1 < tests; n += 2) {
    const WideTest a = LoadTest(wideFirstTests_[neededTests_[n]].bytes);
    const WideTest b = LoadTest(wideFirstTests_[neededTests_[n + 1]].bytes);
    StepMask* passedA = firstPassedAll + n * room;
    StepMask* passedB = passedA + room;
    std::int32_t countA = 0, countB = 0;
    for (std::int32_t k = 0; k < stepsLeft; ++k) {
      const std::int32_t x = steps[k];
      const Channels pixels = LoadPlanes(row, stride, x);
      const std::uint32_t maskA = InsideMask(pixels, a);
      const std::uint32_t maskB = InsideMask(pixels, b);
      passedA[countA] = {x, maskA};
      countA += maskA != 0 ? 1 : 0;
      passedB[countB] = {x, maskB};
      countB += maskB != 0 ? 1 : 0;
    }
    firstPassedCounts[n] = countA;
    firstPassedCounts[n + 1] = countB;
  }
  if (n < tests) {
    const WideTest a = LoadTest(wideFirstTests_[neededTests_[n]].bytes);
    StepMask* passedA = firstPassedAll + n * room;
    std::int32_t countA = 0;
    for (std::int32_t k = 0; k < stepsLeft; ++k) {
      const std::int32_t x = steps[k];
      const std::uint32_t maskA = InsideMask(LoadPlanes(row, stride, x), a);
      passedA[countA] = {x, maskA};
      countA += maskA != 0 ? 1 : 0;
    }
    firstPassedCounts[n] = countA;
  }

  // Then each image's anchor test on the steps that passed its first one.
  StepMask* const bothPassed = Room(bothPassed_, room);
  for (const ActiveImage& image : active_) {
    const std::size_t i = image.index;
    const std::int32_t count = image.count;
    const std::size_t testSlot = image.testSlot;
    const StepMask* firstPassed = firstPassedAll + testSlot * room;
    const StepMask* firstEnd = firstPassed + firstPassedCounts[testSlot];
    // The steps holding candidates of this image; the last may hold some
    // past its last one.
    const StepMask* end = std::lower_bound(
        firstPassed, firstEnd, count, [](const StepMask& f, std::int32_t c) { return f.x < c; });
    if (end == firstPassed) continue;
    const WideTest anchor = LoadTest(wideAnchorTests_[i].bytes);
    const std::uint8_t* anchorPlanes = anchorRowPlanes[anchorRowOf_[i]] + anchors_[i].x;
    std::int32_t bothCount = 0;
    for (const StepMask* f = firstPassed; f != end; ++f) {
      const std::uint32_t mask =
          f->mask & InsideMask(LoadPlanes(anchorPlanes, stride, f->x), anchor);
      bothPassed[bothCount] = {f->x, mask};
      bothCount += mask != 0 ? 1 : 0;
    }
    if (hasCheck_[i] && bothCount > 0) {
      const WideTest check = LoadTest(wideCheckTests_[i].bytes);
      const std::uint8_t* checkPlanes = planesOf(checks_[i].y) + checks_[i].x;
      std::int32_t checkedCount = 0;
      for (std::int32_t b = 0; b < bothCount; ++b) {
        const StepMask both = bothPassed[b];
        const std::uint32_t mask =
            both.mask & InsideMask(LoadPlanes(checkPlanes, stride, both.x), check);
        bothPassed[checkedCount] = {both.x, mask};
        checkedCount += mask != 0 ? 1 : 0;
      }
      bothCount = checkedCount;
    }
    const std::int32_t inLast = count - (end - 1)->x;
    if (bothCount > 0 && inLast < kStep && bothPassed[bothCount - 1].x == (end - 1)->x) {
      bothPassed[bothCount - 1].mask &= (1u << inLast) - 1;
    }
    std::vector<std::int32_t>& out = passed[i];
    for (std::int32_t b = 0; b < bothCount; ++b) {
      for (std::uint32_t mask = bothPassed[b].mask; mask != 0; mask &= mask - 1) {
        out.push_back(bothPassed[b].x + std::countr_zero(mask));
      }
    }
  }
}

}  // namespace kestrel
