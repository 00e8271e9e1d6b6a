/*
 * Turns glyph pictures and glyph table entries into the same bit-per-pixel form and scores how
 * well two of them overlap. FindGlyphSet walks a table, collects the runs of each template and
 * passes them to DecodeRuns; a captured picture takes the direct way through GlyphPixelsOf.
 * MatchScore then compares the two by counting shared bits a word at a time. This relies on bits
 * past a row's width staying clear and on the text count being kept up to date by MarkText.
 */
#include "recog/glyph_code.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace kestrel {
namespace {

constexpr std::int32_t kRowEnd = 0;
constexpr std::int32_t kCodeEnd = -1;
// Ends a set only where a template would begin; after a template's first run, 2000 is an ordinary
// run length.
constexpr std::int32_t kSetEnd = 2000;
constexpr std::int32_t kZeroCode = -9999;
constexpr std::size_t kSetHeaderSize = 3;  // id, threshold, 0

constexpr std::int32_t kWordBits = 64;

std::size_t WordsFor(std::int32_t width) {
  // Rounds up: width 64 needs one word, 65 needs two, 0 none. The 64-bit sum cannot overflow near
  // the largest width.
  return static_cast<std::size_t>((std::int64_t{width} + kWordBits - 1) / kWordBits);
}

}  // namespace

void GlyphPixels::AddRow(std::int32_t width) {
  rows_.push_back({std::max(width, 0), std::vector<std::uint64_t>(WordsFor(std::max(width, 0)))});
}

void GlyphPixels::MarkText(std::int32_t x0, std::int32_t count) {
  Row& row = rows_.back();
  // Clips the run to the row, adding in 64 bits so that a large x0 and count cannot overflow.
  const auto end = static_cast<std::int32_t>(
      std::min<std::int64_t>(row.width, std::int64_t{x0} + std::max(count, 0)));
  for (std::int32_t x = std::max(x0, 0); x < end;) {
    // Whole words at a time where the run covers them.
    const std::int32_t bit = x % kWordBits;
    const std::int32_t take = std::min(kWordBits - bit, end - x);
    // A full word has its own case because shifting a 64-bit value by 64 is undefined. For x0 = 60
    // and count = 10, the first pass sets bits 60 to 63 and the second bits 0 to 5 of the next
    // word.
    const std::uint64_t mask =
        (take == kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << take) - 1) << bit;
    std::uint64_t& word = row.bits[static_cast<std::size_t>(x / kWordBits)];
    // Counts only bits that were still clear, so marking a pixel twice does not raise the text
    // count.
    textCount_ += std::popcount(mask & ~word);
    word |= mask;
    x += take;
  }
}

bool GlyphPixels::IsText(std::int32_t x, std::int32_t y) const {
  if (y < 0 || y >= Height()) return false;
  const Row& row = rows_[static_cast<std::size_t>(y)];
  if (x < 0 || x >= row.width) return false;
  return (row.bits[static_cast<std::size_t>(x / kWordBits)] >> (x % kWordBits)) & 1u;
}

std::int64_t CommonText(const GlyphPixels& a, const GlyphPixels& b) {
  std::int64_t common = 0;
  const std::size_t rows = std::min(a.rows_.size(), b.rows_.size());
  for (std::size_t y = 0; y < rows; ++y) {
    const auto& wordsA = a.rows_[y].bits;
    const auto& wordsB = b.rows_[y].bits;
    // Past a row's width its bits are clear: background, as they should count.
    const std::size_t words = std::min(wordsA.size(), wordsB.size());
    for (std::size_t k = 0; k < words; ++k) common += std::popcount(wordsA[k] & wordsB[k]);
  }
  return common;
}

std::vector<std::int32_t> RunLengthCode(const Bitmap& glyph, std::uint32_t background) {
  std::vector<std::int32_t> code;
  const std::uint32_t bg = background & 0xFFFFFF;
  for (std::int32_t y = 0; y < glyph.height; ++y) {
    bool text = false;  // every row starts with a background run
    std::int32_t run = 0;
    for (std::int32_t x = 0; x < glyph.width; ++x) {
      const bool pixelText = glyph.Colour(x, y) != bg;
      // A row that starts with text gets no empty background run, since a 0 would read as the end
      // of the row. Text, text, background gives 2, 1, 0.
      if (pixelText != text && run > 0) {
        code.push_back(run);
        run = 0;
      }
      text = pixelText;
      ++run;
    }
    if (run > 0) code.push_back(run);
    code.push_back(kRowEnd);
  }
  code.push_back(kCodeEnd);
  return code;
}

