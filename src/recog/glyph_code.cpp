#include "recog/glyph_code.h"

#include <algorithm>

namespace kestrel {
namespace {

constexpr std::int32_t kRowEnd = 0;
constexpr std::int32_t kCodeEnd = -1;
constexpr std::int32_t kSetEnd = 2000;
constexpr std::int32_t kZeroCode = -9999;
constexpr std::size_t kSetHeaderSize = 3;  // id, threshold, 0

bool RowIsText(const std::vector<bool>& row, std::size_t x) {
  return x < row.size() && row[x];
}

}  // namespace

std::int64_t GlyphPixels::TextCount() const {
  std::int64_t count = 0;
  for (const auto& row : rows) count += std::count(row.begin(), row.end(), true);
  return count;
}

std::vector<std::int32_t> RunLengthCode(const Bitmap& glyph, std::uint32_t background) {
  std::vector<std::int32_t> code;
  const std::uint32_t bg = background & 0xFFFFFF;
  for (std::int32_t y = 0; y < glyph.height; ++y) {
    bool text = false;  // every row starts with a background run
    std::int32_t run = 0;
    for (std::int32_t x = 0; x < glyph.width; ++x) {
      const bool pixelText = glyph.Colour(x, y) != bg;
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
  GlyphPixels glyph;
  std::vector<bool> row;
  bool text = false;
  for (std::int32_t value : code) {
    if (value < 0) break;
    if (value == kRowEnd) {
      glyph.rows.push_back(std::move(row));
      row.clear();
      text = false;
      continue;
    }
    row.insert(row.end(), static_cast<std::size_t>(value), text);
    text = !text;
  }
  return glyph;
}

std::int32_t MatchScore(const GlyphPixels& a, const GlyphPixels& b) {
  const std::int64_t textA = a.TextCount(), textB = b.TextCount();
  const std::int64_t larger = std::max(textA, textB);
  if (larger == 0) return 0;
  std::int64_t common = 0;
  const std::size_t rows = std::min(a.rows.size(), b.rows.size());
  for (std::size_t y = 0; y < rows; ++y) {
    const auto& rowA = a.rows[y];
    for (std::size_t x = 0; x < rowA.size(); ++x) {
      if (rowA[x] && RowIsText(b.rows[y], x)) ++common;
    }
  }
  return static_cast<std::int32_t>(static_cast<double>(common) / static_cast<double>(larger) *
                                   100.0);
}

std::optional<GlyphSet> FindGlyphSet(std::span<const std::int32_t> table, std::int32_t setId) {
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
  if (c == '0') return kZeroCode;
  if (c >= '1' && c <= '9') return -(c - '0');
  return -static_cast<std::int32_t>(static_cast<unsigned char>(c));
}

char CodeCharacter(std::int32_t code) {
  if (code == kZeroCode) return '0';
  if (code >= -9 && code <= -1) return static_cast<char>('0' - code);
  return static_cast<char>(-code);
}

}  // namespace kestrel
