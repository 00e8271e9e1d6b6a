// The anchor prefilter with SSE2, part of the x86-64 baseline.
#include <emmintrin.h>

#include <bit>

#include "screen/anchor_filter.h"

namespace kestrel {
namespace {

// Per byte: 0xFF where |pixel - colour| <= tolerance.
inline __m128i BytesWithin(__m128i pixels, __m128i colour, __m128i tolerance) {
  const __m128i diff = _mm_or_si128(_mm_subs_epu8(pixels, colour), _mm_subs_epu8(colour, pixels));
  return _mm_cmpeq_epi8(_mm_subs_epu8(diff, tolerance), _mm_setzero_si128());
}

std::uint32_t Mask32Bit(const std::uint8_t* first, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                        std::uint8_t t) {
  const __m128i colour = _mm_setr_epi8(static_cast<char>(b), static_cast<char>(g),
                                       static_cast<char>(r), 0, static_cast<char>(b),
                                       static_cast<char>(g), static_cast<char>(r), 0,
                                       static_cast<char>(b), static_cast<char>(g),
                                       static_cast<char>(r), 0, static_cast<char>(b),
                                       static_cast<char>(g), static_cast<char>(r), 0);
  // The fourth byte of a pixel is padding: any value agrees.
  const __m128i tolerance = _mm_setr_epi8(static_cast<char>(t), static_cast<char>(t),
                                          static_cast<char>(t), -1, static_cast<char>(t),
                                          static_cast<char>(t), static_cast<char>(t), -1,
                                          static_cast<char>(t), static_cast<char>(t),
                                          static_cast<char>(t), -1, static_cast<char>(t),
                                          static_cast<char>(t), static_cast<char>(t), -1);
  const __m128i all = _mm_set1_epi32(-1);
  __m128i lanes[4];
  for (int i = 0; i < 4; ++i) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * i));
    lanes[i] = _mm_cmpeq_epi32(BytesWithin(pixels, colour, tolerance), all);
  }
  const __m128i low = _mm_packs_epi32(lanes[0], lanes[1]);
  const __m128i high = _mm_packs_epi32(lanes[2], lanes[3]);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

std::uint32_t Mask24Bit(const std::uint8_t* first, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                        std::uint8_t t) {
  // 16 pixels of three bytes fill three registers; the channel order repeats
  // every three registers' worth of bytes.
  alignas(16) std::uint8_t pattern[48];
  for (int i = 0; i < 48; i += 3) {
    pattern[i] = b;
    pattern[i + 1] = g;
    pattern[i + 2] = r;
  }
  const __m128i tolerance = _mm_set1_epi8(static_cast<char>(t));
  std::uint64_t bytesOk = 0;
  for (int i = 0; i < 3; ++i) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * i));
    const __m128i colour = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16 * i));
    bytesOk |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                   _mm_movemask_epi8(BytesWithin(pixels, colour, tolerance))))
               << (16 * i);
  }
  constexpr std::uint64_t kFirstByteOfEachPixel = 0x249249249249ULL;
  std::uint64_t pixelsOk = bytesOk & (bytesOk >> 1) & (bytesOk >> 2) & kFirstByteOfEachPixel;
  std::uint32_t mask = 0;
  while (pixelsOk != 0) {
    const int bit = std::countr_zero(pixelsOk);
    mask |= 1u << (bit / 3);
    pixelsOk &= pixelsOk - 1;
  }
  return mask;
}

}  // namespace

std::uint32_t AnchorMask16(const std::uint8_t* first, std::int32_t bytesPerPixel,
                           std::uint32_t colour, std::int32_t tolerance) {
  const auto r = static_cast<std::uint8_t>(colour);
  const auto g = static_cast<std::uint8_t>(colour >> 8);
  const auto b = static_cast<std::uint8_t>(colour >> 16);
  const auto t = static_cast<std::uint8_t>(tolerance);
  return bytesPerPixel == 4 ? Mask32Bit(first, b, g, r, t) : Mask24Bit(first, b, g, r, t);
}

}  // namespace kestrel
