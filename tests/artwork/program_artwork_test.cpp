/*
 * Loads the program's bitmaps by resource number and checks their pixels: size, transparent
 * surroundings, the skin's colours and the look of each button state. Small colour helpers split a
 * packed pixel and judge it, and MeanOf, CaptionBox and EnclosedWhitePixels sum up whole pictures
 * from them. The tables hold what the tests expect; kPictures serves both the size test and the
 * comparison with the generator, and kButtonPlaces ties the skin to the buttons laid on it. The
 * tests share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "artwork.h"
#include "platform/geometry.h"
#include "recog/resource_bitmap.h"

namespace kestrel {
namespace {

// Compared exactly: a near-white pixel such as 0x00FEFFFF does not count as white.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Red is the lowest byte and blue the third, so pure red is 0x000000FF and not 0x00FF0000.
int RedOf(std::uint32_t c) {
  return static_cast<int>(c & 0xFF);
}
int GreenOf(std::uint32_t c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
int BlueOf(std::uint32_t c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
// Weighted brightness from 0 to 255. The weights add up to 1000, so white gives 255, while pure
// green gives 587 * 255 / 1000 = 149.
int Luma(std::uint32_t c) {
  return (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c)) / 1000;
}
// The spread between the strongest and the weakest channel: 0 for a grey of whatever brightness,
// 255 for a pure colour.
int Saturation(std::uint32_t c) {
  return std::max({RedOf(c), GreenOf(c), BlueOf(c)}) - std::min({RedOf(c), GreenOf(c), BlueOf(c)});
}
// Green must be bright enough and lead both other channels by more than 40: red 60, green 120,
// blue 50 passes, but with red at 90 it fails.
bool IsGreen(std::uint32_t c) {
  return GreenOf(c) >= 90 && GreenOf(c) > RedOf(c) + 40 && GreenOf(c) > BlueOf(c) + 40;
}
// Has no lower limit on brightness and asks for a smaller lead, so a dark 10, 35, 10 passes here
// and fails IsGreen.
bool IsGreenish(std::uint32_t c) {
  return GreenOf(c) > RedOf(c) + 20 && GreenOf(c) > BlueOf(c) + 20;
}
bool IsRed(std::uint32_t c) {
  return RedOf(c) >= 180 && GreenOf(c) < 80 && BlueOf(c) < 80;
}

// Takes the measure as a function, so that Luma and Saturation share one loop. The bitmap must not
// be empty, as the sum is divided by its area.
double MeanOf(const Bitmap& b, int (*measure)(std::uint32_t)) {
  double sum = 0;
  for (std::int32_t y = 0; y < b.height; ++y) {
    for (std::int32_t x = 0; x < b.width; ++x) sum += measure(b.Colour(x, y));
  }
  return sum / (b.width * b.height);
}

// Bounding box of a button's caption: its near-white, colourless pixels.
Rect CaptionBox(const Bitmap& b) {
  // The box starts inside out, so the first caption pixel sets all four sides. With no such pixel
  // left stays greater than right, which the caller tests for. Right and bottom are inclusive.
  Rect box{b.width, b.height, -1, -1};
  for (std::int32_t y = 0; y < b.height; ++y) {
    for (std::int32_t x = 0; x < b.width; ++x) {
      const std::uint32_t c = b.Colour(x, y);
      // Each channel must reach 200 and the spread stay under 30: 255, 255, 230 belongs to the
      // caption, 255, 255, 200 does not.
      if (std::min({RedOf(c), GreenOf(c), BlueOf(c)}) < 200 || Saturation(c) >= 30) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

// White pixels that the white round the picture does not reach: they would
// turn transparent inside the drawing.
int EnclosedWhitePixels(const Bitmap& b) {
  // One mark for each pixel, row by row. It holds char because vector<bool> could not give the
  // plain reference taken below.
  std::vector<char> reached(static_cast<std::size_t>(b.width * b.height), 0);
  std::vector<Point> todo;
  // The fill starts from all four edges, so white that touches the border anywhere counts as
  // outside. The corners are put in twice, which the marks make harmless.
  for (std::int32_t x = 0; x < b.width; ++x)
    todo.insert(todo.end(), {Point{x, 0}, Point{x, b.height - 1}});
  for (std::int32_t y = 0; y < b.height; ++y)
    todo.insert(todo.end(), {Point{0, y}, Point{b.width - 1, y}});
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    // Neighbours are pushed without a bounds check, so points off the picture do arrive here. The
    // bounds come first in the condition, before Colour is called and the index is formed.
    if (p.x < 0 || p.y < 0 || p.x >= b.width || p.y >= b.height || b.Colour(p.x, p.y) != kWhite)
      continue;
    char& seen = reached[static_cast<std::size_t>(p.y * b.width + p.x)];
    if (seen) continue;
    // Marking before the neighbours are pushed makes each pixel spread once, and so the loop ends.
    seen = 1;
    // The fill moves in four directions, so white that meets the outside white only at a diagonal
    // counts as enclosed.
    todo.insert(todo.end(), {Point{p.x + 1, p.y}, Point{p.x - 1, p.y}, Point{p.x, p.y + 1},
                             Point{p.x, p.y - 1}});
  }
  int enclosed = 0;
  for (std::int32_t y = 0; y < b.height; ++y) {
    for (std::int32_t x = 0; x < b.width; ++x) {
      enclosed += b.Colour(x, y) == kWhite && !reached[static_cast<std::size_t>(y * b.width + x)];
    }
  }
  return enclosed;
}

struct Picture {
  int number;
  std::int32_t width, height;
  const char* what;
};

// A picture that the generator gains or loses must be changed here too, or the comparison of the
// two sets of numbers fails.
constexpr Picture kPictures[] = {
    {128, 32, 32, "program icon"},    {133, 16, 16, "play icon"},
    {134, 16, 16, "folder icon"},     {156, 227, 328, "skin"},
    {158, 23, 23, "hint marker"},     {150, 95, 32, "AUTOPLAY"},
    {151, 95, 32, "AUTOPLAY hover"},  {152, 95, 32, "AUTOPLAY pressed"},
    {164, 95, 32, "AUTOPLAY off"},    {153, 95, 32, "STOP"},
    {154, 95, 32, "STOP hover"},      {155, 95, 32, "STOP pressed"},
    {159, 95, 32, "STOP off"},        {144, 95, 32, "PLAY HINT"},
    {145, 95, 32, "PLAY HINT hover"}, {146, 95, 32, "PLAY HINT pressed"},
    {162, 95, 32, "PLAY HINT off"},   {147, 95, 32, "SHOW HINT"},
    {148, 95, 32, "SHOW HINT hover"}, {149, 95, 32, "SHOW HINT pressed"},
    {163, 95, 32, "SHOW HINT off"},   {138, 95, 32, "COLLAPSE"},
    {139, 95, 32, "COLLAPSE hover"},  {140, 95, 32, "COLLAPSE pressed"},
    {160, 95, 32, "COLLAPSE off"},    {141, 95, 32, "EXPAND"},
    {142, 95, 32, "EXPAND hover"},    {143, 95, 32, "EXPAND pressed"},
    {161, 95, 32, "EXPAND off"},
};

struct ButtonSet {
  const char* label;
  int normal, hover, pressed, disabled;
};

// The numbers refer to kPictures. Those of the disabled pictures do not follow on from the other
// three, so they cannot be worked out from the normal one.
constexpr ButtonSet kButtonSets[] = {
    {"AUTOPLAY", 150, 151, 152, 164},  {"STOP", 153, 154, 155, 159},
    {"PLAY HINT", 144, 145, 146, 162}, {"SHOW HINT", 147, 148, 149, 163},
    {"COLLAPSE", 138, 139, 140, 160},  {"EXPAND", 141, 142, 143, 161},
};

// Where the main window puts its four 95 x 32 buttons.
struct Place {
  const char* button;
  // Right and bottom are inclusive: 12 to 106 is 95 pixels and 233 to 264 is 32.
  Rect r;
};

constexpr Place kButtonPlaces[] = {
    {"Show Hint", {12, 233, 106, 264}},
    {"Play Hint", {12, 267, 106, 298}},
    {"AutoPlay", {119, 233, 213, 264}},
    {"Collapse", {119, 267, 213, 298}},
};

TEST(ProgramArtworkTest, EveryPictureLoadsAtItsSize) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(::testing::Message() << p.number << " " << p.what);
    const Bitmap b = LoadResourceBitmap(p.number);
    // An ASSERT leaves the whole test, so pictures further down the table are not looked at once
    // one fails to load.
    ASSERT_FALSE(b.Empty());
    EXPECT_EQ(b.width, p.width);
    EXPECT_EQ(b.height, p.height);
    EXPECT_EQ(b.bitsPerPixel, 24);
  }
}

TEST(ProgramArtworkTest, CommittedPicturesAreWhatTheGeneratorDraws) {
  std::set<int> listed;
  for (const artwork::Artwork& art : artwork::ProgramArtwork()) {
    SCOPED_TRACE(art.number);
    listed.insert(art.number);
    const Bitmap drawn = art.draw();
    const Bitmap committed = LoadResourceBitmap(art.number);
    // The loop below runs to the drawn picture's size but reads the committed one too, so the
    // sizes must be known to agree.
    ASSERT_EQ(drawn.width, committed.width);
    ASSERT_EQ(drawn.height, committed.height);
    int differing = 0;
    for (std::int32_t y = 0; y < drawn.height; ++y) {
      for (std::int32_t x = 0; x < drawn.width; ++x)
        differing += drawn.Colour(x, y) != committed.Colour(x, y);
    }
    EXPECT_EQ(differing, 0) << "res/bitmaps is stale: rerun kestrel-make-artwork";
  }
  std::set<int> expected;
  for (const Picture& p : kPictures) expected.insert(p.number);
  // Catches a picture that just one side knows, which the loop over the generator's own list
  // cannot see.
  EXPECT_EQ(listed, expected);
}

TEST(ProgramArtworkTest, TransparentPicturesHaveWhiteCornersAndColourInside) {
  struct Case {
    int number;
    const char* what;
    Point inside;
    bool (*expect)(std::uint32_t);
  };
  // Each inside point shows that the drawing is there and in its colour, so a blank white picture
  // cannot pass on its corners alone. The program icon has two entries, one for each part.
  const Case cases[] = {
      {158, "hint marker", {11, 8}, IsRed},
      {133, "play icon", {7, 8}, IsRed},
      {134,
       "folder icon",
       {8, 11},
       [](std::uint32_t c) { return RedOf(c) > 200 && GreenOf(c) > 150 && BlueOf(c) < 140; }},
      {128, "program icon: the hint arrow", {15, 3}, IsRed},
      {128, "program icon: the green tile", {3, 20}, IsGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap b = LoadResourceBitmap(c.number);
    ASSERT_FALSE(b.Empty());
    for (const Point corner : {Point{0, 0}, Point{b.width - 1, 0}, Point{0, b.height - 1},
                               Point{b.width - 1, b.height - 1}}) {
      SCOPED_TRACE(::testing::Message() << "corner " << corner.x << "," << corner.y);
      EXPECT_EQ(b.Colour(corner.x, corner.y), kWhite);
    }
    EXPECT_TRUE(c.expect(b.Colour(c.inside.x, c.inside.y)))
        << std::hex << b.Colour(c.inside.x, c.inside.y);
    EXPECT_EQ(EnclosedWhitePixels(b), 0);
  }
}

TEST(ProgramArtworkTest, SkinHasGreenPlacesExactlyUnderTheButtons) {
  const Bitmap skin = LoadResourceBitmap(156);
  ASSERT_FALSE(skin.Empty());
  for (const Place& p : kButtonPlaces) {
    SCOPED_TRACE(p.button);
    const Rect& r = p.r;
    // The middle of the place, used for both axes: for the first one (12 + 106) / 2 = 59 and (233
    // + 264) / 2 = 248, rounded down.
    const Point cx{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The corner samples lie three pixels in from both sides, to clear the rounding, while the
    // samples halfway along the left and right sides can lie just one pixel in.
    for (const Point in : {cx, Point{r.left + 3, r.top + 3}, Point{r.right - 3, r.top + 3},
                           Point{r.left + 3, r.bottom - 3}, Point{r.right - 3, r.bottom - 3},
                           Point{r.left + 1, cx.y}, Point{r.right - 1, cx.y}}) {
      SCOPED_TRACE(::testing::Message() << "inside " << in.x << "," << in.y);
      EXPECT_TRUE(IsGreen(skin.Colour(in.x, in.y))) << std::hex << skin.Colour(in.x, in.y);
    }
    // The place's rim lies on the button's edge, and the panel starts right outside it.
    for (const Point edge :
         {Point{r.left, cx.y}, Point{r.right, cx.y}, Point{cx.x, r.top}, Point{cx.x, r.bottom}}) {
      SCOPED_TRACE(::testing::Message() << "edge " << edge.x << "," << edge.y);
      // The rim has to lean to green but need not be as bright as IsGreen asks.
      EXPECT_TRUE(IsGreenish(skin.Colour(edge.x, edge.y)))
          << std::hex << skin.Colour(edge.x, edge.y);
    }
    for (const Point out : {Point{r.left - 1, cx.y}, Point{r.right + 1, cx.y},
                            Point{cx.x, r.top - 1}, Point{cx.x, r.bottom + 1}}) {
      SCOPED_TRACE(::testing::Message() << "outside " << out.x << "," << out.y);
      // One pixel further out even the looser test must fail, so a place that is shifted or too
      // large by a pixel is caught.
      EXPECT_FALSE(IsGreenish(skin.Colour(out.x, out.y))) << std::hex << skin.Colour(out.x, out.y);
    }
  }
}

TEST(ProgramArtworkTest, SkinIsDarkWhereWhiteTextAndPicturesGo) {
  const Bitmap skin = LoadResourceBitmap(156);
  ASSERT_FALSE(skin.Empty());
  struct Area {
    const char* what;
    Rect r;
    bool plain;  // one colour throughout
  };
  const Area areas[] = {
      {"display picture", {9, 17, 218, 176}, true}, {"rank image", {150, 204, 210, 214}, true},
      {"spins counter", {9, 194, 111, 207}, false}, {"coins counter", {9, 205, 218, 220}, false},
      {"status text", {9, 307, 152, 324}, false},   {"clock", {168, 309, 218, 324}, false},
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(a.what);
    // The top left pixel is the reference for areas that must have one colour.
    const std::uint32_t first = skin.Colour(a.r.left, a.r.top);
    int bright = 0, otherColour = 0;
    for (std::int32_t y = a.r.top; y <= a.r.bottom; ++y) {
      for (std::int32_t x = a.r.left; x <= a.r.right; ++x) {
        // Offending pixels are counted and checked once for each area, so a failure gives one
        // message with a number. Both loops include the right and bottom edges.
        bright += Luma(skin.Colour(x, y)) >= 50;
        otherColour += skin.Colour(x, y) != first;
      }
    }
    EXPECT_EQ(bright, 0);
    if (a.plain) {
      EXPECT_EQ(otherColour, 0);
    }
  }
}

TEST(ProgramArtworkTest, ButtonStatesLookDifferentAndSitOnTheSkin) {
  const Bitmap skin = LoadResourceBitmap(156);
  ASSERT_FALSE(skin.Empty());
  for (const ButtonSet& set : kButtonSets) {
    SCOPED_TRACE(set.label);
    const Bitmap normal = LoadResourceBitmap(set.normal);
    const Bitmap hover = LoadResourceBitmap(set.hover);
    const Bitmap pressed = LoadResourceBitmap(set.pressed);
    const Bitmap disabled = LoadResourceBitmap(set.disabled);
    const Bitmap* states[] = {&normal, &hover, &pressed, &disabled};
    for (const Bitmap* state : states) ASSERT_FALSE(state->Empty());
    // Starting j after i compares each of the six pairs once.
    for (int i = 0; i < 4; ++i) {
      for (int j = i + 1; j < 4; ++j) {
        SCOPED_TRACE(::testing::Message() << "states " << i << " and " << j);
        EXPECT_NE(states[i]->pixels, states[j]->pixels);
      }
    }
    // The means must differ by more than 10 of 255, so a change of a few pixels is not enough to
    // tell the states apart.
    EXPECT_GT(MeanOf(hover, Luma), MeanOf(normal, Luma) + 10);
    EXPECT_LT(MeanOf(pressed, Luma), MeanOf(normal, Luma) - 10);
    EXPECT_LT(MeanOf(disabled, Saturation), MeanOf(normal, Saturation) / 2);

    // The caption is centred, and moves one pixel down and right when pressed.
    const Rect caption = CaptionBox(normal);
    // An empty box would give meaningless margins below, so the test ends here when no caption was
    // found.
    ASSERT_LE(caption.left, caption.right);
    // Compares the margins on the two sides. A caption from 20 to 75 in a width of 95 has 20 and
    // 19, and an odd remainder cannot be split better.
    EXPECT_LE(std::abs(caption.left - (normal.width - 1 - caption.right)), 1);
    EXPECT_LE(std::abs(caption.top - (normal.height - 1 - caption.bottom)), 1);
    const Rect shifted{caption.left + 1, caption.top + 1, caption.right + 1, caption.bottom + 1};
    // The whole box is compared, so the caption must keep its size as well as move.
    EXPECT_EQ(CaptionBox(pressed), shifted);
    EXPECT_EQ(CaptionBox(hover), caption);
    EXPECT_EQ(CaptionBox(disabled), caption);

    // Outside its rounded rim a button shows the skin's panel, wherever it sits.
    for (const Place& p : kButtonPlaces) {
      SCOPED_TRACE(p.button);
      for (const Bitmap* state : states) {
        // 0,0 and 94,31 are opposite corners of a 95 x 32 button. As they are compared at each
        // place, the skin must have the same colour at that corner of all four.
        EXPECT_EQ(state->Colour(0, 0), skin.Colour(p.r.left, p.r.top));
        EXPECT_EQ(state->Colour(94, 31), skin.Colour(p.r.right, p.r.bottom));
      }
    }
  }
}

}  // namespace
}  // namespace kestrel
