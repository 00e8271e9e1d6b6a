#include "recog/resource_bitmap.h"

#include <gtest/gtest.h>

#include "resources/resources.h"

namespace kestrel {
namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

bool IsRed(std::uint32_t colour) {
  const std::uint32_t red = colour & 0xFF;
  const std::uint32_t green = (colour >> 8) & 0xFF;
  const std::uint32_t blue = (colour >> 16) & 0xFF;
  return red >= 180 && green < 60 && blue < 60;
}

TEST(ResourceBitmapTest, HintMarkerIsARedArrowOnWhite) {
  const Bitmap marker = LoadResourceBitmap(158);
  ASSERT_FALSE(marker.Empty());
  EXPECT_EQ(marker.width, 23);
  EXPECT_EQ(marker.height, 23);
  EXPECT_EQ(marker.bitsPerPixel, 24);
  for (const auto& corner :
       {std::pair{0, 0}, std::pair{22, 0}, std::pair{0, 22}, std::pair{22, 22}}) {
    SCOPED_TRACE(::testing::Message() << corner.first << "," << corner.second);
    EXPECT_EQ(marker.Colour(corner.first, corner.second), kWhite);
  }
  // The middle column is red from the shaft down into the head.
  for (std::int32_t y : {4, 11, 16}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(IsRed(marker.Colour(11, y))) << std::hex << marker.Colour(11, y);
  }
  // The arrow points down: wider near the top of the head than near the tip.
  EXPECT_NE(marker.Colour(3, 12), kWhite);
  EXPECT_EQ(marker.Colour(3, 19), kWhite);
}

TEST(ResourceBitmapTest, UnknownNumberGivesAnEmptyBitmap) {
  EXPECT_TRUE(ResourceBytes(99999).empty());
  const Bitmap bitmap = LoadResourceBitmap(99999);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.width, 0);
}

}  // namespace
}  // namespace kestrel
