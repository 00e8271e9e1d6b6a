/*
 * Reads text out of pictures drawn in the test and checks each stage on the way. A RegionSource
 * supplies the pixels, ReadText cuts them into glyphs at blank columns, and the glyphs are scored
 * against the run-length templates of the set chosen with SetGlyphSet. In plain reading the best
 * score that reaches the set's threshold gives the character, otherwise a dot. With learning on,
 * GlyphLearning remembers the unmatched glyphs, and recognisers can share it. The later tests
 * compare the coding and scoring with a plain version that works pixel by pixel.
 */
#include "recog/text_recog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "recog/bmp_reader.h"
#include "recog/glyph_code.h"
#include "recog/glyph_hash.h"
#include "tests/recog/scratch_dir.h"

namespace kestrel {
namespace {

constexpr std::uint32_t kInk = 0xFEFEFE;
constexpr std::uint32_t kPaper = 0x000000;

// A picture drawn from rows of text: '#' ink, '+' ink that is 20 off in every
// channel, '.' paper.
class Picture : public RegionSource {
 public:
  explicit Picture(std::vector<std::string> rows) {
    bitmap_ = Bitmap::Make(static_cast<std::int32_t>(rows[0].size()),
                           static_cast<std::int32_t>(rows.size()));
    for (std::int32_t y = 0; y < bitmap_.height; ++y)
      for (std::int32_t x = 0; x < bitmap_.width; ++x) {
        const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        // 0xFE - 0xEA is 20 in each channel, the distance the tolerance tests work with.
        bitmap_.SetColour(x, y, c == '#' ? kInk : c == '+' ? 0xEAEAEA : kPaper);
      }
  }
  // Copies pixel by pixel from the rectangle's corner. Callers pass width - 1 and height - 1, as
  // the right and bottom edges belong to the rectangle.
  Bitmap CaptureRegion(const Rect& r) const override {
    Bitmap copy = Bitmap::Make(r.Width(), r.Height());
    for (std::int32_t y = 0; y < copy.height; ++y)
      for (std::int32_t x = 0; x < copy.width; ++x)
        copy.SetColour(x, y, bitmap_.Colour(r.left + x, r.top + y));
    return copy;
  }
  std::int32_t Width() const { return bitmap_.width; }
  std::int32_t Height() const { return bitmap_.height; }

