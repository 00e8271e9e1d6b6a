// The practice table's screens as Kestrel's locator sees them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/layout.h"
#include "practice/reference_cuts.h"
#include "practice/render.h"
#include "recog/resource_bitmap.h"
#include "tests/practice/looking.h"
#include "tests/practice/screens_to_look_at.h"

namespace kestrel::practice {
namespace {

using looking::Find;
using looking::Locate;
using looking::Located;

struct ImageSize {
  int number;
  std::int32_t width, height;
};

TEST(ReferenceImages, AreCutFromThePracticeScreensAtTheirSizes) {
  const ImageSize sizes[] = {
      {157, 15, 15}, {220, 15, 15}, {171, 19, 19}, {205, 19, 19}, {172, 9, 9},   {175, 9, 9},
      {206, 8, 6},   {173, 12, 27}, {174, 12, 27}, {176, 33, 7},  {177, 33, 7},  {182, 13, 13},
      {184, 15, 15}, {207, 45, 30}, {208, 45, 30}, {209, 15, 15}, {210, 15, 15}, {221, 15, 15},
      {211, 5, 6},   {212, 4, 5},   {213, 8, 6},   {214, 4, 6},   {215, 16, 33}, {216, 13, 34},
      {217, 15, 15}, {218, 15, 25}, {219, 15, 25}, {222, 13, 18}, {223, 15, 15}, {224, 40, 41},
      {994, 23, 23}, {995, 33, 28}, {996, 7, 25},  {997, 6, 25},  {998, 7, 23}};
  EXPECT_EQ(ReferenceCuts().size(), std::size(sizes));
  for (const ImageSize& size : sizes) {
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

TEST(ReferenceImages, HaveAFirstPixelUnlikeTheRest) {
  for (const ReferenceCut& cut : ReferenceCuts()) {
    SCOPED_TRACE(cut.number);
    const Bitmap image = LoadResourceBitmap(cut.number);
    std::int32_t differing = 0;
    for (std::int32_t y = 0; y < image.height; ++y) {
      for (std::int32_t x = 0; x < image.width; ++x) {
        differing += looking::CountColour(image, image.Colour(0, 0), {x, y, x, y}, 40) == 0;
      }
    }
    EXPECT_GE(differing * 5, image.width * image.height) << "a fifth of the pixels differ";
  }
}

TEST(Screens, ShowTheirReferenceImageCentredAtTheOrigin) {
  for (const Screen& screen : AllScreens()) {
    SCOPED_TRACE(screen.name);
    const Bitmap window = RenderScreen(screen.state);
    ASSERT_EQ(window.width, screen.state.windowWidth);
    ASSERT_EQ(window.height, screen.state.windowHeight);
    const Point origin = OriginOf(screen.state);
    const OriginImage image = OriginImageOf(screen.state);
    const int tolerance = looking::ModeTolerance(screen.state.screenMode);
    const auto found =
        Find(window, image.number, {0, 0, window.width - 1, window.height - 1}, tolerance);
    if (screen.state.screenMode != kPlayAgainScreen) {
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
    EXPECT_EQ(Find(window, image.number, At(origin, kButton15Offset), tolerance), origin);
  }
}

TEST(Screens, AreLocatedAsThemselvesInEveryRegionHoldingTheirImage) {
  for (const Screen& screen : AllScreens()) {
    SCOPED_TRACE(screen.name);
    const Bitmap window = RenderScreen(screen.state);
    const Point origin = OriginOf(screen.state);
    const OriginImage image = OriginImageOf(screen.state);
    const Rect imageRect{origin.x - image.width / 2, origin.y - image.height / 2,
                         origin.x - image.width / 2 + image.width - 1,
                         origin.y - image.height / 2 + image.height - 1};
    const Located expected{screen.state.screenMode, origin};
    std::int32_t holding = 0;
    for (const Rect& region : looking::SearchRegions(window.width, window.height)) {
      SCOPED_TRACE(::testing::Message() << "region " << region.left << "," << region.top << "-"
                                        << region.right << "," << region.bottom);
      const auto located = Locate(window, region);
      if (looking::Inside(region, imageRect)) {
        ++holding;
        ASSERT_TRUE(located.has_value());
        EXPECT_EQ(located->mode, expected.mode);
        EXPECT_EQ(located->origin, expected.origin);
      } else if (located) {
        // Only the round-over screen's other button leads to the origin.
        EXPECT_EQ(*located, expected);
      }
    }
    EXPECT_GE(holding, 1) << "some region holds the reference image";
  }
}

}  // namespace
}  // namespace kestrel::practice
