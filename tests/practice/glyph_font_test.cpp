// The game's glyph fonts as the recogniser sees them.

#include "practice/glyph_font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "practice/canvas.h"
#include "tests/practice/seen_by_kestrel.h"

namespace kestrel::practice {
namespace {

// Bounds on glyph size for one set, both ends included. Widths count the blank column on either
// side, so they are two more than GlyphShape::width.
struct SetLimits {
  GlyphSet set;
  std::int32_t minRows, maxRows, minWidth, maxWidth;  // widths with the blank columns
};
constexpr SetLimits kLimits[] = {{GlyphSet::kRank, 8, 10, 4, 10},
                                 {GlyphSet::kDarkDigits, 9, 13, 6, 10},
                                 {GlyphSet::kBet, 14, 16, 7, 11},
                                 {GlyphSet::kCoins, 14, 16, 7, 11}};

// Every glyph of the set in table order: the character and its variant.
std::vector<std::pair<char, std::int32_t>> Glyphs(GlyphSet set) {
  std::map<char, std::int32_t> seen;
  std::vector<std::pair<char, std::int32_t>> glyphs;
  // A new map entry starts at 0, so the first occurrence of a character is variant 0. In the bet's
  // "2034058110723996" the three zeros become variants 0, 1 and 2.
  for (char ch : GlyphOrder(set)) glyphs.emplace_back(ch, seen[ch]++);
  return glyphs;
}

// A strip of paper with `glyphs` laid out as the writer lays them out.
Bitmap Line(GlyphSet set, const std::vector<std::pair<char, std::int32_t>>& glyphs) {
  // Allows 16 columns for each glyph, more than the widest limit of 11, and 24 rows, enough for 16
  // rows that start at row 4.
  Bitmap strip = canvas::Filled(24 + 16 * static_cast<std::int32_t>(glyphs.size()), 24,
                                ReadingOf(set).paperColour);
  std::int32_t pen = 3;
  for (const auto& [ch, variant] : glyphs) {
    const Rect box = TextBoxOf(set, ch, variant);
    // A glyph's text box may begin to the right of its drawing position, so box.left is subtracted
    // to make the text itself start at the pen.
    DrawGlyph(strip, {pen - box.left, 4}, set, ch, variant);
    pen += box.Width() + kGlyphSpacing + 1;
  }
  return strip;
}

std::vector<GlyphShape> ReadBack(GlyphSet set, const Bitmap& strip) {
  return CutGlyphShapes(strip, set);
}

TEST(GlyphFont, CarriesEachCharacterAsOftenAsItsSetLists) {
  struct Case {
    GlyphSet set;
    const char* order;
  };
  // The orders are written out here and not taken from the tables, so a glyph that is added,
  // dropped or moved makes the test fail. Each character must have as many variants as its number
  // of occurrences.
  const Case cases[] = {
      {GlyphSet::kRank, "Rank186743529rank100rank99881234567101234567rank98"},
      {GlyphSet::kDarkDigits, "05948176327105386249511263571980475916380464270112989439102345678"},
      {GlyphSet::kBet, "2034058110723996"},
      {GlyphSet::kCoins, "447604560313937601229598852"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    EXPECT_EQ(GlyphOrder(c.set), c.order);
    std::map<char, std::int32_t> listed;
    for (const char* p = c.order; *p != '\0'; ++p) ++listed[*p];
    for (const auto& [ch, count] : listed) {
      SCOPED_TRACE(ch);
      EXPECT_EQ(VariantCount(c.set, ch), count);
    }
    EXPECT_EQ(VariantCount(c.set, 'x'), 0);
    // A variant beyond the last one gives an empty shape, so callers can recognise it by its empty
    // text.
    EXPECT_TRUE(ShapeOf(c.set, '0', 99).text.empty());
  }
}

TEST(GlyphFont, FirstBetTwoIsTheGivenTemplate) {
  // The zeros split this list into 15 groups that each add up to 10, for example 3+3+4 and
  // 1+2+3+2+2. That agrees with the height of 15 and the width of 10, blank columns included,
  // checked below.
  const std::vector<std::int32_t> given = {3, 3, 4, 0, 1, 7, 2, 0, 1, 2, 3, 2, 2, 0, 1, 2, 3,
                                           3, 1, 0, 1, 2, 3, 3, 1, 0, 5, 3, 2, 0, 5, 3, 2, 0,
                                           4, 4, 2, 0, 4, 3, 3, 0, 3, 3, 4, 0, 3, 3, 4, 0, 2,
                                           3, 5, 0, 1, 3, 6, 0, 1, 3, 6, 0, 1, 7, 2, 0};
  const GlyphShape& two = ShapeOf(GlyphSet::kBet, '2', 0);
  EXPECT_EQ(two.height, 15);
  EXPECT_EQ(two.width + 2, 10);
  EXPECT_EQ(two.RunCode(), given);
  // As drawn and read back through the bet's two-colour filter.
  const auto read = ReadBack(GlyphSet::kBet, Line(GlyphSet::kBet, {{'2', 0}}));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].RunCode(), given);
}

TEST(GlyphFont, VariantsAreDistinctAndWithinTheSetsSizes) {
  for (const SetLimits& limits : kLimits) {
    SCOPED_TRACE(static_cast<int>(limits.set));
    std::vector<GlyphShape> shapes;
    for (const auto& [ch, variant] : Glyphs(limits.set)) {
      SCOPED_TRACE(::testing::Message() << ch << " variant " << variant);
      const GlyphShape& shape = ShapeOf(limits.set, ch, variant);
      EXPECT_GE(shape.height, limits.minRows);
      EXPECT_LE(shape.height, limits.maxRows);
      EXPECT_GE(shape.width + 2, limits.minWidth);
      EXPECT_LE(shape.width + 2, limits.maxWidth);
      // Compares with every earlier shape of the set, whatever its character, since two characters
      // with one shape could not be told apart. The list starts afresh for each set, so different
      // sets may share shapes.
      for (const GlyphShape& other : shapes) EXPECT_FALSE(other == shape);
      shapes.push_back(shape);
    }
  }
}

TEST(GlyphFont, EveryVariantReadsBackAsItsShapeBesideAnyOther) {
  for (const SetLimits& limits : kLimits) {
    SCOPED_TRACE(static_cast<int>(limits.set));
    const auto glyphs = Glyphs(limits.set);
    // Each glyph followed by every glyph: one pass per first glyph.
    for (const auto& first : glyphs) {
      std::vector<std::pair<char, std::int32_t>> line;
      for (const auto& second : glyphs) {
        // Alternating the two puts each glyph directly before and after every other one, and
        // beside itself. The bet's 16 glyphs give 16 strips of 32 glyphs each.
        line.push_back(first);
        line.push_back(second);
      }
      const auto read = ReadBack(limits.set, Line(limits.set, line));
      // Glyphs that touched would be cut as one and change the count. Stopping here also keeps the
      // indexing below within both lists.
      ASSERT_EQ(read.size(), line.size()) << "every glyph stands apart, after " << first.first;
      for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_TRUE(read[i] == ShapeOf(limits.set, line[i].first, line[i].second))
            << line[i].first << " variant " << line[i].second;
      }
    }
  }
}