GlyphPixels DecodeRuns(std::span<const std::int32_t> code) {
  // A row's runs are read before it is laid out, for its width.
  GlyphPixels glyph;
  std::size_t rowStart = 0;
  std::int64_t width = 0;
  // Stops at the first negative value or the end of the span; runs not closed by a 0 make no row.
  // The code 2, 3, 0 gives one row of width 5 with text at x = 2 to 4.
  for (std::size_t i = 0; i < code.size() && code[i] >= 0; ++i) {
    if (code[i] != kRowEnd) {
      width += code[i];
      continue;
    }
    glyph.AddRow(static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX)));
    std::int64_t x = 0;
    bool text = false;  // every row starts with a background run
    for (std::size_t k = rowStart; k < i; ++k) {
      if (text && x < INT32_MAX) {
        glyph.MarkText(static_cast<std::int32_t>(x),
                       static_cast<std::int32_t>(std::min<std::int64_t>(code[k], INT32_MAX - x)));
      }
      x += code[k];
      text = !text;
    }
    rowStart = i + 1;
    width = 0;
  }
  return glyph;
}

GlyphPixels GlyphPixelsOf(const Bitmap& glyph, std::uint32_t background) {
  GlyphPixels pixels;
  const std::uint32_t bg = background & 0xFFFFFF;
  for (std::int32_t y = 0; y < glyph.height; ++y) {
    pixels.AddRow(glyph.width);
    // The code's first run of a row is read as background whatever its
    // pixels are: a row that starts with text reads inverted. The glyph
    // tables were made with this reading, so it stays.
    const bool inverted = glyph.width > 0 && glyph.Colour(0, y) != bg;
    for (std::int32_t x = 0; x < glyph.width; ++x) {
      if ((glyph.Colour(x, y) != bg) != inverted) pixels.MarkText(x, 1);
    }
  }
  return pixels;
}

std::int32_t MatchScore(const GlyphPixels& a, const GlyphPixels& b) {
  // Dividing by the larger count makes surplus text on either side lower the score. Counts of 30
  // and 20 with 10 in common give 33.
  const std::int64_t larger = std::max(a.TextCount(), b.TextCount());
  if (larger == 0) return 0;
  const std::int64_t common = CommonText(a, b);
  return static_cast<std::int32_t>(static_cast<double>(common) / static_cast<double>(larger) *
                                   100.0);
}

std::optional<GlyphSet> FindGlyphSet(std::span<const std::int32_t> table, std::int32_t setId) {
  // The first element equal to setId is taken as the start of the set, so an id must not occur
  // earlier in the table as another value.
  const auto start = std::find(table.begin(), table.end(), setId);
  if (start == table.end() || table.end() - start < static_cast<std::ptrdiff_t>(kSetHeaderSize)) {
    return std::nullopt;
  }
  GlyphSet set;
  set.id = setId;
  set.threshold = start[1];
  std::vector<std::int32_t> runs;
  for (auto it = start + kSetHeaderSize; it != table.end(); ++it) {
    if (*it == kSetEnd && runs.empty()) return set;
    // A negative value is the character code that closes a template. In 2001, 80, 0, 1, 2, 0, -7,
    // 2000 the runs 1, 2, 0 become the template for '7', with threshold 80.
    if (*it < 0) {
      set.templates.push_back({DecodeRuns(runs), CodeCharacter(*it)});
      runs.clear();
      continue;
    }
    runs.push_back(*it);
  }
  return std::nullopt;  // no end mark
}

std::int32_t CharacterCode(char c) {
  // Negating its digit would give 0, which already marks the end of a row.
  if (c == '0') return kZeroCode;
  if (c >= '1' && c <= '9') return -(c - '0');
  // Going through unsigned char keeps the code negative for bytes above 127 where char is signed.
  return -static_cast<std::int32_t>(static_cast<unsigned char>(c));
}

char CodeCharacter(std::int32_t code) {
  if (code == kZeroCode) return '0';
  // Subtracting the negative code adds the digit: -7 gives '0' + 7, which is '7'.
  if (code >= -9 && code <= -1) return static_cast<char>('0' - code);
  return static_cast<char>(-code);
}

}  // namespace kestrel
