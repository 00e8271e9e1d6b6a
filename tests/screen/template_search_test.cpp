/*
 * Tests the search for a small reference image inside a larger picture, which returns the centre
 * of the first match in reading order or nothing. A fast and a plain version share one signature
 * and have to meet the same hand-made expectations on position, order and tolerance. The last test
 * then compares the two over thousands of generated pictures, with the plain scan as the
 * yardstick.
 */
#include "screen/template_search.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/screen/picture_maker.h"
#include "tests/support/pictures.h"

namespace kestrel {
namespace {

using pictures::Marker;
using pictures::Paste;
using pictures::Solid;

using Search = std::optional<Point> (*)(const PixelView&, const PixelView&, int);
const Search kSearches[] = {&SearchTemplate, &SearchTemplatePlain};

TEST(TemplateSearch, Basics) {
  const Bitmap marker = Marker(7, 23);
  Bitmap picture = Solid(200, 120, 0x000000);
  Paste(picture, marker, 100, 50);
  for (Search search : kSearches) {
    SCOPED_TRACE(search == &SearchTemplate ? "fast" : "plain");
    // The result is the centre, not the corner: 100 + 7 / 2 = 103 and 50 + 23 / 2 = 61, both
    // halves rounded down.
    EXPECT_EQ(search(ViewOf(picture), ViewOf(marker), 0), (Point{103, 61}));
    EXPECT_EQ(search(ViewOf(marker), ViewOf(marker), 0), (Point{3, 11})) << "equal sizes";
    EXPECT_EQ(search(ViewOf(marker), ViewOf(picture), 0), std::nullopt) << "larger reference";
    // A negative tolerance and an empty reference both give no match rather than an error.
    EXPECT_EQ(search(ViewOf(picture), ViewOf(marker), -1), std::nullopt);
    EXPECT_EQ(search(ViewOf(picture), PixelView{}, 0), std::nullopt);
  }
}

TEST(TemplateSearch, FirstMatchInReadingOrder) {
  const Bitmap marker = Marker(5, 5);
  struct Case {
    const char* name;
    std::vector<Point> places;  // top-left corners
    Point expect;               // centre of the winner
  };
  // In the last row the 5 x 5 marker ends exactly at the 100 x 60 picture's corner, so a scan that
  // stops one position early would miss it.
  const Case cases[] = {
      {"top-most wins over left-most", {{3, 40}, {90, 10}}, {92, 12}},
      {"same row: left-most wins", {{90, 10}, {30, 10}}, {32, 12}},
      {"one row lower loses", {{0, 11}, {60, 10}}, {62, 12}},
      {"last position of the image", {{95, 55}}, {97, 57}},
  };
  for (Search search : kSearches) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Bitmap picture = Solid(100, 60, 0x000000, 32);
      for (Point p : c.places) Paste(picture, marker, p.x, p.y);
      EXPECT_EQ(search(ViewOf(picture), ViewOf(marker), 0), c.expect);
    }
  }
}

TEST(TemplateSearch, ToleranceIsInclusivePerChannel) {
  const Bitmap reference = Solid(3, 3, 0x505050);
  struct Case {
    const char* name;
    std::uint32_t shifted;
    int tolerance;
    bool found;
  };
  // Channels are compared one by one against 0x50, which is 80: 0x69 is 25 above, 0x6A is 26 above
  // and 0x36 is 26 below. No channel can differ by more than 255, so that tolerance and larger
  // ones match everything.
  const Case cases[] = {
      {"exact at 0", 0x505050, 0, true},
      {"off by one at 0", 0x505051, 0, false},
      {"25 in every channel at 25", 0x696969, 25, true},
      {"26 in red at 25", 0x50506A, 25, false},
      {"26 in blue below at 25", 0x365050, 25, false},
      {"anything at 255", 0xFFFF00, 255, true},
      {"anything at 1000", 0x00FFFF, 1000, true},
  };
  for (Search search : kSearches) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Bitmap picture = Solid(40, 3, c.shifted);
      EXPECT_EQ(search(ViewOf(picture), ViewOf(reference), c.tolerance).has_value(), c.found);
    }
  }
}

TEST(TemplateSearch, BottomUpViewsReadTopRowFirst) {
  Bitmap picture = Solid(30, 20, 0x000000);
  const Bitmap marker = Marker(4, 6);
  Paste(picture, marker, 11, 2);
  // The same pixels stored bottom row first, as the image container keeps them.
  std::vector<std::uint8_t> flipped(picture.pixels.size());
  for (std::int32_t y = 0; y < 20; ++y)
    std::copy_n(picture.Row(y), picture.stride,
                flipped.begin() +
                    static_cast<std::ptrdiff_t>(static_cast<std::size_t>(19 - y) * picture.stride));
  // The view starts at the last stored row, which is the picture's top, and the negative stride
  // walks back through memory. The match must come out as if stored top-down: 11 + 2 = 13 and 2 +
  // 3 = 5.
  const PixelView bottomUp{flipped.data() + 19 * picture.stride, 30, 20,
                           -static_cast<std::ptrdiff_t>(picture.stride), 3};
  for (Search search : kSearches) EXPECT_EQ(search(bottomUp, ViewOf(marker), 0), (Point{13, 5}));
}

TEST(TemplateSearch, FastSearchAgreesWithThePlainScan) {
  // The fixed seed gives the same pictures on every run, so the round number in the trace is
  // enough to find a failing case again.
  PictureMaker make(20261212);
  int found = 0, missed = 0;
  for (int round = 0; round < 4000; ++round) {
    SCOPED_TRACE(round);
    const std::int32_t bpp = make.Uniform(0, 1) ? 32 : 24;
    const std::int32_t w = make.Uniform(1, 70), h = make.Uniform(1, 40);
    const Bitmap picture = make.Picture(w, h, bpp);
    // The reference is never larger than the picture, so a miss comes from the pixels and not from
    // the size check.
    const std::int32_t tw = make.Uniform(1, std::min(w, 16)), th = make.Uniform(1, std::min(h, 16));
    const int tolerance = std::vector<int>{
        0, 0, 5, 25, 35, 45, 80, 255}[static_cast<std::size_t>(make.Uniform(0, 7))];
    // About three references in four are cut from the picture itself, since unrelated ones would
    // seldom match at low tolerances.
    const Bitmap reference = make.Uniform(0, 3) == 0
                                 ? make.Picture(tw, th, 24)
                                 : make.CutOut(picture, tw, th, make.Uniform(0, 40));
    const auto plain = SearchTemplatePlain(ViewOf(picture), ViewOf(reference), tolerance);
    const auto fast = SearchTemplate(ViewOf(picture), ViewOf(reference), tolerance);
    ASSERT_EQ(fast, plain) << "picture " << w << "x" << h << "x" << bpp << ", reference " << tw
                           << "x" << th << ", tolerance " << tolerance;
    (plain ? found : missed) += 1;
  }
  // Both outcomes must have been exercised plenty.
  EXPECT_GT(found, 1000);
  // If nearly all rounds ended alike, agreement would say little about the other outcome, so both
  // counts have a lower limit.
  EXPECT_GT(missed, 500);
}

}  // namespace
}  // namespace kestrel
