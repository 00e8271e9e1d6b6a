/*
 * Checks searching, counting and copying in a window snapshot, with a simulated desktop supplying
 * the pixels. A test paints a picture, shows it as a window and takes the snapshot; the calls
 * after that use window coordinates, not screen coordinates. Their rectangles include the right
 * and bottom ends, so {0, 0, 399, 299} covers the whole 400 x 300 window. Colours carry red in the
 * lowest byte, which makes 0x0000FF red. The last test needs no desktop and compares image
 * containers directly.
 */
#include "screen/pixel_tests.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/sim/sim_desktop.h"
#include "recog/cx_image.h"
#include "screen/image_search.h"
#include "screen/outline.h"
#include "tests/support/pictures.h"

namespace kestrel {
namespace {

using pictures::Marker;
using pictures::Paste;
using pictures::Solid;

constexpr int kMarker = 500;  // the test's own reference image numbers
constexpr int kSquare = 501;

class PixelTestsTest : public ::testing::Test {
 protected:
  // The function given to `references_` makes images by number. Numbers other than the two
  // constants get an empty bitmap, which is what the search for image 999 runs into.
  PixelTestsTest()
      : references_([](int number) {
          if (number == kMarker) return Marker(7, 23);
          if (number == kSquare) return Solid(3, 3, 0x0000FF);
          return Bitmap{};
        }),
        tests_(desktop_, references_) {}

  // A 400 x 300 game window at (50, 40) showing `content`.
  WindowId ShowWindow(Bitmap content) {
    WindowInfo info;
    info.title = "Plumkin Slots - Chromium";
    info.className = "Chromium";
    // Right and bottom are exclusive here, unlike in the search rectangles: 450 - 50 gives the
    // width of 400 and 340 - 40 the height of 300.
    info.outer = {50, 40, 450, 340};
    info.visible = true;
    return desktop_.AddWindow(info, std::move(content));
  }

