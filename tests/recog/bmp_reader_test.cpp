/*
 * Tests the BMP reader on files built in memory, plus a few saved to disk. Valid files come from
 * CxImage's encoder or are laid out byte by byte, and the result is compared with a bitmap made
 * without the reader. Variants are made by patching header fields at fixed offsets, which assumes
 * a 14-byte file header followed by an info header of at least 40 bytes. The refusal tests damage
 * a valid file in one respect and expect an error together with an empty bitmap.
 */
#include "recog/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "memory_file.h"
#include "recog/cx_image.h"
#include "scratch_dir.h"

namespace kestrel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::MemoryFile;
using testing::ScratchDir;

// Little-endian, as BMP stores its numbers. The at() calls throw on an offset beyond the file, so
// a wrong offset in a test cannot write outside the buffer.
void Set16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Set32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  // Low byte first: a height of -4, 0xFFFFFFFC as unsigned, becomes FC FF FF FF.
  for (std::size_t i = 0; i < 4; ++i)
    bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const Bytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
  return value;
}

// Distinct palette colours, so the nearest entry to each is itself.
RgbQuad PaletteEntry(std::uint32_t i) {
  // Blue alone makes the entries distinct up to 255; red wraps at 256. Entry 7 has blue 7, green
  // 248 and red 259 - 256 = 3.
  return RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                 static_cast<std::uint8_t>(i * 37), 0};
}

std::uint32_t ColourOf(RgbQuad q) {
  // Packs red into the low byte and drops the reserved one, so entry 7 becomes 0x07F803.
  return std::uint32_t{q.red} | std::uint32_t{q.green} << 8 | std::uint32_t{q.blue} << 16;
}

// A width x height image with a colour that differs per pixel and per row
// (through the palette for palette depths), padding bytes zero.
void FillPattern(CxImage& image, std::int32_t width, std::int32_t height, std::int32_t bits) {
  // ASSERT needs a function that returns void, which is why the image is an output parameter. On
  // failure it leaves this function only, and the caller carries on.
  ASSERT_NE(image.Create(width, height, bits, kCxImageFormatUnknown), nullptr);
  // Clears the rows as one block starting at row 0. This also covers bytes and bits that no pixel
  // uses, so the encoded file has no leftover memory in it.
  std::memset(image.RowBits(0), 0,
              static_cast<std::size_t>(image.RowStride()) * static_cast<std::size_t>(height));
  // 2, 16 or 256 entries for 1, 4 or 8 bits; zero marks an image that stores its colours directly.
  const std::uint32_t entries = image.HasPalette() ? 1u << image.BitsPerPixel() : 0;
  for (std::uint32_t i = 0; i < entries; ++i) image.SetPaletteColour(i, PaletteEntry(i));
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Counts pixels across the rows. In a picture 5 wide, pixel (2, 1) is number 7: entry 7 at 4
      // bits, but entry 7 % 2 = 1 at 1 bit.
      const auto n = static_cast<std::uint32_t>(y * width + x);
      const std::uint32_t colour = entries != 0 ? ColourOf(PaletteEntry(n % entries))
                                                : (0x203040u + n * 0x050309u) & 0xFFFFFFu;
      image.SetPixelColour(x, y, colour);
    }
  }
}

Bytes EncodeBmp(CxImage& image) {
  MemoryFile file;
  // EXPECT and not ASSERT, because this function returns a value; after a failure the caller gets
  // whatever was written so far.
  EXPECT_TRUE(image.Encode(&file, kCxImageFormatBmp)) << image.LastError();
  return file.bytes;
}

Bytes PatternFile(std::int32_t width, std::int32_t height, std::int32_t bits) {
  CxImage image;
  FillPattern(image, width, height, bits);
  return EncodeBmp(image);
}

// The expected picture comes straight from the image through ToBitmap, so a mistake in the reader
// cannot appear on both sides of a comparison.
Bitmap PatternBitmap(std::int32_t width, std::int32_t height, std::int32_t bits) {
  CxImage image;
  FillPattern(image, width, height, bits);
  return image.ToBitmap();
}