 private:
  Bitmap bitmap_;
};

// Set 7 (threshold 75): 'I' a bar of 1 x 3, 'L' an L of 2 x 3, 'O' a 3 x 3 ring.
// Each row starts with one blank column, as learned glyphs do.
const std::vector<std::int32_t> kTable = {
    7, 75, 0, 1,    1, 1,    0,    1, 1,  1,    0, 1, 1, 1, 0, -'I', 1,    1,    2,
    0, 1,  1, 2,    0, 1,    2,    1, 0,  -'L', 1, 3, 1, 0, 1, 1,    1,    1,    1,
    0, 1,  3, 1,    0, -'O', 2000, 8, 50, 0,    1, 1, 1, 0, 1, 1,    1,    0,    1,
    1, 1,  0, -'a', 1, 1,    1,    0, 1,  1,    1, 0, 1, 1, 1, 0,    -'b', 2000,
};

std::string Read(Picture& picture, std::int32_t setId = 7, std::int32_t gap = 1, bool trim = true) {
  GlyphLearning learning;
  // In the table a set is an id, a threshold and 0, then templates up to 2000. Runs alternate
  // paper and ink from paper on, 0 ends a row and a negative code ends a template: the row 1, 1,
  // 1, 0 of 'I' is one paper, one ink, one paper.
  TextRecog recog(picture, kTable, learning);
  recog.SetGlyphSet(setId);
  return recog.ReadText({.rect = {0, 0, picture.Width() - 1, picture.Height() - 1},
                         .textColour = kInk,
                         .backgroundColour = kPaper,
                         .tolerance = 25,
                         .gap = gap,
                         .trim = trim});
}

TEST(TextRecog, ReadsGlyphsBetweenBlankColumns) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string expect;
  };
  // A glyph needs a blank column before and after it, which is why ink in the first column or at
  // the right edge yields nothing. The four-wide ring has 10 ink pixels and shares 7 with 'O': 70
  // % is under 75, so it reads as a dot.
  const Case cases[] = {
      {"three glyphs", {".#.#...###.", ".#.#...#.#.", ".#.##..###.", "..........."}, "ILO"},
      {"ink 20 off reads as ink", {".+.", ".+.", ".+.", "..."}, "I"},
      {"first column is skipped", {"#..#.", "#..#.", "#..#.", "....."}, "I"},
      {"a glyph at the right edge ends the reading", {".#..#", ".#..#", ".#..#", "....."}, "I"},
      {"touching glyphs are one glyph", {".####.", ".#..#.", ".####.", "......"}, "."},
      {"nothing to read", {"......", "......"}, ""},
      {"a trimmed glyph keeps only its rows", {"....", ".#..", ".#..", ".#..", "...."}, "I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture(c.rows);
    EXPECT_EQ(Read(picture), c.expect);
  }
}

TEST(TextRecog, TrimDoesNotLookAtTheLastRow) {
  // A foot in the capture's last row: the trim cuts it off and leaves an I;
  // with all four rows kept no template fits.
  Picture picture({".#...", ".#...", ".#...", ".##.."});
  EXPECT_EQ(Read(picture), "I");
  // Now 5 ink pixels count, and 'I' and 'L' cover 3 of them each, 60 %.
  EXPECT_EQ(Read(picture, 7, 1, false), ".");
  // Text that lies only in the last row gives the trim no rows: no glyph.
  Picture lastRowOnly({".....", ".....", ".#..."});
  EXPECT_EQ(Read(lastRowOnly), "");
}

TEST(TextRecog, GapDecidesWhereTheNextGlyphIsLookedFor) {
  // The bars stand in columns 1, 3, 5 and 9. With gap 3 the search passes column 3 and still meets
  // 5 and 9.
  Picture picture({".#.#.#...#.", ".#.#.#...#.", ".#.#.#...#.", "..........."});
  EXPECT_EQ(Read(picture, 7, 1), "IIII");
  EXPECT_EQ(Read(picture, 7, 0), "IIII") << "0 resumes inside the glyph just read";
  EXPECT_EQ(Read(picture, 7, 3), "III") << "a larger gap skips the second glyph";
  EXPECT_EQ(Read(picture, 7, -40), "IIII") << "a negative gap still moves on";
  // Added to a column as it is, this gap would lead far to the left or overflow; the search must
  // still advance, or reading would not end.
  EXPECT_EQ(Read(picture, 7, INT32_MIN), "IIII") << "the smallest gap still moves on";
  EXPECT_EQ(Read(picture, 7, INT32_MAX), "I") << "the largest gap ends the reading";
}

TEST(TextRecog, ToleranceAtTheEndsOfItsRange) {
  Picture picture({".#.+.", ".#.+.", ".#.+.", "....."});
  GlyphLearning learning;
  TextRecog recog(picture, kTable, learning);
  recog.SetGlyphSet(7);
  auto read = [&](std::int32_t tolerance) {
    return recog.ReadText({.rect = {0, 0, picture.Width() - 1, picture.Height() - 1},
                           .textColour = kInk,
                           .backgroundColour = kPaper,
                           .tolerance = tolerance});
  };
  EXPECT_EQ(read(INT32_MAX), "") << "everything is ink: no blank column";
  EXPECT_EQ(read(INT32_MIN), "") << "nothing is ink";
  EXPECT_EQ(read(-1), "");
  EXPECT_EQ(read(0), "I") << "only exact ink";
  EXPECT_EQ(read(20), "II");
}

TEST(TextRecog, ExtremeGapsAndTolerancesAreReadWithoutOverflow) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Ink '#', ink 20 off '+': a tolerance of 25 takes both.
  Picture picture({".#.+.#...#.", ".#.+.#...#.", ".#.+.#...#.", "..........."});
  struct Case {
    const char* name;
    std::int32_t gap, tolerance;
    std::string expect;
  };
  // Bars in columns 1, 5 and 9 are exact ink and the one in column 3 is 20 off. At tolerance 19
  // column 3 counts as paper and three bars remain; at 20 all four are read.
  const Case cases[] = {
      {"ordinary", 1, 25, "IIII"},
      {"lowest gap moves on all the same", kMin, 25, "IIII"},
      {"gap of -1", -1, 25, "IIII"},
      {"highest gap ends after the first glyph", kMax, 25, "I"},
      {"a gap just past the picture", 11, 25, "I"},
      {"exact tolerance leaves out the off ink", 1, 0, "III"},
      {"tolerance just short of the off ink", 1, 19, "III"},
      {"tolerance that just takes the off ink", 1, 20, "IIII"},
      {"negative tolerance: no ink at all", 1, -1, ""},
      {"lowest tolerance: no ink at all", 1, kMin, ""},
      {"highest tolerance: all ink, no blank column", 1, kMax, ""},
      {"both at their highest", kMax, kMax, ""},
      {"both at their lowest", kMin, kMin, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphLearning learning;
    TextRecog recog(picture, kTable, learning);
    recog.SetGlyphSet(7);
    EXPECT_EQ(recog.ReadText({.rect = {0, 0, picture.Width() - 1, picture.Height() - 1},
                              .textColour = kInk,
                              .backgroundColour = kPaper,
                              .tolerance = c.tolerance,
                              .gap = c.gap}),
              c.expect);
  }
}

TEST(TextRecog, ExtremeRectanglesReadNothingAndNeverOverflow) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The snapshot as the game screen holds it: regions are plain copies.
  class Snapshot : public RegionSource {
   public:
    explicit Snapshot(Bitmap b) : bitmap_(std::move(b)) {}
    Bitmap CaptureRegion(const Rect& r) const override { return bitmap_.Copy(r); }

