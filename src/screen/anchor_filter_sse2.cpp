// The anchor prefilter with SSE2, part of the x86-64 baseline: 16 candidates
// per step.
#include <emmintrin.h>

#include <bit>

#include "screen/anchor_filter.h"

namespace kestrel {
namespace {

inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// The address must be a multiple of 16. The bounds arrays meet this through their alignas(16) and
// offsets in steps of 16; pixel rows carry no such promise and go through Load.
inline __m128i LoadAligned(const std::uint8_t* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// Non-zero bytes where a byte lies outside [low, high].
inline __m128i Outside(__m128i bytes, __m128i low, __m128i high) {
  // Saturating subtraction stops at 0, so the first term is non-zero only above high and the
  // second only below low. With bounds 90..110, a byte of 120 gives 10 and a byte of 100 gives 0.
  return _mm_or_si128(_mm_subs_epu8(bytes, high), _mm_subs_epu8(low, bytes));
}

// 16 pixels of 4 bytes: bit k set when pixel k lies inside the bounds.
inline std::uint32_t Inside32(const std::uint8_t* p, const __m128i low[4], const __m128i high[4]) {
  const __m128i zero = _mm_setzero_si128();
  __m128i ok[4];
  // Comparing 32 bits at a time accepts a pixel only when its four bytes are all inside; the
  // padding byte has bounds 0..255 and so never rejects one.
  for (int i = 0; i < 4; ++i)
    ok[i] = _mm_cmpeq_epi32(Outside(Load(p + 16 * i), low[i], high[i]), zero);
  // Signed saturation keeps -1 and 0 unchanged while narrowing from 32 to 16 to 8 bits, and the
  // pixel order is kept, so byte k of the result belongs to pixel k.
  const __m128i packed =
      _mm_packs_epi16(_mm_packs_epi32(ok[0], ok[1]), _mm_packs_epi32(ok[2], ok[3]));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(packed));
}

// 16 pixels of 3 bytes: bit k set when pixel k lies inside the bounds.
inline std::uint32_t Inside24(const std::uint8_t* p, const __m128i low[3], const __m128i high[3]) {
  const __m128i zero = _mm_setzero_si128();
  // Pixels straddle the registers (pixel 5 takes bytes 15 to 17), so the byte results are first
  // joined into one 48-bit value.
  std::uint64_t bytesOk = 0;
  for (int i = 0; i < 3; ++i) {
    const __m128i ok = _mm_cmpeq_epi8(Outside(Load(p + 16 * i), low[i], high[i]), zero);
    bytesOk |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(ok)))
               << (16 * i);
  }
  constexpr std::uint64_t kFirstByteOfEachPixel = 0x249249249249ULL;
  // Bit 3k survives only if bits 3k, 3k+1 and 3k+2 were all set, which means the three channels of
  // pixel k passed.
  std::uint64_t pixelsOk = bytesOk & (bytesOk >> 1) & (bytesOk >> 2) & kFirstByteOfEachPixel;
  std::uint32_t mask = 0;
  while (pixelsOk != 0) {
    // Squeezes every third bit together: a lowest set bit at 15 becomes mask bit 5. The next line
    // then clears that bit, so the loop runs once per passing pixel.
    mask |= 1u << (std::countr_zero(pixelsOk) / 3);
    pixelsOk &= pixelsOk - 1;
  }
  return mask;
}

}  // namespace

void AnchorFilter::FilterRow(const std::uint8_t* firstRow, const std::uint8_t* anchorRow,
                             std::int32_t count, std::vector<std::uint64_t>& passed) const {
  passed.assign(static_cast<std::size_t>((count + 63) / 64), 0);
  const std::int32_t bpp = bytesPerPixel_;
  const int registers = bpp;  // 16 pixels fill 3 or 4 registers
  __m128i firstLow[4], firstHigh[4], anchorLow[4], anchorHigh[4];
  // At 3 bytes per pixel the fourth register of each array stays unset; Inside24 reads only three.
  for (int i = 0; i < registers; ++i) {
    firstLow[i] = LoadAligned(firstLow_ + 16 * i);
    firstHigh[i] = LoadAligned(firstHigh_ + 16 * i);
    anchorLow[i] = LoadAligned(anchorLow_ + 16 * i);
    anchorHigh[i] = LoadAligned(anchorHigh_ + 16 * i);
  }
  // A step reads 16 full pixels from a row, so the remainder is left to the single-pixel loop: of
  // 70 candidates, 64 go through here and 6 through the tail.
  const std::int32_t whole = count - count % 16;
  for (std::int32_t x = 0; x < whole; x += 16) {
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * bpp;
    std::uint32_t mask = bpp == 4 ? Inside32(firstRow + offset, firstLow, firstHigh)
                                  : Inside24(firstRow + offset, firstLow, firstHigh);
    if (mask == 0) continue;
    mask &= bpp == 4 ? Inside32(anchorRow + offset, anchorLow, anchorHigh)
                     : Inside24(anchorRow + offset, anchorLow, anchorHigh);
    // x is a multiple of 16, so the 16 mask bits never cross a word: x = 112 fills bits 48..63 of
    // word 1.
    passed[static_cast<std::size_t>(x / 64)] |= static_cast<std::uint64_t>(mask) << (x % 64);
  }
  for (std::int32_t x = whole; x < count; ++x) {
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * bpp;
    if (Inside(firstRow + offset, firstLow_, firstHigh_) &&
        Inside(anchorRow + offset, anchorLow_, anchorHigh_)) {
      passed[static_cast<std::size_t>(x / 64)] |= std::uint64_t{1} << (x % 64);
    }
  }
}

}  // namespace kestrel