void ExpectSameBitmap(const Bitmap& actual, const Bitmap& expect) {
  EXPECT_EQ(actual.width, expect.width);
  EXPECT_EQ(actual.height, expect.height);
  // Pictures of every tested depth must come out as 24 bits, palette ones included.
  EXPECT_EQ(actual.bitsPerPixel, 24);
  EXPECT_EQ(actual.stride, expect.stride);
  EXPECT_EQ(actual.pixels, expect.pixels);
}

// Grows the info header of a file written with a 40-byte one to headerSize
// bytes; the added fields are zero.
Bytes WithHeaderSize(Bytes bytes, std::uint32_t headerSize) {
  // headerSize must be at least 40, or this unsigned subtraction wraps round.
  const std::uint32_t extra = headerSize - 40;
  // Offset 54 is the end of the 14-byte file header and the 40-byte info header. Inserting there
  // pushes the palette, if there is one, and the pixels back together.
  bytes.insert(bytes.begin() + 54, extra, 0);
  // The file size at 2 and the pixel offset at 10 grow with the header. With 124 bytes the growth
  // is 84, so the pixels of a 24-bit file move from 54 to 138.
  Set32(bytes, 2, Get32(bytes, 2) + extra);
  Set32(bytes, 10, Get32(bytes, 10) + extra);
  Set32(bytes, 14, headerSize);
  return bytes;
}

