#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/window_id.h"
#include "recog/debug_log.h"
#include "recog/glyph_code.h"
#include "recog/region_source.h"

namespace kestrel {

// What the learning mode remembers for the whole run: how many glyphs it
// stored and the fingerprints of those glyphs, so none is stored twice.
struct GlyphLearning {
  std::int32_t learnedCount = 0;
  std::vector<std::uint32_t> learnedHashes;
  std::unique_ptr<DebugLog> log;  // made at the first learned glyph
};

// The learning state shared by every recogniser of the process.
GlyphLearning& ProcessGlyphLearning();

// What one reading looks at, and how.
struct TextReading {
  Rect rect;                     // in the source's coordinates, both corners included
  std::uint32_t textColour = 0;  // 0x00BBGGRR
  std::uint32_t backgroundColour = 0;
  std::int32_t tolerance = 0;  // per channel, for telling text from background
  // Where the next glyph is looked for, counted from the blank column that
  // ended the last one.
  std::int32_t gap = 1;
  bool trim = true;    // each glyph keeps only the rows that hold text
  bool learn = false;  // only exact matches count; every other glyph is stored
};

// Reads the numbers the game prints: cuts a rectangle of the window snapshot
// into glyphs at blank columns and matches each against the templates of one
// glyph set.
class TextRecog {
 public:
  explicit TextRecog(const RegionSource& source);
  TextRecog(const RegionSource& source, std::span<const std::int32_t> glyphTable,
            GlyphLearning& learning);
  virtual ~TextRecog() = default;

  // The glyph set the next readings match against.
  void SetGlyphSet(std::int32_t setId) { setId_ = setId; }

  // Reads `reading.rect`: pixels within the tolerance of the text colour in
  // every channel are text, the rest background; glyphs run from one blank
  // column to the next. Returns one character per glyph, '.' for a glyph no
  // template matches well enough; an empty text when no glyph is found.
  std::string ReadText(const TextReading& reading);

  // The decimal digits of `text` taken in order as one number, negative when
  // the text starts with '-'; 0 without digits. Numbers beyond the 32-bit
  // range come out as its largest (or smallest) value.
  static std::int32_t ReadNumber(std::string_view text);

  // Matches against another glyph table from now on (the table must outlive
  // the recogniser).
  void SetGlyphTable(std::span<const std::int32_t> glyphTable) {
    table_ = glyphTable;
    parsedSets_.clear();
  }

  // Where learned glyphs and "DebugLog.txt" go (ends with '/'). By default:
  // the program's path cut before its last capital R, plus "unknown/".
  void SetLearningFolder(std::string folder) { learningFolder_ = std::move(folder); }
  const std::string& LearningFolder() const { return learningFolder_; }

 private:
  char Match(const Bitmap& glyph, std::uint32_t backgroundColour, bool learn);
  const GlyphSet* CurrentSet();
  void Learn(const Bitmap& glyph, std::uint32_t backgroundColour);

  const RegionSource& source_;
  std::span<const std::int32_t> table_;
  GlyphLearning& learning_;
  std::int32_t setId_ = 0;
  std::string learningFolder_;
  std::map<std::int32_t, std::optional<GlyphSet>> parsedSets_;  // decoded once per set
};

// Where the glyphs of `picture`, a capture of `reading.rect`, lie: each
// glyph's rectangle in the picture, from the blank column before it to the
// blank column after it, over the rows that hold text (every row without the
// trim). The picture is reduced to the reading's two colours on the way.
std::vector<Rect> CutGlyphs(Bitmap& picture, const TextReading& reading);

// The learning folder for a program at `executablePath`: the path cut just
// before its last 'R', then "unknown/". Without an 'R', just "unknown/".
std::string LearningFolderFor(std::string_view executablePath);

}  // namespace kestrel
