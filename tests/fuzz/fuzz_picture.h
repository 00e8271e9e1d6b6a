#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace kestrel::fuzz {

// A few colours (0x00BBGGRR), the first of them those the caller names, the
// rest taken from the input: pictures drawn from a few colours hold the
// repeats that searches and readers look for.
std::vector<std::uint32_t> FuzzPalette(FuzzedDataProvider& input,
                                       std::vector<std::uint32_t> named = {});

// A picture of the given size and depth (24 or 32) whose pixels are colours
// of the palette, chosen by the input; once the input runs out, the rest are
// the palette's first colour.
Bitmap FuzzPicture(FuzzedDataProvider& input, std::int32_t width, std::int32_t height,
                   std::int32_t bitsPerPixel, const std::vector<std::uint32_t>& palette);

// The bitmap as the image container writes it into a BMP file; aborts when
// it cannot.
std::string EncodedBmp(const Bitmap& bitmap);

}  // namespace kestrel::fuzz
