/*
 * Exercises the in-memory image: one block holding a 40-byte info header, a palette for depths
 * below 24 bits and rows stored from the bottom up. Create lays out the block, SetPixelColour and
 * SetPaletteColour change it in place, and RowBits exposes the raw rows, which the tests compare
 * with worked-out bytes. Tests that compare raw pixel bytes clear the rows after Create, so they
 * do not rely on what it leaves there. A view shares its owner's block, so the owner must outlive
 * it.
 */
#include "recog/cx_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace kestrel {
namespace {

constexpr const char* kSizeError = "CxImage::Create : width and height must be greater than zero";
constexpr const char* kMaxMemoryError = "CXIMAGE_MAX_MEMORY exceeded";
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();

// Encoders are the only makers of views; a test makes one the same way.
class TestView : public CxImage {
 public:
  // The tag picks the constructor that borrows the owner's block instead of making a new one.
  explicit TestView(CxImage& owner) : CxImage(owner, ViewTag{}) {}
};

// Zeroes every pixel row, so a test sees only what it wrote.
void ClearPixels(CxImage& image) {
  // Covers padding too, as rows lie one stride apart from RowBits(0) on. The image must have
  // pixels, because RowBits(0) is null for an empty one.
  std::memset(
      image.RowBits(0), 0,
      static_cast<std::size_t>(image.RowStride()) * static_cast<std::size_t>(image.Height()));
}

// Copies the rows with their padding, so a write that strays past the last pixel of a row shows up
// in a comparison.
std::vector<std::uint8_t> PixelBytes(const CxImage& image) {
  const std::uint8_t* rows = image.RowBits(0);
  return {rows, rows + static_cast<std::size_t>(image.RowStride()) *
                           static_cast<std::size_t>(image.Height())};
}

TEST(CxImageTest, NewImageIsEmpty) {
  CxImage image(kCxImageFormatBmp);
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
  EXPECT_EQ(image.RowStride(), 0u);
  EXPECT_FALSE(image.HasPalette());
  EXPECT_EQ(image.Type(), kCxImageFormatBmp);
  EXPECT_EQ(image.LastError(), "");
  EXPECT_EQ(image.RowBits(0), nullptr);
  EXPECT_EQ(image.PixelColour(0, 0), RgbQuad{});
}

TEST(CxImageTest, CreateRejectsSizesBelowOne) {
  struct Case {
    const char* name;
    std::int32_t width;
    std::int32_t height;
  };
  const Case cases[] = {
      {"zero width", 0, 5},      {"zero height", 5, 0},      {"both zero", 0, 0},
      {"negative width", -1, 5}, {"negative height", 5, -3}, {"most negative", kMinInt, kMinInt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CxImage image;
    // A valid picture comes first, so that the failing Create can be seen to drop it rather than
    // keep it.
    ASSERT_NE(image.Create(2, 2, 24, kCxImageFormatUnknown), nullptr);
    EXPECT_EQ(image.Create(c.width, c.height, 24, kCxImageFormatUnknown), nullptr);
    EXPECT_EQ(image.LastError(), kSizeError);
    EXPECT_TRUE(image.IsEmpty()) << "the old pixels are gone";
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
  }
}

TEST(CxImageTest, CreateRefusesPicturesAboveTheMemoryLimit) {
  struct Case {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::int32_t bits;
  };
  // Byte counts: 100000 pixels of 24 bits are 300000 per row and 3 * 10^10 in all. 65536 x 65536 x
  // 3 is exactly 3 * 2^32, which 32-bit arithmetic would turn into 0 and let pass. 2^31 - 1 pixels
  // of 3 bytes make a row of about 6.4 * 10^9, and 300000 * 20000 is 6 * 10^9; both exceed 2^32.
  const Case cases[] = {
      {"100000 x 100000 x 24", 100000, 100000, 24},
      {"65536 x 65536 x 24", 65536, 65536, 24},
      {"product overflows 64 bits", kMaxInt, kMaxInt, 32},
      {"largest 1-bit", kMaxInt, kMaxInt, 1},
      // Under the limit but more than a BMP file's 32-bit sizes can describe.
      {"row too long for a BMP", kMaxInt, 1, 24},
      {"block above 4 GiB", 100000, 20000, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CxImage image;
    EXPECT_EQ(image.Create(c.width, c.height, c.bits, kCxImageFormatUnknown), nullptr);
    EXPECT_EQ(image.LastError(), kMaxMemoryError);
    EXPECT_TRUE(image.IsEmpty());
  }
}

TEST(CxImageTest, CreateRaisesTheDepthToASupportedOne) {
  struct Case {
    std::int32_t asked;
    std::uint16_t expect;
  };
  // A depth is rounded up to 1, 4, 8 or 24. Anything up to 1 gives 1, including negative values,
  // and above 8 the result is 24, even for 32.
  const Case cases[] = {{-8, 1}, {0, 1},  {1, 1},   {2, 4},   {4, 4},  {5, 8},
                        {8, 8},  {9, 24}, {16, 24}, {24, 24}, {32, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    CxImage image;
    ASSERT_NE(image.Create(32, 2, c.asked, kCxImageFormatUnknown), nullptr);
    EXPECT_EQ(image.BitsPerPixel(), c.expect);
    EXPECT_EQ(image.HasPalette(), c.expect != 24);
    EXPECT_EQ(image.RowStride(), 32u * c.expect / 8);
  }
}

TEST(CxImageTest, RowStrideIsPaddedToFourBytes) {
  struct Case {
    std::int32_t bits;
    std::int32_t width;
    std::uint32_t stride;
  };
  // The stride is the row's bits rounded up to a multiple of 32: 5 pixels of 24 bits are 120 bits,
  // hence 16 bytes; 9 of 4 bits are 36 and 33 of 1 bit are 33, hence 8 bytes each.
  const Case cases[] = {
      {24, 1, 4}, {24, 3, 12}, {24, 4, 12}, {24, 5, 16}, {8, 1, 4},  {8, 4, 4},  {8, 5, 8},
      {4, 1, 4},  {4, 8, 4},   {4, 9, 8},   {1, 1, 4},   {1, 32, 4}, {1, 33, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bits << " bits, width " << c.width);
    CxImage image;
    ASSERT_NE(image.Create(c.width, 3, c.bits, kCxImageFormatUnknown), nullptr);
    EXPECT_EQ(image.RowStride(), c.stride);
  }
}

TEST(CxImageTest, BlockIsHeaderThenZeroPaletteThenRows) {
  struct Case {
    std::int32_t bits;
    std::uint32_t paletteEntries;
  };
  const Case cases[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    CxImage image;
    // Create returns the start of the block, so offsets count from the header: with 8 bits the
    // palette covers 40 to 1063 and the rows begin at 1064.
    const std::uint8_t* block = image.Create(3, 2, c.bits, kCxImageFormatBmp);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(image.Type(), kCxImageFormatBmp);
    const BitmapInfoHeader header = ReadInfoHeader(block);
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, 3);
    EXPECT_EQ(header.height, 2);
    EXPECT_EQ(header.planes, 1);
    EXPECT_EQ(header.bitCount, c.bits);
    EXPECT_EQ(header.compression, 0u);
    EXPECT_EQ(header.sizeImage, image.RowStride() * 2);
    EXPECT_EQ(header.xPelsPerMeter, 3780);
    EXPECT_EQ(header.yPelsPerMeter, 3780);
    EXPECT_EQ(header.clrUsed, c.paletteEntries);
    EXPECT_EQ(header.clrImportant, 0u);
    const std::vector<std::uint8_t> palette(block + 40, block + 40 + c.paletteEntries * 4);
    EXPECT_EQ(palette, std::vector<std::uint8_t>(c.paletteEntries * 4, 0));
    EXPECT_EQ(image.RowBits(0), block + 40 + c.paletteEntries * 4);
  }
}

TEST(CxImageTest, RowBitsCountsRowsFromTheBottom) {
  CxImage image;
  ASSERT_NE(image.Create(5, 3, 24, kCxImageFormatUnknown), nullptr);
  const std::uint8_t* first = image.RowBits(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(image.RowBits(1), first + 16);
  EXPECT_EQ(image.RowBits(2), first + 32);
  EXPECT_EQ(image.RowBits(3), nullptr);
  EXPECT_EQ(image.RowBits(-1), nullptr);
  EXPECT_TRUE(image.Destroy());
  EXPECT_EQ(image.RowBits(0), nullptr);
}

TEST(CxImageTest, DestroyEmptiesTheImage) {
  CxImage image;
  ASSERT_NE(image.Create(4, 4, 8, kCxImageFormatUnknown), nullptr);
  EXPECT_TRUE(image.Destroy());
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_FALSE(image.HasPalette());
  EXPECT_TRUE(image.Destroy()) << "destroying an empty image is fine";
}

TEST(CxImageTest, SetPixelColourWritesBlueGreenRed) {
  CxImage image;
  ASSERT_NE(image.Create(3, 2, 24, kCxImageFormatUnknown), nullptr);
  ClearPixels(image);
  image.SetPixelColour(2, 1, 0x00332211);  // red 0x11, green 0x22, blue 0x33
  const std::uint8_t* p = image.RowBits(1) + 6;
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x11);
  EXPECT_EQ(image.PixelColour(2, 1), (RgbQuad{0x33, 0x22, 0x11, 0}));
  EXPECT_EQ(image.PixelColour(2, 0), RgbQuad{});
}

TEST(CxImageTest, ReadsOutsideGivePixelZeroZero) {
  CxImage image;
  ASSERT_NE(image.Create(3, 2, 24, kCxImageFormatUnknown), nullptr);
  ClearPixels(image);
  // Two different colours tell the rules apart: clamping 3,1 to the nearest pixel would give the
  // colour of 2,1, while the expected answer is that of 0,0.
  image.SetPixelColour(0, 0, 0x00ABCDEF);
  image.SetPixelColour(2, 1, 0x00123456);
  const RgbQuad corner{0xAB, 0xCD, 0xEF, 0};
  struct Case {
    const char* name;
    std::int32_t x;
    std::int32_t y;
  };
  const Case cases[] = {
      {"left of it", -1, 0},          {"below it", 0, -1},
      {"x at the width", 3, 1},       {"y at the height", 2, 2},
      {"far away", kMinInt, kMaxInt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(image.PixelColour(c.x, c.y), corner);
  }
}

TEST(CxImageTest, WritesOutsideChangeNothing) {
  CxImage image;
  ASSERT_NE(image.Create(3, 2, 24, kCxImageFormatUnknown), nullptr);
  ClearPixels(image);
  const std::vector<std::uint8_t> before = PixelBytes(image);
  // A row uses 9 of its 12 bytes, so x = 3 would land in the padding without changing a pixel;
  // PixelBytes sees it there. The last pair would overflow a 32-bit offset.
  const std::int32_t positions[][2] = {{3, 0}, {3, 1},  {-1, 0},
                                       {0, 2}, {0, -1}, {kMaxInt, kMaxInt}};
  for (const auto& xy : positions) image.SetPixelColour(xy[0], xy[1], 0x00FFFFFF);
  EXPECT_EQ(PixelBytes(image), before);
}

TEST(CxImageTest, PalettePixelsArePackedFromTheHighBit) {
  {
    CxImage image;
    ASSERT_NE(image.Create(10, 1, 1, kCxImageFormatUnknown), nullptr);
    ClearPixels(image);
    ASSERT_TRUE(image.SetPaletteColour(1, RgbQuad{255, 255, 255, 0}));
    image.SetPixelColour(0, 0, 0x00FFFFFF);
    // x 9 is the second pixel of byte 1, so its bit is 0x80 >> 1 = 0x40; the white colour is
    // matched to entry 1.
    image.SetPixelColour(9, 0, 0x00FFFFFF);
    EXPECT_EQ(image.RowBits(0)[0], 0x80);
    EXPECT_EQ(image.RowBits(0)[1], 0x40);
    EXPECT_EQ(image.PixelColour(9, 0), (RgbQuad{255, 255, 255, 0}));
    EXPECT_EQ(image.PixelColour(8, 0), RgbQuad{});
  }
  {
    CxImage image;
    ASSERT_NE(image.Create(3, 1, 4, kCxImageFormatUnknown), nullptr);
    ClearPixels(image);
    ASSERT_TRUE(image.SetPaletteColour(1, RgbQuad{0, 0, 255, 0}));
    ASSERT_TRUE(image.SetPaletteColour(2, RgbQuad{0, 255, 0, 0}));
    image.SetPixelColour(0, 0, 0x000000FF);  // red: entry 1
    image.SetPixelColour(1, 0, 0x0000FF00);  // green: entry 2
    image.SetPixelColour(2, 0, 0x0000FF00);
    EXPECT_EQ(image.RowBits(0)[0], 0x12) << "the even x sits in the high half";
    EXPECT_EQ(image.RowBits(0)[1], 0x20);
    EXPECT_EQ(image.PixelColour(0, 0), (RgbQuad{0, 0, 255, 0}));
    EXPECT_EQ(image.PixelColour(1, 0), (RgbQuad{0, 255, 0, 0}));
  }
}

// A single 8-bit pixel shows which palette entry a colour is matched to, since the first row byte
// is the index itself. SetUp runs before each test, so a palette change in one does not reach
// another.
class PaletteImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(image_.Create(1, 1, 8, kCxImageFormatUnknown), nullptr);
    // Entries start out as zero, which is black and would attract dark colours; white keeps them
    // out of the way.
    for (std::uint32_t i = 0; i < 256; ++i) image_.SetPaletteColour(i, RgbQuad{255, 255, 255, 0});
    image_.SetPaletteColour(1, Rgb(100, 0, 0));
    image_.SetPaletteColour(2, Rgb(0, 100, 0));
    image_.SetPaletteColour(3, Rgb(200, 0, 0));
    image_.SetPaletteColour(4, Rgb(200, 0, 0));
    image_.SetPaletteColour(5, Rgb(0, 0, 200));
  }

  // RgbQuad stores blue first, so the arguments change places here.
  static RgbQuad Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return RgbQuad{blue, green, red, 0};
  }
  static std::uint32_t Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16;
  }
  std::uint8_t IndexWritten(std::uint32_t colour) {
    image_.SetPixelColour(0, 0, colour);
    return image_.RowBits(0)[0];
  }

