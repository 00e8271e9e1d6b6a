// Sizes of rectangles and bitmaps at the edges of the coordinate range: a
// size is never negative and never wraps, and a picture too large to be one
// is refused rather than allocated.
#include "platform/geometry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/bitmap.h"
#include "platform/desktop.h"

namespace kestrel {
namespace {

// Checks sizes and copies mostly through tables of named cases, each row holding an input and the
// result it must give; the name is traced so that a failure tells which row broke. Many rows sit
// at the ends of the 32-bit range, where a plain subtraction would overflow. Both rectangle kinds
// come first, then the clamp by itself, then bitmaps made and copied with such sizes.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A rectangle of either kind and the size it must have.
template <typename R>
struct SizeCase {
  const char* name;
  R rect;
  std::int32_t width, height;
};

// Taking the array by reference lets N follow from the table, so a new row needs no count.
template <typename R, std::size_t N>
void ExpectSizes(const SizeCase<R> (&cases)[N]) {
  for (const SizeCase<R>& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rect.Width(), c.width);
    EXPECT_EQ(c.rect.Height(), c.height);
  }
}

TEST(Geometry, RectSizesSaturate) {
  // Both sides are part of a Rect, so 10 to 109 is 109 - 10 + 1 = 100 wide. From the lowest to 0
  // would be 2^31 + 1 and is held at 2^31 - 1, while 1 to the highest is exactly 2^31 - 1 and
  // needs no clamping.
  const SizeCase<Rect> cases[] = {
      {"one pixel", {5, 7, 5, 7}, 1, 1},
      {"ordinary", {10, 20, 109, 69}, 100, 50},
      {"empty: right left of left", {10, 20, 9, 19}, 0, 0},
      {"inverted far apart", {kMax, kMax, kMin, kMin}, 0, 0},
      {"the whole range", {kMin, kMin, kMax, kMax}, kMax, kMax},
      {"from the lowest to 0", {kMin, kMin, 0, 0}, kMax, kMax},
      {"from 0 to the highest", {0, 0, kMax, kMax}, kMax, kMax},
      {"one pixel at the highest", {kMax, kMax, kMax, kMax}, 1, 1},
      {"one pixel at the lowest", {kMin, kMin, kMin, kMin}, 1, 1},
      {"from -1 to the highest", {-1, -1, kMax, kMax}, kMax, kMax},
      {"just fits", {1, 2, kMax, kMax}, kMax, kMax - 1},
  };
  ExpectSizes(cases);
}

TEST(Geometry, WindowRectSizesSaturate) {
  // Here right and bottom lie outside the area: 1040 - 40 = 1000, and equal sides give 0. From the
  // lowest to -1 is exactly 2^31 - 1, the largest size that fits; ending at 0 is one more and gets
  // clamped.
  const SizeCase<WindowRect> cases[] = {
      {"ordinary", {40, 30, 1040, 890}, 1000, 860},
      {"no area", {40, 30, 40, 30}, 0, 0},
      {"inverted", {1040, 890, 40, 30}, 0, 0},
      {"inverted far apart", {kMax, kMax, kMin, kMin}, 0, 0},
      {"the whole range", {kMin, kMin, kMax, kMax}, kMax, kMax},
      {"from the lowest to 0", {kMin, kMin, 0, 0}, kMax, kMax},
      {"from the lowest to -1", {kMin, kMin, -1, -1}, kMax, kMax},
      {"from 0 to the highest", {0, 0, kMax, kMax}, kMax, kMax},
  };
  ExpectSizes(cases);
}

TEST(Geometry, ClampedLength) {
  EXPECT_EQ(ClampedLength(-1), 0);
  EXPECT_EQ(ClampedLength(std::numeric_limits<std::int64_t>::min()), 0);
  EXPECT_EQ(ClampedLength(0), 0);
  EXPECT_EQ(ClampedLength(kMax), kMax);
  // The widening has to come before the addition, as kMax + 1 overflows in 32 bits.
  EXPECT_EQ(ClampedLength(std::int64_t{kMax} + 1), kMax);
  EXPECT_EQ(ClampedLength(std::numeric_limits<std::int64_t>::max()), kMax);
}

TEST(Geometry, BitmapsTooLargeToBeAPictureAreRefused) {
  struct Case {
    const char* name;
    std::int32_t width, height, bits;
    bool made;
  };
  const Case cases[] = {
      {"a screen", 1920, 1080, 32, true},
      {"a 4K screen", 3840, 2160, 32, true},
      {"one row more than the limit", 16384, 16385, 32, false},
      {"the largest sides", kMax, kMax, 32, false},
      {"one endless row", kMax, 1, 24, false},
      {"one endless column", 1, kMax, 24, false},
      {"negative", -5, 10, 24, false},
      {"lowest", kMin, kMin, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap b = Bitmap::Make(c.width, c.height, c.bits);
    EXPECT_EQ(!b.Empty(), c.made);
    if (c.made) {
      // The buffer is counted in bytes, not pixels: 1920 x 1080 at 32 bits takes 8,294,400.
      EXPECT_EQ(b.pixels.size(), static_cast<std::size_t>(c.width) *
                                     static_cast<std::size_t>(c.height) *
                                     static_cast<std::size_t>(c.bits / 8));
    }
  }
}

TEST(Geometry, CopiesAtTheEdgesOfTheRange) {
  Bitmap picture = Bitmap::Make(4, 3);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 4; ++x) picture.SetColour(x, y, 0x102030);
  struct Case {
    const char* name;
    Rect rect;
    std::int32_t width, height;
    std::uint32_t firstPixel;
  };
  // A small copy wholly outside the 4 by 3 picture still gets its full size, 3 by 2, and reads 0.
  // Copies spanning billions of pixels come back empty, even where they overlap the picture.
  const Case cases[] = {
      {"inside", {1, 1, 2, 2}, 2, 2, 0x102030},
      {"the whole range", {kMin, kMin, kMax, kMax}, 0, 0, 0},
      {"far left, a few pixels", {kMin, kMin, kMin + 2, kMin + 1}, 3, 2, 0},
      {"far right, a few pixels", {kMax - 2, kMax - 1, kMax, kMax}, 3, 2, 0},
      {"reaching in from far left", {kMin, 0, 1, 1}, 0, 0, 0},
      {"inverted", {kMax, kMax, kMin, kMin}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap copy = picture.Copy(c.rect);
    EXPECT_EQ(copy.width, c.width);
    EXPECT_EQ(copy.height, c.height);
    // For an empty copy this asks for a pixel that is not there, and 0 is the expected answer.
    EXPECT_EQ(copy.Colour(0, 0), c.firstPixel);
  }
}

}  // namespace
}  // namespace kestrel
