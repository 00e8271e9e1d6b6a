#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace kestrel {

// A glyph as rows of pixels, top row first, a bit per pixel set where it is
// text; rows may differ in width.
class GlyphPixels {
 public:
  // Appends a row of `width` background pixels, then marks text in it.
  void AddRow(std::int32_t width);
  void MarkText(std::int32_t x0, std::int32_t count);  // in the last row

  std::int32_t Height() const { return static_cast<std::int32_t>(rows_.size()); }
  std::int32_t Width(std::int32_t y) const { return rows_[static_cast<std::size_t>(y)].width; }
  bool IsText(std::int32_t x, std::int32_t y) const;
  std::int64_t TextCount() const { return textCount_; }

  // The pixels that are text in both, laid top-left on top-left.
  friend std::int64_t CommonText(const GlyphPixels& a, const GlyphPixels& b);

 private:
  struct Row {
    std::int32_t width = 0;
    std::vector<std::uint64_t> bits;  // pixel x is bit x % 64 of bits[x / 64]
  };
  std::vector<Row> rows_;
  std::int64_t textCount_ = 0;
};

// The run-length code of a glyph picture: row by row from the top, the
// lengths of the runs of background and text pixels (background first), 0
// after each row and -1 after the last. A pixel is background when it equals
// `background` in all three channels.
std::vector<std::int32_t> RunLengthCode(const Bitmap& glyph, std::uint32_t background);

// The pixels of a code (one of RunLengthCode, or a template's rows up to and
// without its character code).
GlyphPixels DecodeRuns(std::span<const std::int32_t> code);
// The pixels of a glyph picture, as DecodeRuns(RunLengthCode(glyph,
// background)) reads them.
GlyphPixels GlyphPixelsOf(const Bitmap& glyph, std::uint32_t background);

// Overlap of two glyphs laid top-left on top-left: the pixels that are text in
// both, as a percentage of the larger text count, truncated; 0 when neither
// has text. Pixels beyond the other's rows or row width count as background.
std::int32_t MatchScore(const GlyphPixels& a, const GlyphPixels& b);

// One glyph set of a glyph table: id, threshold (percent), and its templates.
struct GlyphTemplate {
  GlyphPixels pixels;
  char character;
};
struct GlyphSet {
  std::int32_t id = 0;
  std::int32_t threshold = 0;
  std::vector<GlyphTemplate> templates;
};

// The set of that id in a table laid out as sets of: id, threshold, 0, the
// templates (rows of runs each ended by 0, then the character's code: -9999
// for '0', -1..-9 for '1'..'9', -n for the character n) and the end mark
// 2000. nullopt when the table holds no such set or is malformed there.
std::optional<GlyphSet> FindGlyphSet(std::span<const std::int32_t> table, std::int32_t setId);

// The table code of a character and back: '0' is -9999, '1'..'9' are -1..-9,
// any other character c is -c.
std::int32_t CharacterCode(char c);
char CodeCharacter(std::int32_t code);

}  // namespace kestrel
