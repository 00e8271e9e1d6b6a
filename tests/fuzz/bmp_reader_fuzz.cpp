// Any bytes as a BMP file: the reader either refuses them with a one-line
// reason or gives a 24-bit bitmap whose buffer holds exactly its pixels, no
// more pixels than the bytes can describe, and which the BMP writer writes
// so that the reader reads the same pixels back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "recog/bmp_reader.h"
#include "tests/fuzz/fuzz_picture.h"
#include "tests/fuzz/fuzz_support.h"

namespace kestrel {
namespace {

using fuzz::Require;

// 1-bit pixels: eight to the byte.
constexpr std::uint64_t kMostPixelsPerByte = 8;

bool IsOneReadableLine(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.width != b.width || a.height != b.height) return false;
  const auto rowBytes = static_cast<std::size_t>(a.width) * 3;
  for (std::int32_t y = 0; y < a.height; ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), rowBytes) != 0) return false;
  }
  return true;
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  const BmpResult result = ReadBmp(std::span(data, size));
  if (!result.Ok()) {
    Require(IsOneReadableLine(result.error), "a refusal says why in one line");
    Require(result.bitmap.Empty() && result.bitmap.pixels.empty(), "a refusal gives no pixels");
    return 0;
  }
  const Bitmap& bitmap = result.bitmap;
  Require(bitmap.width > 0 && bitmap.height > 0, "a bitmap has pixels");
  Require(bitmap.bitsPerPixel == 24, "a bitmap has 24-bit pixels");
  Require(bitmap.stride >= static_cast<std::size_t>(bitmap.width) * 3, "a row holds its pixels");
  Require(bitmap.pixels.size() == bitmap.stride * static_cast<std::size_t>(bitmap.height),
          "the buffer holds exactly the rows");
  Require(static_cast<std::uint64_t>(bitmap.width) * static_cast<std::uint64_t>(bitmap.height) <=
              size * kMostPixelsPerByte,
          "no more pixels than the file's bytes describe");

  const std::string written = fuzz::EncodedBmp(bitmap);
  const BmpResult again =
      ReadBmp(std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
  Require(again.Ok(), "a written bitmap reads back");
  Require(SamePixels(again.bitmap, bitmap), "a written bitmap reads back pixel for pixel");
  return 0;
}