// A 2 x 2 32-bit file; the fourth byte of each pixel is noise.
Bytes ThirtyTwoBitFile(std::uint32_t headerSize, std::uint32_t compression, bool withMasks) {
  // Masks take up space of their own only after a 40-byte header; a longer header has them among
  // its own fields.
  const std::uint32_t masksSize = withMasks && headerSize == 40 ? 12 : 0;
  // 14 + 40 = 54 for the plain file, 66 with masks behind the header, and 138 with a 124-byte
  // header.
  const std::uint32_t offset = 14 + headerSize + masksSize;
  Bytes bytes(offset + 16, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Set32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  Set32(bytes, 10, offset);
  Set32(bytes, 14, headerSize);
  Set32(bytes, 18, 2);
  // A positive height means that the bottom row is stored first.
  Set32(bytes, 22, 2);
  Set16(bytes, 26, 1);
  Set16(bytes, 28, 32);
  Set32(bytes, 30, compression);
  if (withMasks) {
    // Red, green and blue masks. Read as little-endian numbers, they put blue in the first byte of
    // a pixel, the same order as in 24-bit files.
    Set32(bytes, 54, 0x00FF0000);
    Set32(bytes, 58, 0x0000FF00);
    Set32(bytes, 62, 0x000000FF);
  }
  // The last byte of each four is not zero, so a reader that lets it into the colours gives a
  // wrong picture.
  const std::uint8_t pixels[16] = {1, 2, 3, 0xAB, 4, 5, 6, 0xCD, 7, 8, 9, 0xEF, 10, 11, 12, 0x99};
  std::copy(std::begin(pixels), std::end(pixels), bytes.begin() + offset);
  return bytes;
}

Bitmap ThirtyTwoBitExpected() {
  Bitmap bitmap = Bitmap::Make(2, 2, 24);
  // The file's second row, since the file runs from bottom to top, with the noise bytes left out.
  const std::uint8_t top[6] = {7, 8, 9, 10, 11, 12};
  const std::uint8_t bottom[6] = {1, 2, 3, 4, 5, 6};
  std::copy(std::begin(top), std::end(top), bitmap.Row(0));
  std::copy(std::begin(bottom), std::end(bottom), bitmap.Row(1));
  return bitmap;
}

TEST(BmpReaderTest, ReadsWhatCxImageWrites) {
  for (std::int32_t bits : {1, 4, 8, 24}) {
    SCOPED_TRACE(bits);
    CxImage image;
    // A width of 5 leaves row padding at all four depths: rows of 1, 3, 5 and 15 bytes are padded
    // to 4, 4, 8 and 16.
    FillPattern(image, 5, 3, bits);
    const BmpResult result = ReadBmp(EncodeBmp(image));
    ASSERT_TRUE(result.Ok()) << result.error;
    ExpectSameBitmap(result.bitmap, image.ToBitmap());
  }
}

TEST(BmpReaderTest, TopDownRowsGiveTheSamePicture) {
  const Bytes bottomUp = PatternFile(3, 4, 24);
  Bytes topDown = bottomUp;
  // A negative height says that the rows run from top to bottom.
  Set32(topDown, 22, static_cast<std::uint32_t>(-4));
  // Reverses the rows to match. Three pixels take 9 bytes, padded to 12, so new row 0 is copied
  // from 54 + 3 * 12 = 90.
  for (std::size_t row = 0; row < 4; ++row) {
    std::copy_n(bottomUp.begin() + 54 + static_cast<std::ptrdiff_t>((3 - row) * 12), 12,
                topDown.begin() + 54 + static_cast<std::ptrdiff_t>(row * 12));
  }
  const BmpResult result = ReadBmp(topDown);
  ASSERT_TRUE(result.Ok()) << result.error;
  ExpectSameBitmap(result.bitmap, PatternBitmap(3, 4, 24));
}

TEST(BmpReaderTest, LongerHeadersOnlyAddFields) {
  for (std::uint32_t headerSize : {108u, 124u}) {
    // With 8 bits the palette follows the longer header, so the reader has to find it from the
    // header size and not at a fixed 54.
    for (std::int32_t bits : {8, 24}) {
      SCOPED_TRACE(::testing::Message() << headerSize << "-byte header, " << bits << " bits");
      const BmpResult result = ReadBmp(WithHeaderSize(PatternFile(3, 2, bits), headerSize));
      ASSERT_TRUE(result.Ok()) << result.error;
      ExpectSameBitmap(result.bitmap, PatternBitmap(3, 2, bits));
    }
  }
}

TEST(BmpReaderTest, ThirtyTwoBitPixelsDropTheFourthByte) {
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes v5Fields = ThirtyTwoBitFile(124, 3, false);
  // The same offsets as masks behind a 40-byte header, but here they lie inside the header and the
  // pixels begin at 138 instead of 66.
  Set32(v5Fields, 54, 0x00FF0000);
  Set32(v5Fields, 58, 0x0000FF00);
  Set32(v5Fields, 62, 0x000000FF);
  const Case cases[] = {
      {"plain", ThirtyTwoBitFile(40, 0, false)},
      {"bit fields after the header", ThirtyTwoBitFile(40, 3, true)},
      {"bit fields inside a V5 header", v5Fields},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BmpResult result = ReadBmp(c.file);
    ASSERT_TRUE(result.Ok()) << result.error;
    ExpectSameBitmap(result.bitmap, ThirtyTwoBitExpected());
  }
}

TEST(BmpReaderTest, ShortPaletteIsEnough) {
  CxImage image;
  ASSERT_NE(image.Create(2, 1, 8, kCxImageFormatUnknown), nullptr);
  image.SetPaletteColour(1, RgbQuad{0x11, 0x22, 0x33, 0});
  // Palette indices are written directly, so the left pixel surely uses entry 1 and the right one
  // entry 0.
  image.RowBits(0)[0] = 1;
  image.RowBits(0)[1] = 0;
  Bytes bytes = EncodeBmp(image);
  // The count of used colours is at 46. The pixels must be found through the stored offset of
  // 1078, not by counting two palette entries from 54, which would give 62.
  Set32(bytes, 46, 2);  // only entries 0 and 1 are used; the offset still points past all 256
  const BmpResult result = ReadBmp(bytes);
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.bitmap.Colour(0, 0), 0x00112233u);
  EXPECT_EQ(result.bitmap.Colour(1, 0), 0u);
}