   private:
    Bitmap bitmap_;
  };
  Bitmap picture = Bitmap::Make(5, 4);
  for (std::int32_t y = 0; y < 3; ++y) picture.SetColour(1, y, kInk);
  const Snapshot snapshot(picture);
  struct Case {
    const char* name;
    Rect rect;
    std::string expect;
  };
  // Counting both edges, 0 to the maximum is 2^31 columns, one more than fits, and the whole range
  // is 2^32. A rectangle that reaches far past the picture reads as nothing, even though the
  // picture lies within it. The small ones at the extremes test the offsets instead of the width.
  const Case cases[] = {
      {"the picture", {0, 0, 4, 3}, "I"},
      {"the whole range", {kMin, kMin, kMax, kMax}, ""},
      {"inverted", {kMax, kMax, kMin, kMin}, ""},
      {"a few pixels far left and up", {kMin, kMin, kMin + 4, kMin + 3}, ""},
      {"a few pixels far right and down", {kMax - 4, kMax - 3, kMax, kMax}, ""},
      {"from the picture to the highest", {0, 0, kMax, 3}, ""},
      {"from the lowest to the picture", {kMin, 0, 4, 3}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphLearning learning;
    TextRecog recog(snapshot, kTable, learning);
    recog.SetGlyphSet(7);
    EXPECT_EQ(recog.ReadText({.rect = c.rect, .textColour = kInk, .tolerance = 25}), c.expect);
  }

  // Cutting a picture that does not match the reading's rectangle: the trim
  // keeps to the picture's rows.
  for (const Rect rect : {Rect{0, kMin, 4, kMax}, Rect{0, kMax, 4, kMin}, Rect{0, 0, 4, 0}}) {
    Bitmap copy = picture;
    // Called directly so that the rectangle can disagree with the picture, which has 4 rows
    // whatever the rectangle claims.
    const std::vector<Rect> glyphs = CutGlyphs(copy, {.rect = rect, .textColour = kInk});
    SCOPED_TRACE(std::to_string(rect.top) + ".." + std::to_string(rect.bottom));
    for (const Rect& g : glyphs) {
      EXPECT_GE(g.top, 0);
      EXPECT_LT(g.bottom, picture.height);
    }
  }
}

TEST(TextRecog, ScoresAtTheThresholdAreAcceptedAndTiesGoToTheEarlierTemplate) {
  // A 3 x 3 block holds 9 ink pixels; the ring 'O' holds 8 of them: 88 %.
  // The two templates of set 8 are the same bar: the earlier one wins.
  Picture block({".###.", ".###.", ".###.", "....."});
  EXPECT_EQ(Read(block), "O");
  Picture bar({".#.", ".#.", ".#.", "..."});
  EXPECT_EQ(Read(bar, 8), "a");

  // 3 of the 4 pixels of this glyph lie on the I: 75 % passes 75.
  Picture threeQuarters({".##.", ".#..", ".#..", "...."});
  // 'L' also covers 3 of the 4 pixels; 'I' stands earlier in the table and wins the tie.
  EXPECT_EQ(Read(threeQuarters), "I");
  std::vector<std::int32_t> stricter = kTable;
  // Element 1 is the threshold of set 7, and 75 % no longer reaches it.
  stricter[1] = 76;
  GlyphLearning learning;
  TextRecog recog(threeQuarters, stricter, learning);
  recog.SetGlyphSet(7);
  EXPECT_EQ(recog.ReadText({.rect = {0, 0, 3, 3},
                            .textColour = kInk,
                            .backgroundColour = kPaper,
                            .tolerance = 25,
                            .learn = false}),
            ".");
}

TEST(TextRecog, UnknownSetReadsDots) {
  Picture picture({".#.", ".#.", ".#.", "..."});
  EXPECT_EQ(Read(picture, 99), ".");
}

TEST(TextRecog, LearningStoresEachNewGlyphOnce) {
  testing::ScratchDir dir;
  // An empty name leaves a trailing separator, which the plain joining of folder and file name
  // below needs.
  const std::string folder = dir.File("").string();
  GlyphLearning learning;
  // Two identical unknown glyphs, then an exact I, then a different unknown.
  Picture picture({".##..##..#..###.", ".#...#...#..#...", ".#...#...#..#...", "................"});
  TextRecog recog(picture, kTable, learning);
  recog.SetLearningFolder(folder);
  recog.SetGlyphSet(7);
  // The first glyph is the one that reads as 'I' at 75 % elsewhere. With learn set it gives a dot
  // and is stored, so learning asks for a closer match than the set's threshold.
  EXPECT_EQ(recog.ReadText({.rect = {0, 0, 15, 3},
                            .textColour = kInk,
                            .backgroundColour = kPaper,
                            .tolerance = 25,
                            .learn = true}),
            "..I.");

  // The two equal glyphs count once: after the first is stored, its twin is recognised as known.
  EXPECT_EQ(learning.learnedCount, 2);
  EXPECT_TRUE(std::filesystem::exists(folder + "new_lett_1.bmp"));
  EXPECT_TRUE(std::filesystem::exists(folder + "new_lett_2.bmp"));
  EXPECT_FALSE(std::filesystem::exists(folder + "new_lett_3.bmp"));

  const BmpResult stored = ReadBmpFile(folder + "new_lett_1.bmp");
  ASSERT_TRUE(stored.Ok()) << stored.error;
  EXPECT_EQ(stored.bitmap.width, 4);
  EXPECT_EQ(stored.bitmap.height, 3);

  std::ifstream log(folder + "DebugLog.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  char expected[128];
  // The hash is taken from the stored picture, which shows that the log describes the same pixels
  // as the file. The runs are one paper, two ink, one paper for the first row and one, one, two
  // for the next two; -1 closes the code.
  std::snprintf(expected, sizeof expected,
                "case 0x%x: return 'new lett 1' ; ,1,2,1,0,1,1,2,0,1,1,2,0,-1",
                GlyphHash(stored.bitmap));
  EXPECT_EQ(lines[0], expected);
  EXPECT_NE(lines[1].find("'new lett 2'"), std::string::npos);

  // A second recogniser of the same run knows these glyphs already, and the
  // log is not started afresh.
  TextRecog again(picture, kTable, learning);
  again.SetLearningFolder(folder);
  again.SetGlyphSet(7);
  again.ReadText({.rect = {0, 0, 15, 3},
                  .textColour = kInk,
                  .backgroundColour = kPaper,
                  .tolerance = 25,
                  .learn = true});
  EXPECT_EQ(learning.learnedCount, 2);
}

TEST(TextRecog, LearningIntoAMissingFolderGoesOnReading) {
  GlyphLearning learning;
  Picture picture({".##.", ".#..", ".#..", "...."});
  TextRecog recog(picture, kTable, learning);
  recog.SetLearningFolder("/nonexistent-kestrel-folder/");
  recog.SetGlyphSet(7);
  EXPECT_EQ(recog.ReadText({.rect = {0, 0, 3, 3},
                            .textColour = kInk,
                            .backgroundColour = kPaper,
                            .tolerance = 25,
                            .learn = true}),
            ".");
  // The glyph counts as learned although no file could be written.
  EXPECT_EQ(learning.learnedCount, 1);
}

TEST(TextRecog, ReadNumber) {
  struct Case {
    const char* text;
    std::int32_t expect;
  };
  // Characters other than digits are skipped, so 1.5 becomes 15, and a minus counts only in front:
  // 5-3 is 53. Values beyond 32 bits stop at the limit. The lowest one is written as a difference
  // because 2147483648 does not fit an int.
  const Case cases[] = {
      {"-35", -35},
      {"1,250", 1250},
      {"1.5", 15},
      {"", 0},
      {"..", 0},
      {"0042", 42},
      {"5-3", 53},
      {"2147483647", 2147483647},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextRecog::ReadNumber(c.text), c.expect);
  }
}

TEST(TextRecog, LearningFolder) {
  struct Case {
    const char* path;
    const char* expect;
  };
  // The path is cut at its Release folder and unknown/ put in that place. Without such a folder
  // the result is relative.
  const Case cases[] = {
      {"/opt/kestrel/Release/kestrel", "/opt/kestrel/unknown/"},
      {"/home/Rita/Release/kestrel", "/home/Rita/unknown/"},
      {"/usr/bin/kestrel", "unknown/"},
      {"", "unknown/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LearningFolderFor(c.path), c.expect);
  }
}

TEST(GlyphHash, KnownValue) {
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  // A fixed value pins the function itself; comparing two of its results would not notice a change
  // to both.
  EXPECT_EQ(GlyphHash(abc), 0xA6FFBCB0u);
  // A picture hashes its pixels blue, green, red, row by row.
  Bitmap one = Bitmap::Make(1, 1);
  one.SetColour(0, 0, 0x616263);  // blue 'a', green 'b', red 'c'
  EXPECT_EQ(GlyphHash(one), 0xA6FFBCB0u);
}

TEST(GlyphCode, TheGivenTwoOfTheBetSet) {
  // Each 0 ends a row of 10: 3, 3, 4 is three paper, three ink, four paper, so ink starts at x 3.
  // The closing -2 is the code of '2'.
  const std::vector<std::int32_t> two = {3, 3, 4, 0, 1, 7, 2, 0, 1, 2, 3, 2, 2, 0, 1, 2, 3,
                                         3, 1, 0, 1, 2, 3, 3, 1, 0, 5, 3, 2, 0, 5, 3, 2, 0,
                                         4, 4, 2, 0, 4, 3, 3, 0, 3, 3, 4, 0, 3, 3, 4, 0, 2,
                                         3, 5, 0, 1, 3, 6, 0, 1, 3, 6, 0, 1, 7, 2, 0, -2};
  const GlyphPixels pixels = DecodeRuns(two);
  ASSERT_EQ(pixels.Height(), 15);
  for (std::int32_t y = 0; y < pixels.Height(); ++y) EXPECT_EQ(pixels.Width(y), 10);
  EXPECT_TRUE(pixels.IsText(3, 0));
  EXPECT_FALSE(pixels.IsText(2, 0));
  EXPECT_EQ(MatchScore(pixels, pixels), 100);

  std::vector<std::int32_t> table = {2004, 75, 0};
  table.insert(table.end(), two.begin(), two.end());
  table.push_back(2000);
  const auto set = FindGlyphSet(table, 2004);
  ASSERT_TRUE(set.has_value());
  ASSERT_EQ(set->templates.size(), 1u);
  EXPECT_EQ(set->templates[0].character, '2');
  EXPECT_EQ(set->threshold, 75);
}

// The plain reading of a glyph, a bool per pixel, and the overlap score as
// the glyph reader defines it, pixel by pixel.
using PlainGlyph = std::vector<std::vector<bool>>;

// Each row starts with paper and switches after each run: 1, 2, 1, 0 gives the row .##. and a
// negative value ends the glyph.
PlainGlyph PlainDecode(const std::vector<std::int32_t>& code) {
  PlainGlyph rows;
  std::vector<bool> row;
  bool text = false;
  for (const std::int32_t value : code) {
    if (value < 0) break;
    if (value == 0) {
      rows.push_back(row);
      row.clear();
      // Without this a row with an odd number of runs would leave the next one starting in the
      // wrong colour.
      text = false;
      continue;
    }
    row.insert(row.end(), static_cast<std::size_t>(value), text);
    text = !text;
  }
  // A row not closed by 0 is dropped, and the packed decoder must do the same.
  return rows;
}

std::int32_t PlainScore(const PlainGlyph& a, const PlainGlyph& b) {
  const auto count = [](const PlainGlyph& g) {
    std::int64_t n = 0;
    for (const auto& row : g) n += std::count(row.begin(), row.end(), true);
    return n;
  };
  const std::int64_t larger = std::max(count(a), count(b));
  // Two glyphs without ink score 0, not 100, and the division by zero is avoided.
  if (larger == 0) return 0;
  std::int64_t common = 0;
  for (std::size_t y = 0; y < std::min(a.size(), b.size()); ++y)
    for (std::size_t x = 0; x < a[y].size(); ++x)
      if (a[y][x] && x < b[y].size() && b[y][x]) ++common;
  // Rounds down, and in this order of operations: 29 of 100 becomes 28.999... and gives 28.
  // MatchScore has to agree in such cases.
  return static_cast<std::int32_t>(static_cast<double>(common) / static_cast<double>(larger) *
                                   100.0);
}

void ExpectSamePixels(const GlyphPixels& packed, const PlainGlyph& plain) {
  ASSERT_EQ(packed.Height(), static_cast<std::int32_t>(plain.size()));
  std::int64_t text = 0;
  for (std::int32_t y = 0; y < packed.Height(); ++y) {
    const auto& row = plain[static_cast<std::size_t>(y)];
    ASSERT_EQ(packed.Width(y), static_cast<std::int32_t>(row.size())) << "row " << y;
    // Runs one pixel past either end, where IsText must answer false.
    for (std::int32_t x = -1; x <= packed.Width(y); ++x) {
      const bool want = x >= 0 && x < packed.Width(y) && row[static_cast<std::size_t>(x)];
      ASSERT_EQ(packed.IsText(x, y), want) << x << "," << y;
      text += want;
    }
  }
  EXPECT_EQ(packed.TextCount(), text);
}

// Rows of uneven widths, runs across 64-pixel words, empty rows and glyphs:
// the packed pixels read and score exactly as the plain ones.
TEST(GlyphCode, PackedPixelsReadAndScoreAsThePlainOnes) {
  // mt19937 gives the same numbers for a seed on each platform, so a failing round can be
  // repeated.
  std::mt19937 random(20261213);
  const auto below = [&](int n) {
    return static_cast<std::int32_t>(random() % static_cast<unsigned>(n));
  };
  std::vector<std::pair<GlyphPixels, PlainGlyph>> glyphs;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    if (round % 2 == 0) {
      // A picture, read as the reader reads a cut glyph.
      const std::int32_t width = 1 + (round % 10 == 0 ? below(200) : below(24));
      const std::int32_t height = 1 + below(18);
      Bitmap picture = round == 0 ? Bitmap() : Bitmap::Make(width, height);
      const std::uint32_t background = 0x102030;
      const int density = 1 + below(6);
      for (std::int32_t y = 0; y < picture.height; ++y)
        for (std::int32_t x = 0; x < picture.width; ++x)
          picture.SetColour(x, y, below(density) == 0 ? 0xF0F0F0 : background);
      const GlyphPixels packed = GlyphPixelsOf(picture, background);
      // The code is made from the same picture, so three ways to the pixels meet: packed straight
      // from the picture, packed from the code and plain from the code.
      const std::vector<std::int32_t> code = RunLengthCode(picture, background);
      ExpectSamePixels(packed, PlainDecode(code));
      ExpectSamePixels(DecodeRuns(code), PlainDecode(code));
      glyphs.emplace_back(packed, PlainDecode(code));
    } else {
      // A template's code, its rows of any width.
      std::vector<std::int32_t> code;
      // Up to 15 rows of up to 6 runs, either of which can be none; in some rounds runs reach 90
      // pixels and cross a 64-pixel word.
      for (std::int32_t y = below(16); y > 0; --y) {
        for (std::int32_t runs = below(7); runs > 0; --runs)
          code.push_back(1 + below(round % 7 == 1 ? 90 : 6));
        code.push_back(0);
      }
      if (below(3) == 0) code.push_back(1 + below(5));  // runs with no row end are no row
      code.push_back(-1);
      ExpectSamePixels(DecodeRuns(code), PlainDecode(code));
      glyphs.emplace_back(DecodeRuns(code), PlainDecode(code));
    }
  }
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto& [packedA, plainA] = glyphs[i];
    // Stepping by 7, which shares no factor with the 300 glyphs, makes each glyph a partner once.
    // i * 7 + 3 also turns even into odd, so a picture is scored against a template and the other
    // way round.
    const auto& [packedB, plainB] = glyphs[(i * 7 + 3) % glyphs.size()];
    ASSERT_EQ(MatchScore(packedA, packedB), PlainScore(plainA, plainB)) << i;
    // Not always 100: a glyph without ink scores 0 against itself.
    ASSERT_EQ(MatchScore(packedA, packedA), PlainScore(plainA, plainA)) << i;
  }
}

TEST(GlyphCode, CharacterCodes) {
  // '0' needs a code of its own, since 0 ends a row; the digits 1 to 9 use their negated value and
  // letters their negated character code.
  EXPECT_EQ(CharacterCode('0'), -9999);
  EXPECT_EQ(CharacterCode('7'), -7);
  EXPECT_EQ(CharacterCode('R'), -82);
  EXPECT_EQ(CodeCharacter(-97), 'a');
  EXPECT_EQ(CodeCharacter(-9999), '0');
  EXPECT_EQ(CodeCharacter(-1), '1');
}

TEST(GlyphCode, MalformedTablesFindNoSet) {
  // No 2000 closes this set, so the search meets the end of the table first; it must stop there
  // and give no set.
  const std::vector<std::int32_t> noEnd = {7, 75, 0, 1, 1, 1, 0, -'I'};
  EXPECT_FALSE(FindGlyphSet(noEnd, 7).has_value());
  const std::vector<std::int32_t> cut = {7, 75};
  EXPECT_FALSE(FindGlyphSet(cut, 7).has_value());
  EXPECT_FALSE(FindGlyphSet({}, 7).has_value());
}

}  // namespace
}  // namespace kestrel
