#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel::practice {

// The game's four small fonts, named by the glyph-set ids Kestrel's glyph
// table files them under.
enum class GlyphSet : std::int32_t {
  kRank = 2013,        // "Rank 7" texts of the rank badge: dark grey on gold
  kDarkDigits = 2001,  // dark grey digits on the cream panels
  kBet = 2004,         // near-white bet digits on black
  kCoins = 2005,       // near-white coin digits on black
};

inline constexpr GlyphSet kAllGlyphSets[] = {GlyphSet::kRank, GlyphSet::kDarkDigits, GlyphSet::kBet,
                                             GlyphSet::kCoins};

// How a set's text is read back: the two-colour filter that turns a capture
// into text and background, and the colour the game prints it on.
struct GlyphReading {
  std::uint32_t textColour;        // 0x00BBGGRR
  std::uint32_t backgroundColour;  // what the filter makes of everything else
  std::int32_t tolerance;          // per channel, inclusive
  std::uint32_t paperColour;       // what the game draws the text on
};
GlyphReading ReadingOf(GlyphSet set);

// Every glyph the set carries, one character per variant, in table order:
// the k-th occurrence of a character is its variant k. For kBet this is
// "2034058110723996".
std::string_view GlyphOrder(GlyphSet set);

// How many variants of `ch` the set carries; 0 when it has none.
std::int32_t VariantCount(GlyphSet set, char ch);

// A glyph as the reader cuts it from the filtered capture: the rows that hold
// text and the columns from its first to its last text column (the blank
// columns on either side are not included).
struct GlyphShape {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> text;  // row-major, 1 = text

  bool At(std::int32_t x, std::int32_t y) const {
    return text[static_cast<std::size_t>(y * width + x)] != 0;
  }
  // Run lengths as the glyph table codes them: each row from a blank column
  // on the left to one on the right, background first, alternating, then 0.
  std::vector<std::int32_t> RunCode() const;
  friend bool operator==(const GlyphShape&, const GlyphShape&) = default;
};

// The glyph variant as the reader sees it; an empty shape for a character or
// variant the set lacks.
const GlyphShape& ShapeOf(GlyphSet set, char ch, std::int32_t variant);

// Where the text pixels of a variant lie relative to its cell's top-left
// (the point DrawGlyph is given). Empty (0,0)-(-1,-1) when unknown.
Rect TextBoxOf(GlyphSet set, char ch, std::int32_t variant);

// Draws variant `variant` of `ch`: the glyph's cell starts at `topLeft`, and
// the variant lies at its own sub-pixel offset within it, so its anti-aliased
// edges spill up to two pixels right and below and one pixel left and above.
// Ink is blended over what is there; on the set's paper colour the reader
// sees exactly ShapeOf(). Returns the text box drawn, window coordinates; an
// empty rectangle (nothing drawn) for an unknown character or variant.
Rect DrawGlyph(Bitmap& bitmap, Point topLeft, GlyphSet set, char ch, std::int32_t variant);

// How DrawGlyph inks a variant: the ink's share of each pixel of the glyph's
// map, in 1/kGlyphInkFull, blended over what is there as
// (under * (kGlyphInkFull - cover) + ink * cover + kGlyphInkFull / 2) / kGlyphInkFull
// per channel. Map pixel (x, y) lands on the cell's (x - 1, y - 1).
inline constexpr std::int32_t kGlyphInkFull = 4096;
struct GlyphInk {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::int32_t> cover;  // row-major
  Rect textBox;                     // as TextBoxOf
  std::int32_t drop = 0;            // rows WriteText puts the cell below the glyph tops
};
// The ink of a variant; nullopt for an unknown character or variant.
std::optional<GlyphInk> InkOf(GlyphSet set, char ch, std::int32_t variant);

// Blank columns the writer leaves between the text of neighbouring glyphs,
// and the extra columns a space adds.
inline constexpr std::int32_t kGlyphSpacing = 2;
inline constexpr std::int32_t kWordSpacing = 4;

// The variant the writer draws `ch` in when the glyph's text starts in
// `column`: where a glyph lands decides the sub-pixel offset it is drawn at,
// so the glyphs take turns through their variants along a line, and a text
// shows other variants when it moves.
std::int32_t VariantAt(GlyphSet set, char ch, std::int32_t column);

// Writes `text` into `box`, centred, on the set's paper colour (the box is
// filled with it first when `fillPaper` is set). Glyph tops sit `top` rows
// below the box top. The text is cut after the last character that still
// leaves a blank column before the box's right edge, and the first glyph
// keeps a blank column after the box's left edge, so a reader of the box
// sees every glyph drawn. A space widens the gap; other characters the set
// lacks are skipped. Returns the number of glyphs drawn.
std::int32_t WriteText(Bitmap& bitmap, const Rect& box, std::int32_t top, GlyphSet set,
                       std::string_view text, bool fillPaper = true);

// Width of `text` in first variants with the writer's spacing: what the
// writer centres (its variants may make the line a pixel or two narrower).
std::int32_t TextWidthOf(GlyphSet set, std::string_view text);

// A strip of every glyph of the set in table order, on the paper colour, with
// blank margins: reading it in learning mode yields the set's glyph table.
Bitmap GlyphSpecimen(GlyphSet set);

}  // namespace kestrel::practice