TEST(BmpReaderTest, MalformedFilesAreRefused) {
  // These values index the bases array below, so both must keep the same order.
  enum Base { k24Bit, k8Bit, k1Bit, k32BitFields };
  struct Case {
    const char* name;
    Base base;
    std::function<void(Bytes&)> mutate;
  };
  // The helpers return a function that does the damage later, on a copy of the base. The
  // parameters are captured by value because they are gone by then.
  const auto truncate = [](std::size_t size) { return [size](Bytes& b) { b.resize(size); }; };
  // The correct magic "BM" is 0x4D42 as a little-endian number, so 0x424D gives the bytes "MB".
  const auto set16 = [](std::size_t offset, std::uint16_t v) {
    return [=](Bytes& b) { Set16(b, offset, v); };
  };
  // Negative numbers are passed as their unsigned bits. 0x80000000 is the height that has no
  // positive counterpart in 32 bits, so it cannot simply be negated.
  const auto set32 = [](std::size_t offset, std::uint32_t v) {
    return [=](Bytes& b) { Set32(b, offset, v); };
  };
  // For sizes whose product matters: 65536 x 65537 is 2^32 + 65536 and would shrink to 65536 in
  // 32-bit arithmetic.
  const auto size = [](std::uint32_t width, std::uint32_t height) {
    return [=](Bytes& b) {
      Set32(b, 18, width);
      Set32(b, 22, height);
    };
  };
  // The 24-bit base is 3 x 2 pixels, 78 bytes; the 8-bit one 3 x 2, 1086 bytes.
  const Case cases[] = {
      {"empty", k24Bit, truncate(0)},
      {"cut in the file header", k24Bit, truncate(10)},
      {"cut before the header size", k24Bit, truncate(17)},
      {"cut in the info header", k24Bit, truncate(40)},
      {"headers only", k24Bit, truncate(54)},
      {"cut in the first row", k24Bit, truncate(60)},
      {"last byte missing", k24Bit, truncate(77)},
      {"bad magic", k24Bit, set16(0, 0x4D58)},
      {"magic reversed", k24Bit, set16(0, 0x424D)},
      {"core header", k24Bit, set32(14, 12)},
      {"header size 64", k24Bit, set32(14, 64)},
      {"header size 0xFFFFFFFF", k24Bit, set32(14, 0xFFFFFFFF)},
      {"V5 header longer than the file", k24Bit, set32(14, 124)},
      {"zero width", k24Bit, set32(18, 0)},
      {"negative width", k24Bit, set32(18, static_cast<std::uint32_t>(-3))},
      {"zero height", k24Bit, set32(22, 0)},
      {"most negative height", k24Bit, set32(22, 0x80000000)},
      {"no planes", k24Bit, set16(26, 0)},
      {"two planes", k24Bit, set16(26, 2)},
      {"16 bits", k24Bit, set16(28, 16)},
      {"7 bits", k24Bit, set16(28, 7)},
      {"0 bits", k24Bit, set16(28, 0)},
      {"RLE8", k24Bit, set32(30, 1)},
      {"RLE4", k24Bit, set32(30, 2)},
      {"bit fields at 24 bits", k24Bit, set32(30, 3)},
      {"JPEG", k24Bit, set32(30, 4)},
      {"RLE8 at 8 bits", k8Bit, set32(30, 1)},
      {"huge picture in a tiny file", k24Bit, size(100000, 100000)},
      {"huge top-down picture", k24Bit, size(100000, static_cast<std::uint32_t>(-100000))},
      {"width x height beyond 32 bits", k24Bit, size(65536, 65537)},
      {"64 Mpixel in a tiny file", k24Bit, size(8192, 8192)},
      {"one row too many", k24Bit, set32(22, 3)},
      {"one top-down row too many", k24Bit, set32(22, static_cast<std::uint32_t>(-3))},
      {"rows shifted past the end", k24Bit, set32(10, 55)},
      {"data offset past the end", k24Bit, set32(10, 79)},
      {"data offset 0xFFFFFFFF", k24Bit, set32(10, 0xFFFFFFFF)},
      {"data offset inside the headers", k24Bit, set32(10, 20)},
      {"palette of 257 entries", k8Bit, set32(46, 257)},
      {"palette of 0xFFFFFFFF entries", k8Bit, set32(46, 0xFFFFFFFF)},
      {"palette of 3 entries at 1 bit", k1Bit, set32(46, 3)},
      {"palette of 3 entries at 1 bit, with room for them", k1Bit,
       [](Bytes& b) {
         // One bit allows two entries. The 4 bytes added at 62, after those two, and the offset
         // moved to 66 make room for a third, so the count itself is what must be refused.
         Set32(b, 46, 3);
         b.insert(b.begin() + 62, 4, 0);
         Set32(b, 10, 66);
       }},
      {"cut in the palette", k8Bit, truncate(600)},
      {"data offset inside the palette", k8Bit, set32(10, 100)},
      {"pixel beyond a short palette", k8Bit,
       [](Bytes& b) {
         // The first stored pixel is at 54 + 1024 = 1078. Index 5 would be fine in a full palette
         // but lies beyond the two entries declared here.
         Set32(b, 46, 2);
         b.at(1078) = 5;
       }},
      {"unusual bit masks", k32BitFields, set32(54, 0xFF000000)},
      {"cut in the bit masks", k32BitFields, truncate(60)},
  };
  const Bytes bases[] = {PatternFile(3, 2, 24), PatternFile(3, 2, 8), PatternFile(3, 2, 1),
                         ThirtyTwoBitFile(40, 3, true)};
  // The cuts and offsets in the table rely on these sizes: 54 + 2 * 12, and 54 + 1024 + 2 * 4.
  // Moving the pixels by one byte to 55, for example, makes them end at 79, one past the file.
  ASSERT_EQ(bases[k24Bit].size(), 78u);
  ASSERT_EQ(bases[k8Bit].size(), 1086u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy of exactly the mutated length, so ASan sees any read past its end.
    Bytes bytes = bases[c.base];
    c.mutate(bytes);
    // Resizing to a smaller length keeps the old capacity, so the spare memory has to be given
    // back as well.
    bytes.shrink_to_fit();
    const BmpResult result = ReadBmp(bytes);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
    // A failure must not leave a half-read picture: the pixels are gone and the width is back to
    // 0, even if the error came late in the file.
    EXPECT_TRUE(result.bitmap.Empty());
    EXPECT_TRUE(result.bitmap.pixels.empty());
    EXPECT_EQ(result.bitmap.width, 0);
  }
}

