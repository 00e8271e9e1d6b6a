#include "recog/text_recog.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/program_path.h"
#include "recog/cx_image.h"
#include "recog/glyph_code.h"
#include "recog/glyph_hash.h"
#include "recog/glyph_table.h"

namespace kestrel {
namespace {

constexpr std::int32_t kLearningThreshold = 100;  // learning accepts exact matches only
constexpr const char* kDebugLogName = "DebugLog.txt";
// After the two-colour filter a text pixel is exactly the text colour.
constexpr std::int32_t kTrimTolerance = 0;

// Whether every channel of `a` lies within `tolerance` of `b`'s; never for a
// negative tolerance. (The tolerance is never negated: it may be any value.)
bool Within(std::uint32_t a, std::uint32_t b, std::int32_t tolerance) {
  if (tolerance < 0) return false;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(d) > tolerance) return false;
  }
  return true;
}

// Every pixel becomes the text colour or the background colour.
void TwoColourFilter(Bitmap& picture, std::uint32_t text, std::uint32_t background,
                     std::int32_t tolerance) {
  for (std::int32_t y = 0; y < picture.height; ++y) {
    for (std::int32_t x = 0; x < picture.width; ++x) {
      picture.SetColour(x, y, Within(picture.Colour(x, y), text, tolerance) ? text : background);
    }
  }
}

bool ColumnHasText(const Bitmap& picture, std::int32_t x, std::uint32_t text) {
  for (std::int32_t y = 0; y < picture.height; ++y) {
    if (picture.Colour(x, y) == text) return true;
  }
  return false;
}

// The first and last rows, among rows 0..rows-1, that hold a pixel within
// `tolerance` of the text colour in columns first..last; nullopt for none.
std::optional<std::pair<std::int32_t, std::int32_t>> TextRows(const Bitmap& picture,
                                                              std::int32_t first, std::int32_t last,
                                                              std::int32_t rows, std::uint32_t text,
                                                              std::int32_t tolerance) {
  auto rowHasText = [&](std::int32_t y) {
    for (std::int32_t x = first; x <= last; ++x) {
      if (Within(picture.Colour(x, y), text, tolerance)) return true;
    }
    return false;
  };
  std::int32_t top = 0;
  while (top < rows && !rowHasText(top)) ++top;
  if (top >= rows) return std::nullopt;
  std::int32_t bottom = rows - 1;
  while (!rowHasText(bottom)) --bottom;
  return std::make_pair(top, bottom);
}

// The code as the glyph table writes it: ",r,r,0,r,r,0,-1".
std::string CodeText(const std::vector<std::int32_t>& code) {
  std::string text = ",";
  for (std::size_t i = 0; i + 1 < code.size(); ++i) text += std::to_string(code[i]) + ",";
  return text + "-1";
}

}  // namespace

GlyphLearning& ProcessGlyphLearning() {
  static GlyphLearning learning;
  return learning;
}

std::string LearningFolderFor(std::string_view executablePath) {
  const std::size_t r = executablePath.rfind('R');
  const std::string_view kept =
      r == std::string_view::npos ? std::string_view{} : executablePath.substr(0, r);
  return std::string(kept) + "unknown/";
}

TextRecog::TextRecog(const RegionSource& source)
    : TextRecog(source, BuiltInGlyphTable(), ProcessGlyphLearning()) {}

TextRecog::TextRecog(const RegionSource& source, std::span<const std::int32_t> glyphTable,
                     GlyphLearning& learning)
    : source_(source),
      table_(glyphTable),
      learning_(learning),
      learningFolder_(LearningFolderFor(ExecutablePath().value_or(""))) {}