TEST(GlyphFont, SpecimenShowsEveryGlyphInTableOrder) {
  for (const SetLimits& limits : kLimits) {
    SCOPED_TRACE(static_cast<int>(limits.set));
    const Bitmap specimen = GlyphSpecimen(limits.set);
    const auto read = ReadBack(limits.set, specimen);
    const auto glyphs = Glyphs(limits.set);
    ASSERT_EQ(read.size(), glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_TRUE(read[i] == ShapeOf(limits.set, glyphs[i].first, glyphs[i].second)) << i;
    }
  }
}

TEST(GlyphFont, WriterTakesTurnsThroughTheVariantsAlongTheLine) {
  // The variant is the column modulo the number of variants. The bet has three zeros, so column 3
  // is back at variant 0, and column -1 gives 2, where the plain C++ remainder would be negative.
  // With a single 4, every column gives variant 0.
  EXPECT_EQ(VariantAt(GlyphSet::kBet, '0', 0), 0);
  EXPECT_EQ(VariantAt(GlyphSet::kBet, '0', 2), 2);
  EXPECT_EQ(VariantAt(GlyphSet::kBet, '0', 3), 0);
  EXPECT_EQ(VariantAt(GlyphSet::kBet, '0', -1), 2);
  EXPECT_EQ(VariantAt(GlyphSet::kBet, '4', 3), 0);
  // Each glyph of a number is the variant for the column its text starts in,
  // so the same number drawn a column further on shows other variants.
  for (std::int32_t shift = 0; shift < 3; ++shift) {
    SCOPED_TRACE(shift);
    Bitmap strip = canvas::Filled(60, 26, 0);
    const Rect box{shift, 0, shift + 49, 25};
    ASSERT_EQ(WriteText(strip, box, 5, GlyphSet::kBet, "2000"), 4);
    const GlyphReading reading = ReadingOf(GlyphSet::kBet);
    const auto read = CutGlyphShapes(strip, GlyphSet::kBet);
    const SeenByKestrel seen(strip);
    ASSERT_EQ(read.size(), 4u);
    std::int32_t column = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      // The first text column of glyph i.
      for (bool found = false; !found; ++column) {
        for (std::int32_t y = 0; y < 26 && !found; ++y) {
          found =
              seen.CountColour(reading.textColour, {column, y, column, y}, reading.tolerance) == 1;
        }
      }
      const std::int32_t start = column - 1;
      while (seen.CountColour(reading.textColour, {column, 0, column, 25}, reading.tolerance) > 0) {
        ++column;
      }
      const char ch = "2000"[i];
      EXPECT_TRUE(read[i] == ShapeOf(GlyphSet::kBet, ch, VariantAt(GlyphSet::kBet, ch, start)))
          << i;
    }
  }
}

TEST(GlyphFont, WriterKeepsBlankColumnsInsideTheBox) {
  struct Case {
    const char* text;
    std::int32_t boxWidth;
    std::int32_t drawn;
  };
  // Glyphs are drawn from the left for as long as a whole one fits with its blank columns; the
  // rest are dropped, never squeezed or cut. So 50 columns take four of the ten digits, and one
  // column too few for the 7 draws nothing.
  const Case cases[] = {
      {"7", 10, 1},           // a glyph as wide as the box allows
      {"7", 9, 0},            // too narrow: nothing touches the edges
      {"1234567890", 50, 4},  // the leading digits that fit
      {"", 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bitmap box = canvas::Filled(c.boxWidth + 4, 26, 0x00FF00);
    // Leaves two green columns on either side of the box. For a width of 10 the box covers columns
    // 2 to 11 of 14, and the crop below reads back only those.
    const Rect inside{2, 0, c.boxWidth + 1, 25};
    EXPECT_EQ(WriteText(box, inside, 5, GlyphSet::kBet, c.text), c.drawn);
    const auto read = ReadBack(GlyphSet::kBet, canvas::Crop(box, inside));
    EXPECT_EQ(static_cast<std::int32_t>(read.size()), c.drawn);
  }
}

}  // namespace
}  // namespace kestrel::practice
