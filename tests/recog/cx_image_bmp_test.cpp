/*
 * Turns small images into BMP data and checks the result byte by byte. The tests fill an image,
 * send it through Save to a path, Encode to a CxFile or C stream, or SaveBitmapFile, and then look
 * at the bytes, the return value and the error text. MakeTwoByTwo supplies the shared picture,
 * which comes out as 14 + 40 + 2 * 8 = 70 bytes. Failing cases are pinned as well, including the
 * empty file that stays behind when a save fails after opening it.
 */
#include "recog/cx_image_bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "memory_file.h"
#include "recog/cx_image.h"
#include "scratch_dir.h"

namespace kestrel {
namespace {

using testing::Le16At;
using testing::Le32At;
using testing::MemoryFile;
using testing::ReadAllBytes;
using testing::ScratchDir;

// A 2 x 2 picture: bottom row red, blue; top row green, white. Padding zero.
void MakeTwoByTwo(CxImage& image) {
  ASSERT_NE(image.Create(2, 2, 24, kCxImageFormatUnknown), nullptr);
  // Two pixels take 6 bytes of an 8-byte row and SetPixelColour does not reach the other two, so a
  // byte-for-byte comparison needs them cleared here.
  std::memset(image.RowBits(0), 0, image.RowStride() * 2u);
  // Colours carry red in the low byte and blue in the third, and y counts from the bottom row;
  // 0x000000FF is stored as 00 00 FF.
  image.SetPixelColour(0, 0, 0x000000FF);
  image.SetPixelColour(1, 0, 0x00FF0000);
  image.SetPixelColour(0, 1, 0x0000FF00);
  image.SetPixelColour(1, 1, 0x00FFFFFF);
}

TEST(CxImageBmpTest, TwoByTwoFileByteForByte) {
  ScratchDir dir;
  CxImage image;
  MakeTwoByTwo(image);
  ASSERT_TRUE(image.Save(dir.File("a.bmp"), kCxImageFormatBmp)) << image.LastError();

  const std::vector<std::uint8_t> expect = {
      'B',  'M',  70,   0,    0,    0,           // file size
      0,    0,    0,    0,                       // reserved
      54,   0,    0,    0,                       // pixel data offset
      40,   0,    0,    0,                       // info header size
      2,    0,    0,    0,    2,    0,    0, 0,  // width, height
      1,    0,    24,   0,                       // planes, bits per pixel
      0,    0,    0,    0,                       // compression
      16,   0,    0,    0,                       // image size
      0xC4, 0x0E, 0,    0,    0xC4, 0x0E, 0, 0,  // 3780 pixels per metre
      0,    0,    0,    0,    0,    0,    0, 0,  // palette entries used, important
      0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0,  // bottom row: red, blue
      0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,  // top row: green, white
  };
  EXPECT_EQ(ReadAllBytes(dir.File("a.bmp")), expect);
}

TEST(CxImageBmpTest, HeaderFieldsForEachDepth) {
  struct Case {
    std::int32_t bits;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t paletteEntries;
    std::uint32_t imageSize;
  };
  // Width 9 leaves padding at each depth: 9, 36, 72 and 216 bits are 2, 5, 9 and 27 bytes, padded
  // to 4, 8, 12 and 28; three rows give the image sizes 12, 24, 36 and 84.
  const Case cases[] = {{1, 9, 3, 2, 12}, {4, 9, 3, 16, 24}, {8, 9, 3, 256, 36}, {24, 9, 3, 0, 84}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    CxImage image;
    ASSERT_NE(image.Create(c.width, c.height, c.bits, kCxImageFormatUnknown), nullptr);
    std::memset(image.RowBits(0), 0, c.imageSize);
    if (image.HasPalette()) image.SetPaletteColour(1, RgbQuad{0x11, 0x22, 0x33, 0});
    MemoryFile file;
    ASSERT_TRUE(image.Encode(&file, kCxImageFormatBmp)) << image.LastError();

    const std::vector<std::uint8_t>& bytes = file.bytes;
    const std::uint32_t dataOffset = 14 + 40 + c.paletteEntries * 4;
    ASSERT_EQ(bytes.size(), dataOffset + c.imageSize);
    EXPECT_EQ(Le16At(bytes, 0), 0x4D42);
    EXPECT_EQ(Le32At(bytes, 2), bytes.size());
    EXPECT_EQ(Le32At(bytes, 6), 0u);
    EXPECT_EQ(Le32At(bytes, 10), dataOffset);
    EXPECT_EQ(Le32At(bytes, 14), 40u);
    EXPECT_EQ(Le32At(bytes, 18), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(Le32At(bytes, 22), static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(Le16At(bytes, 26), 1);
    EXPECT_EQ(Le16At(bytes, 28), c.bits);
    EXPECT_EQ(Le32At(bytes, 30), 0u);
    EXPECT_EQ(Le32At(bytes, 34), c.imageSize);
    EXPECT_EQ(Le32At(bytes, 46), c.paletteEntries);
    EXPECT_EQ(Le32At(bytes, 50), 0u);
    if (c.paletteEntries != 0) {
      // Entry 1 starts at 14 + 40 + 4 = 58, and its bytes 11 22 33 00 read as a little-endian
      // number give 0x00332211.
      EXPECT_EQ(Le32At(bytes, 58), 0x00332211u) << "palette entry 1";
    }
    // One Write for the file header and one for the whole block.
    EXPECT_EQ(file.writeSizes, (std::vector<std::size_t>{14, bytes.size() - 14}));
  }
}

TEST(CxImageBmpTest, UnknownFormatLeavesAnEmptyFile) {
  ScratchDir dir;
  CxImage image;
  MakeTwoByTwo(image);
  // The error text comes from Encode, so the file has been opened by then and stays behind with no
  // bytes.
  EXPECT_FALSE(image.Save(dir.File("b.bmp"), 2));
  EXPECT_EQ(image.LastError(), "Encode: Unknown format");
  ASSERT_TRUE(std::filesystem::exists(dir.File("b.bmp")));
  EXPECT_EQ(std::filesystem::file_size(dir.File("b.bmp")), 0u);
}

TEST(CxImageBmpTest, EmptyImageLeavesAnEmptyFile) {
  ScratchDir dir;
  CxImage image;
  EXPECT_FALSE(image.Save(dir.File("c.bmp"), kCxImageFormatBmp));
  EXPECT_EQ(image.LastError(), "null image!!!");
  ASSERT_TRUE(std::filesystem::exists(dir.File("c.bmp")));
  EXPECT_EQ(std::filesystem::file_size(dir.File("c.bmp")), 0u);
}

TEST(CxImageBmpTest, SaveFailsWhenTheFileCannotBeOpened) {
  ScratchDir dir;
  CxImage image;
  MakeTwoByTwo(image);
  EXPECT_FALSE(image.Save(dir.File("no/such/folder/d.bmp"), kCxImageFormatBmp));
}

TEST(CxImageBmpTest, EncodeErrors) {
  struct Case {
    const char* name;
    bool withPixels;
    bool withFile;
    std::uint32_t type;
    const char* error;
  };
  // The cases fix the order of the checks: format, then file, then pixels. With two things wrong
  // the earlier check names the error.
  const Case cases[] = {
      {"no file", true, false, kCxImageFormatBmp, "null file handler"},
      {"no file and no pixels", false, false, kCxImageFormatBmp, "null file handler"},
      {"no pixels", false, true, kCxImageFormatBmp, "null image!!!"},
      {"the format is checked first", false, false, 0, "Encode: Unknown format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CxImage image;
    if (c.withPixels) MakeTwoByTwo(image);
    MemoryFile file;
    EXPECT_FALSE(image.Encode(c.withFile ? &file : nullptr, c.type));
    EXPECT_EQ(image.LastError(), c.error);
    EXPECT_TRUE(file.bytes.empty());
  }
}

TEST(CxImageBmpTest, MissingCStreamIsAMissingFile) {
  CxImage image;
  MakeTwoByTwo(image);
  // The cast picks the C stream overload; a bare nullptr would fit the CxFile pointer as well.
  EXPECT_FALSE(image.Encode(static_cast<std::FILE*>(nullptr), kCxImageFormatBmp));
  EXPECT_EQ(image.LastError(), "null file handler");
}

TEST(CxImageBmpTest, EncodeOntoACStreamLeavesItOpen) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  CxImage image;
  MakeTwoByTwo(image);
  ASSERT_TRUE(image.Encode(stream, kCxImageFormatBmp));
  EXPECT_EQ(std::fputc('!', stream), '!');
  // 70 bytes of BMP and the one just put: Encode leaves the position at the end of its output.
  EXPECT_EQ(std::ftell(stream), 71);
  EXPECT_EQ(std::fclose(stream), 0);
}

TEST(CxImageBmpTest, FailedWritesAreReported) {
  for (int failing : {0, 1}) {
    SCOPED_TRACE(failing == 0 ? "file header" : "pixel block");
    CxImage image;
    MakeTwoByTwo(image);
    MemoryFile file;
    file.failingWrite = failing;
    EXPECT_FALSE(image.Encode(&file, kCxImageFormatBmp));
    EXPECT_EQ(image.LastError(), "Encode: write failed");
  }
}

TEST(CxImageBmpTest, EncodingLeavesTheImageUsable) {
  CxImage image;
  MakeTwoByTwo(image);
  MemoryFile first;
  MemoryFile second;
  ASSERT_TRUE(image.Encode(&first, kCxImageFormatBmp));
  ASSERT_TRUE(image.Encode(&second, kCxImageFormatBmp));
  EXPECT_EQ(first.bytes, second.bytes);
  EXPECT_EQ(image.PixelColour(1, 1), (RgbQuad{0xFF, 0xFF, 0xFF, 0}));
}

TEST(CxImageBmpTest, BmpImageEncodesItself) {
  CxImageBMP image;
  EXPECT_EQ(image.Type(), kCxImageFormatBmp);
  ASSERT_NE(image.Create(1, 1, 24, kCxImageFormatBmp), nullptr);
  MemoryFile file;
  ASSERT_TRUE(image.Encode(&file));
  // One 3-byte pixel is padded to 4, so 14 + 40 + 4.
  EXPECT_EQ(file.bytes.size(), 58u);
}

TEST(SaveBitmapFileTest, WritesA24BitFile) {
  ScratchDir dir;
  // The bitmap counts y from the top and holds 32 bits per pixel, while the file starts with the
  // bottom row and holds 24.
  Bitmap bitmap = Bitmap::Make(3, 2, 32);
  bitmap.SetColour(0, 0, 0x00112233);  // top left
  bitmap.SetColour(2, 1, 0x00445566);  // bottom right
  ASSERT_TRUE(SaveBitmapFile(bitmap, dir.File("e.bmp")));
  const std::vector<std::uint8_t> bytes = ReadAllBytes(dir.File("e.bmp"));
  ASSERT_EQ(bytes.size(), 14u + 40 + 12 * 2);
  EXPECT_EQ(Le16At(bytes, 28), 24);
  // Bottom row first: its last pixel, then zero padding.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 54 + 6, bytes.begin() + 54 + 12),
            (std::vector<std::uint8_t>{0x44, 0x55, 0x66, 0, 0, 0}));
  // The top row follows the 12 bytes of the bottom row, so its first pixel is at 54 + 12 = 66.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 66, bytes.begin() + 69),
            (std::vector<std::uint8_t>{0x11, 0x22, 0x33}));
}

TEST(SaveBitmapFileTest, UnconvertibleBitmapLeavesAnEmptyFile) {
  Bitmap shortBuffer = Bitmap::Make(4, 4);
  shortBuffer.pixels.pop_back();
  struct Case {
    const char* name;
    Bitmap bitmap;
  };
  const Case cases[] = {{"empty", Bitmap{}}, {"buffer too short", shortBuffer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case: both use the name f.bmp, and a file left by the first would satisfy
    // the exists check of the second.
    ScratchDir dir;
    EXPECT_FALSE(SaveBitmapFile(c.bitmap, dir.File("f.bmp")));
    ASSERT_TRUE(std::filesystem::exists(dir.File("f.bmp")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("f.bmp")), 0u);
  }
}

}  // namespace
}  // namespace kestrel
