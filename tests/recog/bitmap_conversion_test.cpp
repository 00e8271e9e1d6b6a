/*
 * Checks the conversion between Bitmap, whose first row is the top one, and CxImage, whose first
 * row is the bottom one. Patterns with a known colour at each position go in through FromBitmap,
 * are read pixel by pixel, and come back through ToBitmap. Other tests hand over empty or
 * inconsistent bitmaps and expect the image to end up empty, or convert palette images to 24 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "recog/cx_image.h"

namespace kestrel {
namespace {

// A colour that differs in every pixel and every row.
std::uint32_t PatternColour(std::int32_t x, std::int32_t y) {
  // Red is in the low byte, then green, then blue: x = 2, y = 3 gives 0x12, 0x43 and 0x85, so
  // 0x854312. The sums must stay below 256, or they spill into the next channel; blue allows x + y
  // up to 127.
  return static_cast<std::uint32_t>(0x10 + x) | static_cast<std::uint32_t>(0x40 + y) << 8 |
         static_cast<std::uint32_t>(0x80 + x + y) << 16;
}

Bitmap PatternBitmap(std::int32_t width, std::int32_t height, std::int32_t bits,
                     std::size_t extraStride = 0) {
  Bitmap bitmap = Bitmap::Make(width, height, bits);
  if (extraStride != 0) {
    // Re-lay the rows with padding, and fill the padding with noise.
    bitmap.stride += extraStride;
    // This discards the old rows, so it has to come before the pixels are set. The noise then
    // survives only where no pixel is written.
    bitmap.pixels.assign(bitmap.stride * static_cast<std::size_t>(height), 0xEE);
  }
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) bitmap.SetColour(x, y, PatternColour(x, y));
  }
  return bitmap;
}

RgbQuad Quad(std::uint32_t colour) {
  // RgbQuad starts with blue, the reverse of the packed value: 0x854312 becomes {0x85, 0x43, 0x12,
  // 0}.
  return RgbQuad{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                 static_cast<std::uint8_t>(colour), 0};
}

TEST(BitmapConversionTest, RoundTripFlipsRowsAndDropsTheFourthByte) {
  struct Case {
    const char* name;
    std::int32_t bits;
    std::size_t extraStride;
  };
  const Case cases[] = {{"24-bit", 24, 0}, {"32-bit", 32, 0}, {"24-bit, padded rows", 24, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap bitmap = PatternBitmap(3, 4, c.bits, c.extraStride);
    // Constructed as BMP on purpose: the check of Type() below shows that FromBitmap resets the
    // format to unknown.
    CxImage image(kCxImageFormatBmp);
    ASSERT_TRUE(image.FromBitmap(bitmap)) << image.LastError();
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 4);
    EXPECT_EQ(image.BitsPerPixel(), 24);
    EXPECT_EQ(image.Type(), kCxImageFormatUnknown);
    for (std::int32_t y = 0; y < 4; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) {
        // The bitmap's top row is the image's last row.
        EXPECT_EQ(image.PixelColour(x, 3 - y), Quad(PatternColour(x, y))) << x << "," << y;
      }
      // Three 24-bit pixels take 9 bytes and image rows are padded to a multiple of four, so bytes
      // 9 to 11 are padding. They must be zero even if the source padding was 0xEE.
      const std::uint8_t* padding = image.RowBits(y) + 9;
      EXPECT_EQ(std::vector<std::uint8_t>(padding, padding + 3), std::vector<std::uint8_t>(3, 0));
    }

    // The way back flips the rows again, so the coordinates below match the original without 3 -
    // y.
    const Bitmap back = image.ToBitmap();
    ASSERT_EQ(back.bitsPerPixel, 24);
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 4);
    for (std::int32_t y = 0; y < 4; ++y) {
      for (std::int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(back.Colour(x, y), PatternColour(x, y)) << x << "," << y;
    }
  }
}

TEST(BitmapConversionTest, LastRowNeedNotBePadded) {
  Bitmap bitmap = PatternBitmap(2, 2, 24, 2);
  // Keeps one full stride and the 6 pixel bytes of the second row, without its padding.
  bitmap.pixels.resize(bitmap.stride + 6);
  CxImage image;
  ASSERT_TRUE(image.FromBitmap(bitmap)) << image.LastError();
  // The bitmap's bottom right pixel, which lies at the very end of the shortened buffer.
  EXPECT_EQ(image.PixelColour(1, 0), Quad(PatternColour(1, 1)));
}

TEST(BitmapConversionTest, EmptyBitmapFailsAndEmptiesTheImage) {
  CxImage image;
  // The image gets content first; otherwise IsEmpty() would hold without FromBitmap doing
  // anything.
  ASSERT_NE(image.Create(2, 2, 24, kCxImageFormatUnknown), nullptr);
  EXPECT_FALSE(image.FromBitmap(Bitmap{}));
  EXPECT_TRUE(image.IsEmpty());
}

TEST(BitmapConversionTest, BitmapThatDoesNotHoldTogetherIsRefused) {
  const auto withBits = [](std::int32_t bits) {
    Bitmap b = Bitmap::Make(4, 3);
    b.bitsPerPixel = bits;
    return b;
  };
  const auto withStride = [](std::size_t stride) {
    Bitmap b = Bitmap::Make(4, 3);
    // The overflow case on 64 bits: two strides of 2^63 - 1 plus a 12-byte row wrap round to 10,
    // which would seem to fit the buffer.
    b.stride = stride;
    return b;
  };
  Bitmap shortBuffer = Bitmap::Make(4, 3);
  shortBuffer.pixels.pop_back();
  Bitmap huge = Bitmap::Make(4, 3);
  huge.width = 30000;
  huge.height = 30000;
  // 30000 pixels of three bytes, so the stride suits the width and the buffer alone is far too
  // small for 2,700,000,000 bytes.
  huge.stride = 90000;
  struct Case {
    const char* name;
    Bitmap bitmap;
  };
  const Case cases[] = {
      {"16 bits", withBits(16)},
      {"8 bits", withBits(8)},
      {"stride shorter than a row", withStride(11)},
      {"stride that overflows", withStride(std::numeric_limits<std::size_t>::max() / 2)},
      {"buffer one byte short", shortBuffer},
      {"size far beyond the buffer", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CxImage image;
    ASSERT_NE(image.Create(2, 2, 24, kCxImageFormatUnknown), nullptr);
    EXPECT_FALSE(image.FromBitmap(c.bitmap));
    // The message is the same whatever the cause, so it cannot tell the cases apart.
    EXPECT_EQ(image.LastError(), "GetDIBits failed");
    EXPECT_TRUE(image.IsEmpty());
  }
}

TEST(BitmapConversionTest, ToBitmapOfAnEmptyImageIsEmpty) {
  const CxImage image;
  const Bitmap bitmap = image.ToBitmap();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.bitsPerPixel, 0);
}

TEST(BitmapConversionTest, ToBitmapExpandsThePalette) {
  for (std::int32_t bits : {1, 4, 8}) {
    SCOPED_TRACE(bits);
    CxImage image;
    ASSERT_NE(image.Create(3, 2, bits, kCxImageFormatUnknown), nullptr);
    // Blue comes first in the quad, so this entry is the packed colour 0x00102030 used for the
    // fill below.
    ASSERT_TRUE(image.SetPaletteColour(0, RgbQuad{0x10, 0x20, 0x30, 0}));
    ASSERT_TRUE(image.SetPaletteColour(1, RgbQuad{0xA0, 0xB0, 0xC0, 0}));
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) image.SetPixelColour(x, y, 0x00102030);
    }
    image.SetPixelColour(2, 1, 0x00A0B0C0);  // the top row's last pixel
    const Bitmap bitmap = image.ToBitmap();
    ASSERT_EQ(bitmap.bitsPerPixel, 24);
    EXPECT_EQ(bitmap.Colour(2, 0), 0x00A0B0C0u);
    EXPECT_EQ(bitmap.Colour(2, 1), 0x00102030u);
    // In the same row as the changed pixel; at 1 and 4 bits pixels share bytes, so this also shows
    // that setting one leaves its neighbour alone.
    EXPECT_EQ(bitmap.Colour(0, 0), 0x00102030u);
  }
}

}  // namespace
}  // namespace kestrel
