#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/bitmap.h"

namespace kestrel {

// A decoded BMP file: a 24-bit, top-row-first bitmap, or an empty bitmap and
// the reason the file was refused.
struct BmpResult {
  Bitmap bitmap;
  std::string error;

  bool Ok() const { return error.empty(); }
};

// Decodes a BMP file held in memory. Accepts info, V4 and V5 headers;
// uncompressed 1-, 4-, 8-, 24- and 32-bit pixels (32 bits also with the
// standard blue-green-red bit fields); rows bottom-up or top-down. Anything
// else, and any file whose fields don't fit its length, gives an error;
// nothing outside `bytes` is ever read.
BmpResult ReadBmp(std::span<const std::uint8_t> bytes);

// Reads and decodes a BMP file; an error when it cannot be read or is not a
// regular file (see ReadRegularFile).
BmpResult ReadBmpFile(const std::filesystem::path& path);

}  // namespace kestrel
