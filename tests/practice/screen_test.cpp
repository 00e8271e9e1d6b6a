// The practice table's screens as Kestrel's locator sees them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/layout.h"
#include "practice/reference_cuts.h"
#include "practice/render.h"
#include "recog/resource_bitmap.h"
#include "screen/reference_table.h"
#include "tests/practice/screens_to_look_at.h"
#include "tests/practice/seen_by_kestrel.h"

namespace kestrel::practice {
namespace {

// Ties three things together for each image number: the size in the reference groups, the cut from
// the practice screen and the stored bitmap.
TEST(ReferenceImages, AreCutFromThePracticeScreensAtTheirSizes) {
  std::vector<ReferenceImage> sizes;
  for (const ReferenceGroup& group : ReferenceGroups()) {
    sizes.insert(sizes.end(), group.images.begin(), group.images.end());
  }
  // The loop below finds an image without a cut; the equal counts also reveal a cut that no group
  // lists.
  EXPECT_EQ(ReferenceCuts().size(), sizes.size());
  for (const ReferenceImage& size : sizes) {
    SCOPED_TRACE(size.number);
    const ReferenceCut* cut = FindReferenceCut(size.number);
    ASSERT_NE(cut, nullptr);
    const Bitmap stored = LoadResourceBitmap(size.number);
    ASSERT_FALSE(stored.Empty()) << "res/bitmaps/" << size.number << ".bmp";
    EXPECT_EQ(stored.width, size.width);
    EXPECT_EQ(stored.height, size.height);
    EXPECT_EQ(stored.bitsPerPixel, 24);
    // The stored image is what the practice table shows today.
    EXPECT_EQ(stored.pixels, CutReferenceImage(*cut).pixels)
        << "regenerate with kestrel-make-artwork";
  }
}

// Counts the pixels within 40 of the first pixel's colour, that pixel included, and takes the
// others as differing.
TEST(ReferenceImages, HaveAFirstPixelUnlikeTheRest) {
  for (const ReferenceCut& cut : ReferenceCuts()) {
    SCOPED_TRACE(cut.number);
    const Bitmap image = LoadResourceBitmap(cut.number);
    const SeenByKestrel seen(image);
    const std::int32_t near =
        seen.CountColour(image.Colour(0, 0), {0, 0, image.width - 1, image.height - 1}, 40);
    const std::int32_t differing = image.width * image.height - near;
    // Multiplying avoids the rounding of a division: a 20 x 10 image has 200 pixels and needs at
    // least 40 that differ.
    EXPECT_GE(differing * 5, image.width * image.height) << "a fifth of the pixels differ";
  }
}

// Searches the whole window with the tolerance of the screen's own group. The first match must be
// centred on the origin, except on the round-over screen, which depends on its layout.
TEST(Screens, ShowTheirReferenceImageCentredAtTheOrigin) {
  for (const Screen& screen : AllScreens()) {
    SCOPED_TRACE(screen.name);
    const Bitmap window = RenderScreen(screen.state);
    ASSERT_EQ(window.width, screen.state.windowWidth);
    ASSERT_EQ(window.height, screen.state.windowHeight);
    SeenByKestrel seen(window);
    const Point origin = OriginOf(screen.state);
    const OriginImage image = OriginImageOf(screen.state);
    const std::int32_t tolerance =
        GroupForScreen(static_cast<ScreenMode>(screen.state.screenMode))->tolerance;
    const auto found =
        seen.Find(image.number, {0, 0, window.width - 1, window.height - 1}, tolerance);
    if (screen.state.screenMode != kPlayAgainScreen) {
      // `found` is an optional, so a miss is unequal to the origin and fails.
      EXPECT_EQ(found, origin);
      continue;
    }
    // The round-over screen's SHARE button has the same edge and lies
    // higher up, so a search of the whole window meets it first; around
    // the origin, where the reader looks, PLAY AGAIN is the one.
    switch (screen.state.playAgain) {
      case PlayAgainLayout::kNear:
        EXPECT_EQ(found, At(origin, kShareNearOffset));
        break;
      case PlayAgainLayout::kFar:
        EXPECT_EQ(found, At(origin, kShareFarOffset));
        break;
      case PlayAgainLayout::kAlone:
        EXPECT_EQ(found, origin);
        break;
    }
    // Holds for all three layouts: kept to the rectangle around the origin, the search must not
    // meet SHARE.
    EXPECT_EQ(seen.Find(image.number, At(origin, kButton15Offset), tolerance), origin);
  }
}

// Runs the locator on each search region. A region holding the whole image must give this screen's
// mode and origin; any other region may find nothing, but must not report a different screen or
// origin.
TEST(Screens, AreLocatedAsThemselvesInEveryRegionHoldingTheirImage) {
  for (const Screen& screen : AllScreens()) {
    SCOPED_TRACE(screen.name);
    const Bitmap window = RenderScreen(screen.state);
    SeenByKestrel seen(window);
    const Point origin = OriginOf(screen.state);
    const OriginImage image = OriginImageOf(screen.state);
    // The inclusive rectangle of the image centred on the origin. With the origin at 100, a width
    // of 20 spans 90 to 109 and a width of 21 spans 90 to 110.
    const Rect imageRect{origin.x - image.width / 2, origin.y - image.height / 2,
                         origin.x - image.width / 2 + image.width - 1,
                         origin.y - image.height / 2 + image.height - 1};
    const Located expected{screen.state.screenMode, origin};
    std::int32_t holding = 0;
    for (const Rect& region : SearchRegions(window.width, window.height)) {
      SCOPED_TRACE(::testing::Message() << "region " << region.left << "," << region.top << "-"
                                        << region.right << "," << region.bottom);
      const auto located = seen.Locate(region);
      // A region that cuts off even one row or column of the image does not count as holding it.
      if (Inside(region, imageRect)) {
        ++holding;
        ASSERT_TRUE(located.has_value());
        EXPECT_EQ(located->mode, expected.mode);
        EXPECT_EQ(located->origin, expected.origin);
      } else if (located) {
        // Only the round-over screen's other button leads to the origin.
        EXPECT_EQ(*located, expected);
      }
    }
    // Without this the test would pass for a screen whose image fits in no region, as nothing
    // would have been required of the locator.
    EXPECT_GE(holding, 1) << "some region holds the reference image";
  }
}

}  // namespace
}  // namespace kestrel::practice