std::vector<Rect> CutGlyphs(Bitmap& picture, const TextReading& reading) {
  const std::uint32_t textColour = reading.textColour & 0xFFFFFF;
  TwoColourFilter(picture, textColour, reading.backgroundColour & 0xFFFFFF, reading.tolerance);

  const std::int32_t width = picture.width;
  // The trim never looks at the last row (of the rectangle, which is the
  // picture's height, but never beyond the picture).
  const std::int32_t trimRows = std::min(reading.rect.Height(), picture.height) - 1;
  std::vector<Rect> glyphs;
  std::int32_t x = 0;
  for (;;) {
    // A glyph starts after a blank column.
    std::int32_t before = -1;
    bool blankSeen = false;
    for (std::int32_t c = std::max(x, 0); c < width; ++c) {
      const bool hasText = ColumnHasText(picture, c, textColour);
      if (!blankSeen) {
        blankSeen = !hasText;
      } else if (hasText) {
        before = c - 1;
        break;
      }
    }
    std::int32_t end = -1;
    if (before >= 0) {
      for (std::int32_t c = before + 1; c < width; ++c) {
        if (!ColumnHasText(picture, c, textColour)) {
          end = c;
          break;
        }
      }
    }
    if (before < 0 || end < 0) break;

    std::optional<std::pair<std::int32_t, std::int32_t>> rows =
        std::make_pair(0, picture.height - 1);
    if (reading.trim) {
      rows = TextRows(picture, before, end - 1, trimRows, textColour, kTrimTolerance);
    }
    // A glyph whose text lies only in the last row shows no rows to the trim.
    if (rows) glyphs.push_back({before, rows->first, end, rows->second});
    // Always move on past this glyph, whatever gap was asked for; a gap that
    // reaches beyond the picture ends the reading.
    x = static_cast<std::int32_t>(
        std::clamp(std::int64_t{end} + reading.gap - 1, std::int64_t{end}, std::int64_t{width}));
  }
  return glyphs;
}

std::string TextRecog::ReadText(const TextReading& reading) {
  Bitmap picture = source_.CaptureRegion(reading.rect);
  if (picture.Empty()) return {};
  const std::uint32_t backgroundColour = reading.backgroundColour & 0xFFFFFF;
  std::string text;
  for (const Rect& box : CutGlyphs(picture, reading)) {
    const Bitmap glyph = picture.Copy(box);
    const char c = Match(glyph, backgroundColour, reading.learn);
    text += c;
    if (c == '.' && reading.learn) Learn(glyph, backgroundColour);
  }
  return text;
}

const GlyphSet* TextRecog::CurrentSet() {
  auto it = parsedSets_.find(setId_);
  if (it == parsedSets_.end()) it = parsedSets_.emplace(setId_, FindGlyphSet(table_, setId_)).first;
  return it->second ? &*it->second : nullptr;
}

char TextRecog::Match(const Bitmap& glyph, std::uint32_t backgroundColour, bool learn) {
  const GlyphSet* set = CurrentSet();
  if (!set) return '.';
  const std::int32_t threshold = learn ? kLearningThreshold : set->threshold;
  const GlyphPixels pixels = GlyphPixelsOf(glyph, backgroundColour);
  std::int32_t best = 0;
  char result = '.';
  for (const GlyphTemplate& t : set->templates) {
    const std::int32_t score = MatchScore(pixels, t.pixels);
    if (score >= threshold && score > best) {
      best = score;
      result = t.character;
    }
  }
  return result;
}

void TextRecog::Learn(const Bitmap& glyph, std::uint32_t backgroundColour) {
  const std::int32_t number = ++learning_.learnedCount;
  const std::uint32_t hash = GlyphHash(glyph);
  for (std::uint32_t known : learning_.learnedHashes) {
    if (known == hash) {
      --learning_.learnedCount;
      return;
    }
  }
  learning_.learnedHashes.push_back(hash);
  const std::string prefix = learningFolder_ + "new_lett_";
  SaveBitmapFile(glyph, prefix + std::to_string(number) + ".bmp");

  const std::string logPath = learningFolder_ + kDebugLogName;
  if (!learning_.log || learning_.log->Path() != logPath) {
    learning_.log = std::make_unique<DebugLog>(logPath);
  }
  char head[96];
  std::snprintf(head, sizeof head, "case 0x%x: return 'new lett %d' ; ", hash, number);
  learning_.log->Write(head + CodeText(RunLengthCode(glyph, backgroundColour)));
}

std::int32_t TextRecog::ReadNumber(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1)
      value = static_cast<std::int64_t>(INT32_MAX) + 1;
  }
  if (!text.empty() && text.front() == '-') value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<std::int32_t>(value);
}

}  // namespace kestrel
