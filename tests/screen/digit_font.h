#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "recog/glyph_code.h"
#include "tests/support/pictures.h"

namespace kestrel::testing_game {

// A 3 x 5 digit font for drawing numbers the recogniser can read back, and
// the glyph table that reads it (sets 2004 and 2005).
inline const char* DigitRows(int d) {
  static const char* const kDigits[10] = {"####.##.##.####", "..#..#..#..#..#", "###..#####..###",
                                          "###..####..####", "#.##.####..#..#", "####..###..####",
                                          "####..####.####", "###..#..#..#..#", "####.#####.####",
                                          "####.####..####"};
  return kDigits[d];
}

inline constexpr std::uint32_t kDigitInk = 0xFEFEFE;

// Draws `value` with its first glyph's left column at `at` (top row at.y),
// one blank column between glyphs.
inline void DrawNumber(Bitmap& into, Point at, std::int64_t value) {
  const std::string text = std::to_string(value);
  std::int32_t x = at.x;
  for (char c : text) {
    const char* rows = DigitRows(c - '0');
    for (int y = 0; y < 5; ++y)
      for (int k = 0; k < 3; ++k)
        if (rows[y * 3 + k] == '#') into.SetColour(x + k, at.y + y, kDigitInk);
    x += 4;
  }
}

inline std::vector<std::int32_t> DigitGlyphTable() {
  std::vector<std::int32_t> table;
  for (std::int32_t set : {2004, 2005}) {
    table.insert(table.end(), {set, set == 2004 ? 75 : 50, 0});
    for (int d = 0; d < 10; ++d) {
      // Cut as the recogniser cuts: from the blank column before the ink to
      // the blank column after it.
      std::int32_t first = 3, last = 0;
      for (int y = 0; y < 5; ++y)
        for (int k = 0; k < 3; ++k)
          if (DigitRows(d)[y * 3 + k] == '#') {
            first = std::min(first, k);
            last = std::max(last, k);
          }
      Bitmap glyph = pictures::Solid(last - first + 3, 5, 0x000000);
      DrawNumber(glyph, {1 - first, 0}, d);
      std::vector<std::int32_t> code = RunLengthCode(glyph, 0x000000);
      code.back() = CharacterCode(static_cast<char>('0' + d));
      table.insert(table.end(), code.begin(), code.end());
    }
    table.push_back(2000);
  }
  return table;
}

}  // namespace kestrel::testing_game