  CxImage image_;
};

TEST_F(PaletteImageTest, WritesTheNearestEntry) {
  struct Case {
    const char* name;
    std::uint32_t colour;
    std::uint8_t index;
  };
  // 0,60,0 is 40 away from entry 2 in green and further from the others. 50,50,0 is 50 off in both
  // red and green from entries 1 and 2 alike, and 150,0,0 lies halfway between 100 and 200, so the
  // lower index wins. 250,255,250 goes to white at 0, the first of many equal entries.
  const Case cases[] = {
      {"exact match, first of two equal entries", Colour(200, 0, 0), 3},
      {"nearest", Colour(0, 60, 0), 2},
      {"tie between entries 1 and 2 goes to 1", Colour(50, 50, 0), 1},
      {"tie between entries 1 and 3 goes to 1", Colour(150, 0, 0), 1},
      {"near white", Colour(250, 255, 250), 0},
      {"blue", Colour(0, 0, 255), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IndexWritten(c.colour), c.index);
  }
}

TEST_F(PaletteImageTest, RemembersTheLastAnswerUntilThePaletteChanges) {
  EXPECT_EQ(IndexWritten(Colour(200, 0, 0)), 3);
  EXPECT_EQ(IndexWritten(Colour(200, 0, 0)), 3);
  // The colour was just matched to entry 3. If changing the palette did not drop that remembered
  // answer, the next write would still store 3, now black.
  image_.SetPaletteColour(3, Rgb(0, 0, 0));
  EXPECT_EQ(IndexWritten(Colour(200, 0, 0)), 4) << "entry 3 is no longer red";
  EXPECT_EQ(image_.PixelColour(0, 0), Rgb(200, 0, 0));
}

