#pragma once

#include <cstdint>
#include <span>

namespace kestrel {

// Glyph set ids of the built-in table.
inline constexpr std::int32_t kRankGlyphs = 2013;       // small "Rank" texts
inline constexpr std::int32_t kDarkDigitGlyphs = 2001;  // dark grey digits
inline constexpr std::int32_t kBetGlyphs = 2004;        // the bet, near-white digits
inline constexpr std::int32_t kCoinGlyphs = 2005;       // the coin balance, near-white digits

// The built-in glyph table: sets of id, threshold, 0, templates, 2000.
std::span<const std::int32_t> BuiltInGlyphTable();

}  // namespace kestrel
