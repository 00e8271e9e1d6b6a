#include "screen/many_anchor_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/pictures.h"

namespace kestrel {
namespace {

using pictures::Solid;

constexpr std::uint32_t kFirst = 0x102030, kAnchor = 0xD0E0F0, kCheck = 0x808080;
constexpr int kTolerance = 10;
constexpr Point kAnchorAt{2, 1}, kCheckAt{1, 3};  // the check lies below every anchor

// Paints the first, anchor and check pixels of the candidate at x in row 0,
// each moved by its own amount in every channel.
void Plant(Bitmap& picture, std::int32_t x, int firstBy, int anchorBy, int checkBy) {
  auto moved = [](std::uint32_t c, int by) {
    return static_cast<std::uint32_t>(static_cast<int>(c) + by * 0x010101);
  };
  picture.SetColour(x, 0, moved(kFirst, firstBy));
  picture.SetColour(x + kAnchorAt.x, kAnchorAt.y, moved(kAnchor, anchorBy));
  picture.SetColour(x + kCheckAt.x, kCheckAt.y, moved(kCheck, checkBy));
}

// Candidates of a 3 x 4 image in a 40 x 4 picture: 38 of them, the last in
// the third step of 16. Two images share both anchors; only the first gets
// the third pixel, and the second is tested after it.
TEST(ManyAnchorFilter, ThirdPixelTestedOnceAdded) {
  const std::int32_t width = 40, last = 37;
  struct Case {
    const char* name;
    bool withCheck;
    std::int32_t count;
    std::vector<std::int32_t> expect;       // of the image with the check
    std::vector<std::int32_t> anchorsOnly;  // of the other one
  };
  const Case cases[] = {
      {"two pixels", false, last + 1, {0, 5, 10, 17, last}, {0, 5, 10, 17, last}},
      {"three pixels", true, last + 1, {0, 5, 17, last}, {0, 5, 10, 17, last}},
      {"three pixels, the row cut short", true, last, {0, 5, 17}, {0, 5, 10, 17}},
      {"no candidates", true, 0, {}, {}},
  };
  for (const std::int32_t bpp : {24, 32}) {
    Bitmap picture = Solid(width, 4, 0x000000, bpp);
    Plant(picture, 0, 0, 0, 0);
    Plant(picture, 5, kTolerance, -kTolerance, kTolerance);  // each at the edge
    Plant(picture, 10, 0, 0, kTolerance + 1);                // the check just outside
    Plant(picture, 17, -kTolerance, kTolerance, -kTolerance);
    Plant(picture, 22, 0, kTolerance + 1, 0);   // the anchor just outside
    Plant(picture, 27, -kTolerance - 1, 0, 0);  // the first pixel just outside
    Plant(picture, last, 0, 0, 0);
    const std::vector<ManyAnchorFilter::Anchors> anchors = {
        {kFirst, kAnchor, kAnchorAt, kTolerance},
        {kFirst, kAnchor, kAnchorAt, kTolerance},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << bpp << " bits");
      ManyAnchorFilter filter(anchors, ViewOf(picture).bytesPerPixel);
      const std::vector<std::int32_t> counts = {c.count, c.count};
      std::vector<std::vector<std::int32_t>> passed;
      // A row before the check is added, as the search does, so the ring of
      // split rows has to grow to reach the check's row.
      filter.FilterRow(ViewOf(picture), 0, counts, passed);
      if (c.withCheck) filter.AddCheck(0, kCheckAt, kCheck);
      filter.FilterRow(ViewOf(picture), 0, counts, passed);
      ASSERT_EQ(passed.size(), 2u);
      EXPECT_EQ(passed[0], c.expect);
      EXPECT_EQ(passed[1], c.anchorsOnly);
    }
  }
}

}  // namespace
}  // namespace kestrel