TEST(CxImageTest, PaletteEntriesExistOnlyInPaletteImages) {
  CxImage image;
  EXPECT_FALSE(image.SetPaletteColour(0, RgbQuad{1, 2, 3, 0}));
  ASSERT_NE(image.Create(2, 2, 24, kCxImageFormatUnknown), nullptr);
  EXPECT_FALSE(image.SetPaletteColour(0, RgbQuad{1, 2, 3, 0}));
  ASSERT_NE(image.Create(2, 2, 4, kCxImageFormatUnknown), nullptr);
  // The fourth byte is not kept: 9 goes in and 0 comes back. Index 15 is the last of the 16
  // entries.
  EXPECT_TRUE(image.SetPaletteColour(15, RgbQuad{1, 2, 3, 9}));
  EXPECT_EQ(image.PaletteColour(15), (RgbQuad{1, 2, 3, 0}));
  EXPECT_FALSE(image.SetPaletteColour(16, RgbQuad{1, 2, 3, 0}));
  EXPECT_EQ(image.PaletteColour(16), RgbQuad{});
}

TEST(CxImageTest, ViewSharesPixelsAndNeverFreesThem) {
  CxImage owner;
  ASSERT_NE(owner.Create(2, 2, 24, kCxImageFormatUnknown), nullptr);
  ClearPixels(owner);
  owner.SetPixelColour(1, 1, 0x00010203);
  {
    TestView view(owner);
    EXPECT_EQ(view.RowBits(0), owner.RowBits(0));
    EXPECT_EQ(view.Width(), 2);
    EXPECT_EQ(view.PixelColour(1, 1), (RgbQuad{0x01, 0x02, 0x03, 0}));
    // Calls that would release or replace the block are refused on a view, as the owner still
    // points to it.
    EXPECT_FALSE(view.Destroy());
    EXPECT_EQ(view.Create(1, 1, 24, kCxImageFormatUnknown), nullptr);
    EXPECT_FALSE(view.FromBitmap(Bitmap::Make(1, 1)));
    view.SetPixelColour(0, 0, 0x00AABBCC);
    EXPECT_EQ(view.RowBits(0), owner.RowBits(0)) << "a view keeps its block after failed calls";
  }
  // The view is gone; the owner's block must still be alive and shared.
  EXPECT_EQ(owner.PixelColour(0, 0), (RgbQuad{0xAA, 0xBB, 0xCC, 0}));
  EXPECT_EQ(owner.PixelColour(1, 1), (RgbQuad{0x01, 0x02, 0x03, 0}));
  EXPECT_TRUE(owner.Destroy());
}

}  // namespace
}  // namespace kestrel
