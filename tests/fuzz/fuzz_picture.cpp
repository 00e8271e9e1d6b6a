/*
 * Turns fuzzer input into pictures of few colours and writes bitmaps out as BMP bytes in memory. A
 * palette from FuzzPalette can go straight to FuzzPicture, which needs at least one colour to
 * choose from.
 */
#include "tests/fuzz/fuzz_picture.h"

#include <stdio.h>
#include <stdlib.h>

#include <utility>

#include "recog/cx_image.h"
#include "tests/fuzz/fuzz_support.h"

namespace kestrel::fuzz {

constexpr std::size_t kMostColours = 6;

std::vector<std::uint32_t> FuzzPalette(FuzzedDataProvider& input,
                                       std::vector<std::uint32_t> named) {
  std::vector<std::uint32_t> palette = std::move(named);
  // At least one colour is added even when the caller names none; with an empty palette, the bound
  // palette.size() - 1 in FuzzPicture would wrap around.
  const std::size_t more = input.ConsumeIntegralInRange<std::size_t>(1, kMostColours);
  for (std::size_t i = 0; i < more; ++i) {
    palette.push_back(input.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFFFF));
  }
  return palette;
}

Bitmap FuzzPicture(FuzzedDataProvider& input, std::int32_t width, std::int32_t height,
                   std::int32_t bitsPerPixel, const std::vector<std::uint32_t>& palette) {
  Bitmap picture = Bitmap::Make(width, height, bitsPerPixel);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      picture.SetColour(x, y,
                        palette[input.ConsumeIntegralInRange<std::size_t>(0, palette.size() - 1)]);
    }
  }
  return picture;
}

std::string EncodedBmp(const Bitmap& bitmap) {
  char* buffer = nullptr;
  std::size_t length = 0;
  FILE* stream = open_memstream(&buffer, &length);
  Require(stream != nullptr, "a memory stream opens");
  CxImage image;
  Require(image.FromBitmap(bitmap), "the image container takes the bitmap");
  Require(image.Encode(stream, kCxImageFormatBmp), "the image container encodes it");
  // Closing flushes the stream and brings buffer and length up to date, so it must come before
  // they are read.
  fclose(stream);
  // The explicit length keeps the zero bytes inside a BMP. The buffer came from open_memstream and
  // is the caller's to free.
  std::string bytes(buffer, length);
  free(buffer);
  return bytes;
}

}  // namespace kestrel::fuzz