TEST(BmpReaderTest, SavedFilesReadBackIdentically) {
  ScratchDir dir;
  for (std::int32_t bits : {1, 4, 8, 24}) {
    SCOPED_TRACE(bits);
    CxImage image;
    FillPattern(image, 7, 5, bits);
    // The depth is part of the name, so no round can read the file of the one before.
    const auto path = dir.File("saved" + std::to_string(bits) + ".bmp");
    ASSERT_TRUE(image.Save(path, kCxImageFormatBmp)) << image.LastError();
    const BmpResult result = ReadBmpFile(path);
    ASSERT_TRUE(result.Ok()) << result.error;
    ExpectSameBitmap(result.bitmap, image.ToBitmap());
  }

  // The second way to write a file, from a Bitmap without a CxImage in the test; it must read back
  // the same too.
  const Bitmap bitmap = PatternBitmap(6, 4, 24);
  ASSERT_TRUE(SaveBitmapFile(bitmap, dir.File("bitmap.bmp")));
  const BmpResult result = ReadBmpFile(dir.File("bitmap.bmp"));
  ASSERT_TRUE(result.Ok()) << result.error;
  ExpectSameBitmap(result.bitmap, bitmap);
}

TEST(BmpReaderTest, UnreadableFilesAreRefused) {
  ScratchDir dir;
  // The "." stands for the scratch folder itself, a path that exists but is not a regular file.
  for (const char* name : {"missing.bmp", "."}) {
    SCOPED_TRACE(name);
    const BmpResult result = ReadBmpFile(dir.File(name));
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.bitmap.Empty());
  }
}

}  // namespace
}  // namespace kestrel
