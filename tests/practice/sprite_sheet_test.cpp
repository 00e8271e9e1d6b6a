// The practice page's sprite sheet: the patches cut from differing
// pictures, the sheet's own rules, and where the writer's ink may reach.

#include "practice/sprite_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/canvas.h"
#include "practice/diff_patches.h"
#include "practice/layout.h"

namespace kestrel::practice {
namespace {

// One flat colour, so the only differences between two pictures of equal size are those a test
// paints.
Bitmap Plain(std::int32_t width, std::int32_t height) {
  return canvas::Filled(width, height, 0x102030);
}

// Paints rectangles on a copy of a plain picture and expects exactly these patches, in this order.
TEST(DiffPatches, CoverTheDifferencesInTightBoxesThatNeverOverlap) {
  struct Case {
    const char* name;
    std::vector<Rect> changed;  // filled with another colour
    std::vector<Rect> expect;
  };
  // Rectangles include both edges, so 5, 6, 5, 6 is one pixel. The pixels at 7, 7 and 9, 9 do not
  // touch, yet share one box. The arms of the L span 0 to 40 both ways; the block at 24 to 26 lies
  // in that box, and a patch of its own would overlap it.
  const Case cases[] = {
      {"equal pictures", {}, {}},
      {"one pixel", {{5, 6, 5, 6}}, {{5, 6, 5, 6}}},
      {"a block", {{10, 3, 20, 9}}, {{10, 3, 20, 9}}},
      {"two blocks far apart", {{0, 0, 3, 3}, {60, 40, 63, 47}}, {{0, 0, 3, 3}, {60, 40, 63, 47}}},
      {"two pixels in neighbouring cells", {{7, 7, 7, 7}, {9, 9, 9, 9}}, {{7, 7, 9, 9}}},
      {"an L whose box takes in a separate block",
       {{0, 0, 40, 1}, {0, 0, 1, 40}, {24, 24, 26, 26}},
       {{0, 0, 40, 40}}},
      {"the far corner", {{79, 59, 79, 59}}, {{79, 59, 79, 59}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All the rectangles above must fit in 80 x 60; the far corner, 79, 59, is its last pixel.
    const Bitmap a = Plain(80, 60);
    Bitmap b = a;
    for (const Rect& r : c.changed) canvas::Fill(b, r, 0xFFFFFF);
    EXPECT_EQ(DiffPatches(a, b), c.expect);
  }
}

// An empty result therefore does not prove that two pictures are equal; their sizes have to be
// compared separately.
TEST(DiffPatches, FindNothingToCompareBetweenPicturesOfDifferentSizes) {
  EXPECT_TRUE(DiffPatches(Plain(10, 10), Plain(10, 11)).empty());
  EXPECT_TRUE(DiffPatches(Bitmap{}, Bitmap{}).empty());
}

// A small sheet: one 4 x 4 sprite for everything.
SpriteSheet Fixture() {
  // The square becomes sprite 0, the index the layers in the cases below refer to.
  SpriteSheet sheet;
  sheet.sprites.push_back({"square", Plain(4, 4)});
  return sheet;
}

// Uses one rectangle both as the text's box and as the area it covers, so a case controls the
// overlap with a single value.
SheetText TextOver(Rect under, ShownIn shownIn) {
  SheetText text;
  text.area.box = under;
  text.under = under;
  text.shownIn = std::move(shownIn);
  return text;
}

// Each case puts layers, marker places and texts on the fixture and gives the error CheckSheet
// must report, if any.
TEST(SpriteSheet, RulesCatchWhatWouldDrawWrongly) {
  struct Case {
    const char* name;
    std::vector<SheetLayer> layers;
    std::map<std::int32_t, std::vector<Point>> markers;
    std::vector<SheetText> texts;
    const char* error;  // nullptr: the sheet keeps the rules
  };
  // A layer lists its sprite, position, extra, and the frames in which each screen shows it. The 4
  // x 4 sprite at 0, 0 covers 0 to 3, so one at 3, 3 shares a single pixel with it. That is an
  // error when both show in frame 0 of screen 8, but not when one shows in frame 0 and the other
  // in frame 1. Likewise a marker place matters only to texts on its own screen.
  const Case cases[] = {
      {"extras apart",
       {{0, {0, 0}, Extra::kBucket, {{8, {0}}}}, {0, {10, 0}, Extra::kRedMark, {{8, {0}}}}},
       {},
       {},
       nullptr},
      {"extras overlapping",
       {{0, {0, 0}, Extra::kBucket, {{8, {0}}}}, {0, {3, 3}, Extra::kRedMark, {{8, {0, 1}}}}},
       {},
       {},
       "the patches of bucket and redMark overlap"},
      {"extras overlapping in different frames",
       {{0, {0, 0}, Extra::kBucket, {{8, {0}}}}, {0, {3, 3}, Extra::kRedMark, {{8, {1}}}}},
       {},
       {},
       nullptr},
      {"an extra over the glow's patch",
       {{0, {0, 0}, Extra::kNone, {{8, {1}}}}, {0, {0, 0}, Extra::kOutOfCoins, {{8, {1}}}}},
       {},
       {},
       nullptr},
      {"a text over an extra",
       {{0, {0, 0}, Extra::kBucket, {{2, {0, 1, 2}}}}},
       {},
       {TextOver({2, 2, 9, 9}, {{2, {2}}})},
       "the text at 2,2 lies under the patch of bucket"},
      {"a text over a marker place",
       {},
       {{7, {{20, 20}}}},
       {TextOver({15, 15, 25, 25}, {{7, {0}}})},
       "lies under a pick marker"},
      {"a text over a marker place of another screen",
       {},
       {{7, {{20, 20}}}},
       {TextOver({15, 15, 25, 25}, {{8, {0}}})},
       nullptr},
      {"texts overlapping",
       {},
       {},
       {TextOver({0, 0, 9, 9}, {{11, {0}}}), TextOver({9, 9, 19, 19}, {{11, {0}}})},
       "the text at 0,0 and the text at 9,9 overlap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteSheet sheet = Fixture();
    sheet.layers = c.layers;
    sheet.markerPlaces = c.markers;
    sheet.texts = c.texts;
    const std::string error = CheckSheet(sheet);
    if (c.error == nullptr) {
      EXPECT_EQ(error, "");
    } else {
      // The expected text may be just a part of the message, as in "lies under a pick marker", so
      // it is searched for, not compared.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(SpriteSheet, HoldsABackgroundForEveryScreenAndTheMarkerPlaces) {
  const SheetResult made = MakeSpriteSheet();
  ASSERT_TRUE(made.sheet) << made.error;
  const SpriteSheet& sheet = *made.sheet;
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    SCOPED_TRACE(mode);
    // The first layer a screen shows fills the frame, in every glow frame.
    const auto first = std::find_if(sheet.layers.begin(), sheet.layers.end(),
                                    [&](const SheetLayer& l) { return l.shownIn.count(mode); });
    // Stops before `first` is dereferenced when no layer is shown on this screen.
    ASSERT_NE(first, sheet.layers.end());
    const Bitmap& picture = sheet.sprites[first->sprite].picture;
    EXPECT_EQ(first->at, (Point{0, 0}));
    EXPECT_EQ(picture.width, kFrameWidth);
    EXPECT_EQ(picture.height, kFrameHeight);
    EXPECT_EQ(first->shownIn.at(mode), (std::set<std::int32_t>{0, 1, 2}));
    // The background must not depend on an extra, or the screen would lack it while that extra is
    // off.
    EXPECT_EQ(first->when, Extra::kNone);
  }
  for (const SheetLayer& layer : sheet.layers) {
    const Bitmap& p = sheet.sprites[layer.sprite].picture;
    EXPECT_GE(layer.at.x, 0);
    EXPECT_GE(layer.at.y, 0);
    // Position plus size is the edge just past the sprite, so it may equal the frame size.
    EXPECT_LE(layer.at.x + p.width, kFrameWidth);
    EXPECT_LE(layer.at.y + p.height, kFrameHeight);
  }
  // Markers on the play and pick screens only, one place for each default.
  ASSERT_EQ(sheet.markerPlaces.size(), 2u);
  for (std::int32_t mode : {kPickScreen, kPlayScreen}) {
    const std::vector<Point>& places = sheet.markerPlaces.at(mode);
    ASSERT_EQ(places.size(), DefaultPickPlaces().size());
    const Point origin = OriginInFrame(DefaultTableState(mode));
    // Places in the sheet are frame coordinates, 6 left of and 9 above the origin plus the default
    // offset: an offset of 100, 60 is stored as origin plus 94, 51. Only the first place is
    // compared; the others are checked by number.
    EXPECT_EQ(places.front(), (Point{origin.x + DefaultPickPlaces().front().x - 6,
                                     origin.y + DefaultPickPlaces().front().y - 9}));
  }
  // The bucket appears wherever the bottom bar does.
  const auto bucket = std::find_if(sheet.layers.begin(), sheet.layers.end(),
                                   [](const SheetLayer& l) { return l.when == Extra::kBucket; });
  ASSERT_NE(bucket, sheet.layers.end());
  std::set<std::int32_t> modes;
  // Looks at the first bucket layer alone, so that one layer has to carry all six screens.
  for (const auto& [mode, frames] : bucket->shownIn) modes.insert(mode);
  EXPECT_EQ(modes, (std::set<std::int32_t>{2, 3, 4, 6, 7, 8}));
}

// Writes each text of digits into each text area of four screens and counts the changed pixels
// outside the reach computed for that area.
TEST(WriterReach, HoldsEveryPixelTheWriterTouches) {
  // From a single narrow digit to twenty wide ones, so that short texts and very long ones are
  // both held to the reach.
  const std::vector<std::string> digits = {"0",          "1",          "88888888888888888888",
                                           "1234567890", "9081726354", "40000"};
  for (std::int32_t mode : {kPlayScreen, kBigWinScreen, kPlayAgainScreen, kRankScreen}) {
    const GameFrame frame = RenderGameFrame(DefaultTableState(mode));
    for (const TextArea& area : frame.texts) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " box at " + std::to_string(area.box.left) +
                   "," + std::to_string(area.box.top));
      const Rect reach = WriterReach(area);
      for (const std::string& text : digits) {
        const std::uint32_t sentinel = 0x00FF00FF;
        // A fresh picture for each text, so that pixels left by the one before are not counted
        // again.
        Bitmap b = canvas::Filled(kFrameWidth, kFrameHeight, sentinel);
        WriteText(b, area.box, area.top, area.set, area.prefix + text, area.fillPaper);
        std::int32_t outside = 0;
        for (std::int32_t y = 0; y < b.height; ++y) {
          for (std::int32_t x = 0; x < b.width; ++x) {
            // Adds 1 for a pixel that no longer has the filling colour and lies outside the reach.
            // This works because the writer's own colours differ from the sentinel; ink of that
            // colour would go uncounted.
            outside += b.Colour(x, y) != sentinel && !reach.Contains({x, y});
          }
        }
        EXPECT_EQ(outside, 0) << text;
      }
    }
  }
}

}  // namespace
}  // namespace kestrel::practice