  // The order of these members matters: `tests_` is built from the two above it, so they must be
  // constructed before it and destroyed after it.
  SimDesktop desktop_{{1024, 768}};
  ReferenceImages references_;
  PixelTests tests_;
};

TEST_F(PixelTestsTest, SnapshotShowsTheWindowAsTheScreenDoes) {
  Bitmap content = Solid(400, 300, 0x202020);
  Paste(content, Marker(7, 23), 100, 50);
  const WindowId game = ShowWindow(content);
  WindowInfo cover;
  // On the screen this covers 0 to 99 both ways. The game window starts at (50, 40), so its own
  // columns 0 to 49 and rows 0 to 59 are hidden: (0, 0) shows the cover, while (60, 70), at (110,
  // 110) on the screen, does not.
  cover.outer = {0, 0, 100, 100};
  cover.visible = true;
  desktop_.AddWindow(cover, Solid(100, 100, 0x00FFFF));

  ASSERT_TRUE(tests_.TakeWindowSnapshot(game));
  EXPECT_EQ(tests_.Snapshot().width, 400);
  EXPECT_EQ(tests_.Snapshot().height, 300);
  EXPECT_EQ(tests_.Snapshot().Colour(0, 0), 0x00FFFFu) << "the covering window shows";
  EXPECT_EQ(tests_.Snapshot().Colour(60, 70), 0x202020u);

  // A failed snapshot must also drop the earlier picture, so that later calls cannot answer from a
  // window that is gone.
  desktop_.RemoveWindow(game);
  EXPECT_FALSE(tests_.TakeWindowSnapshot(game));
  EXPECT_TRUE(tests_.Snapshot().Empty());
}

TEST_F(PixelTestsTest, FindTemplateAnswersWindowRelativeCentres) {
  Bitmap content = Solid(400, 300, 0x000000);
  Paste(content, Marker(7, 23), 110, 70);  // (100, 50) inside a rectangle at (10, 20)
  ASSERT_TRUE(tests_.TakeWindowSnapshot(ShowWindow(content)));

  Point centre{-7, -7};
  EXPECT_TRUE(tests_.FindTemplate(kMarker, {10, 20, 300, 200}, 0, centre));
  // The centre is the match's left top plus half its size, rounded down: 110 + 7 / 2 = 113 and 70
  // + 23 / 2 = 81.
  EXPECT_EQ(centre, (Point{113, 81}));

  centre = {-7, -7};
  // The marker fills columns 110 to 116, so a rectangle starting at column 120 misses it.
  EXPECT_FALSE(tests_.FindTemplate(kMarker, {120, 20, 300, 200}, 0, centre));
  EXPECT_EQ(centre, (Point{-7, -7})) << "a miss leaves the point alone";
  EXPECT_FALSE(tests_.FindTemplate(kMarker, {110, 70, 116, 91}, 0, centre)) << "one row short";
  EXPECT_TRUE(tests_.FindTemplate(kMarker, {110, 70, 116, 92}, 0, centre)) << "exactly its size";
  EXPECT_FALSE(tests_.FindTemplate(999, {0, 0, 399, 299}, 0, centre)) << "unknown image";
}

TEST_F(PixelTestsTest, RectanglesReachingOutsideSeeBlack) {
  Bitmap content = Solid(400, 300, 0x808080);
  Paste(content, Solid(3, 3, 0x0000FF), 0, 0);
  ASSERT_TRUE(tests_.TakeWindowSnapshot(ShowWindow(content)));

  // Columns -2 to 2 and rows -1 to 1 make a copy of 5 x 3. Window pixel (0, 0) lands at (2, 1) in
  // it, and the square's right column at x 4.
  const Bitmap copy = tests_.CaptureRegion({-2, -1, 2, 1});
  ASSERT_EQ(copy.width, 5);
  EXPECT_EQ(copy.Colour(0, 0), 0x000000u);
  EXPECT_EQ(copy.Colour(2, 1), 0x0000FFu);
  EXPECT_EQ(copy.Colour(4, 1), 0x0000FFu);

  Point centre;
  EXPECT_TRUE(tests_.FindTemplate(kSquare, {-10, -10, 20, 20}, 0, centre));
  EXPECT_EQ(centre, (Point{1, 1}));
  EXPECT_EQ(tests_.CountColour(0x000000, {-10, 0, -1, 9}, 0), 100) << "all outside: black";
  // Of these 10 x 10 pixels, the 5 x 5 at columns 395 to 399 and rows 295 to 299 lie inside and
  // are grey, which leaves 75 black.
  EXPECT_EQ(tests_.CountColour(0x000000, {395, 295, 404, 304}, 0), 75);
}

TEST_F(PixelTestsTest, CountColourBoundsAreSignedAndInclusive) {
  Bitmap content = Solid(400, 300, 0x808080);
  // Values sit just inside and just outside the tolerances below: 0x05 and 0xFA are 5 away from
  // black and white, 0x06 is 6 away from black.
  const std::uint32_t row[] = {0x000000, 0x050505, 0x060606, 0xFAFAFA,
                               0xFFFFFF, 0x0000FF, 0x0001FF};
  for (int i = 0; i < 7; ++i) content.SetColour(i, 0, row[i]);
  ASSERT_TRUE(tests_.TakeWindowSnapshot(ShowWindow(content)));
  struct Case {
    const char* name;
    std::uint32_t colour;
    int tolerance;
    int expect;
  };
  // The bounds must not wrap: black within 5 reaches down to -5, which as an unsigned byte would
  // be 251. The extreme tolerances also catch an overflow when one is added to a channel or
  // subtracted from it.
  const Case cases[] = {
      {"black within 5 reaches below 0", 0x000000, 5, 2},
      {"white within 5 reaches above 255", 0xFFFFFF, 5, 2},
      {"exact red", 0x0000FF, 0, 1},
      {"red within 1", 0x0000FF, 1, 2},
      {"near-red within 25", 0x0101FF, 25, 2},
      {"the highest tolerance takes every pixel", 0x808080, std::numeric_limits<int>::max(), 7},
      {"a negative tolerance takes none", 0x000000, -1, 0},
      {"the lowest tolerance takes none", 0x000000, std::numeric_limits<int>::min(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tests_.CountColour(c.colour, {0, 0, 6, 0}, c.tolerance), c.expect);
  }
}

TEST_F(PixelTestsTest, FindTemplateAcceptsDifferencesUpToItsTolerance) {
  Bitmap content = Solid(400, 300, 0x000000);
  Bitmap shifted = Marker(7, 23);
  for (std::int32_t y = 0; y < 23; ++y)
    for (std::int32_t x = 0; x < 7; ++x) {
      const std::uint32_t c = shifted.Colour(x, y);
      // White stays as it is, since 0xFF + 0x0A would carry into the next channel. The other
      // pixels end up exactly 10 away in each channel, so 9 must fail and 10 must match.
      shifted.SetColour(x, y, c == 0xFFFFFF ? c : c + 0x0A0A0A);
    }
  Paste(content, shifted, 30, 30);
  ASSERT_TRUE(tests_.TakeWindowSnapshot(ShowWindow(content)));
  Point centre;
  EXPECT_FALSE(tests_.FindTemplate(kMarker, {0, 0, 399, 299}, 0, centre));
  EXPECT_FALSE(tests_.FindTemplate(kMarker, {0, 0, 399, 299}, 9, centre));
  EXPECT_TRUE(tests_.FindTemplate(kMarker, {0, 0, 399, 299}, 10, centre));
}

TEST_F(PixelTestsTest, OutlinesGoIntoTheAnnotationOnly) {
  Bitmap content = Solid(400, 300, 0x000000);
  Paste(content, Marker(7, 23), 100, 50);
  ASSERT_TRUE(tests_.TakeWindowSnapshot(ShowWindow(content)));
  Point centre;
  tests_.FindTemplate(kMarker, {0, 0, 199, 149}, 0, centre);
  EXPECT_TRUE(tests_.Outlines().empty()) << "nothing asked, nothing drawn";
  tests_.FindTemplate(kMarker, {0, 0, 199, 149}, 0, centre, true, true);
  ASSERT_EQ(tests_.Outlines().size(), 2u);
  EXPECT_EQ(tests_.Outlines()[0].rect, (Rect{0, 0, 199, 149}));
  EXPECT_EQ(tests_.Outlines()[0].colour, kSearchPenColour);
  EXPECT_EQ(tests_.Outlines()[1].rect, (Rect{100, 50, 106, 72}));
  EXPECT_EQ(tests_.Outlines()[1].colour, kMatchPenColour);

  const Bitmap annotated = tests_.Annotated();
  // (199, 70) lies on the right edge of the searched rectangle and (100, 60) on the left edge of
  // the match, so both ends are drawn on the inclusive coordinates.
  EXPECT_EQ(annotated.Colour(199, 70), 0x00FF00u);
  EXPECT_EQ(annotated.Colour(100, 60), 0x0000FFu);
  EXPECT_EQ(tests_.Snapshot().Colour(199, 70), 0x000000u) << "the snapshot stays clean";

  // Without clearing, the two earlier outlines would be counted too. The searched corner is all
  // black, so only the search rectangle is added, this time without the call asking for it.
  tests_.ClearOutlines();
  tests_.SetOutlineEverything(true);
  tests_.FindTemplate(kSquare, {0, 0, 9, 9}, 0, centre);
  EXPECT_EQ(tests_.Outlines().size(), 1u) << "a search without a match";
}

TEST(ImageSearch, PaletteImagesCompareColoursExactly) {
  // A 2 x 2 reference of palette colours, and a 24-bit picture holding it
  // once slightly off and once exactly.
  CxImage reference;
  ASSERT_NE(reference.Create(2, 2, 8, 0), nullptr);
  reference.SetPaletteColour(0, {0x1E, 0x14, 0x0A, 0});
  reference.SetPaletteColour(1, {0x32, 0x64, 0xC8, 0});
  reference.SetPixelColour(0, 0, 0x1E140A);  // blue 0x1E, green 0x14, red 0x0A
  reference.SetPixelColour(1, 0, 0x3264C8);
  reference.SetPixelColour(0, 1, 0x3264C8);
  reference.SetPixelColour(1, 1, 0x1E140A);

  CxImage picture;
  ASSERT_NE(picture.Create(8, 4, 24, 0), nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) picture.SetPixelColour(x, y, 0x000000);
  // Writes the reference's pattern at columns left and left + 1, with `shift` added to one pixel
  // only.
  auto put = [&](int left, std::uint32_t shift) {
    picture.SetPixelColour(left, 1, 0x1E140A + shift);
    picture.SetPixelColour(left + 1, 1, 0x3264C8);
    picture.SetPixelColour(left, 2, 0x3264C8);
    picture.SetPixelColour(left + 1, 2, 0x1E140A);
  };
  put(1, 0x000001);  // off by one in red
  put(5, 0);

  // Rows count from the bottom in the container: (5, 1..2) is visual row 1..2.
  EXPECT_EQ(SearchTemplate(picture, reference, 200), (Point{6, 2}));
  CxImage plainReference;
  ASSERT_TRUE(plainReference.FromBitmap(reference.ToBitmap()));
  // The same colours without a palette let the tolerance of 1 accept the copy at column 1, so the
  // centre moves to 1 + 2 / 2 = 2.
  EXPECT_EQ(SearchTemplate(picture, plainReference, 1), (Point{2, 2}))
      << "24-bit: tolerance counts";
}

}  // namespace
}  // namespace kestrel
