/*
 * Folds bytes one at a time into a 32-bit state through a table built at compile time. Both
 * overloads share the start value and Step, so a picture hashes like the same pixel bytes passed
 * as a span.
 */
#include "recog/glyph_hash.h"

#include <array>

namespace kestrel {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Eight shifts, one for each bit of the index; entry 1 comes out as 0x77073096.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t Step(std::uint32_t h, std::uint8_t b) {
  return ~(kCrcTable[(h ^ b) & 0xFF] ^ (h >> 8));
}

}  // namespace

std::uint32_t GlyphHash(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) h = Step(h, b);
  return h;
}

std::uint32_t GlyphHash(const Bitmap& glyph) {
  std::uint32_t h = 0xFFFFFFFFu;
  for (std::int32_t y = 0; y < glyph.height; ++y) {
    for (std::int32_t x = 0; x < glyph.width; ++x) {
      const std::uint32_t c = glyph.Colour(x, y);  // 0x00BBGGRR
      // The casts keep the low byte. The order blue, green, red is part of the fingerprint, and
      // changing it changes the result.
      h = Step(h, static_cast<std::uint8_t>(c >> 16));
      h = Step(h, static_cast<std::uint8_t>(c >> 8));
      h = Step(h, static_cast<std::uint8_t>(c));
    }
  }
  return h;
}

}  // namespace kestrel
