/*
 * Puts a BMP file together from two writes: a 14-byte file header built here, then the block from
 * PackedBlock as it stands.
 */
#include "recog/cx_image_bmp.h"

#include <array>

#include "recog/cx_file.h"

namespace kestrel {

bool CxImageBMP::Encode(CxFile* file) {
  if (file == nullptr) {
    SetLastError("null file handler");
    return false;
  }
  const std::span<const std::uint8_t> block = PackedBlock();
  if (block.empty()) {
    SetLastError("null image!!!");
    return false;
  }

  // Counted from the start of the file, so it is also where the pixels begin. Without a palette: 0
  // + 40 + 14 = 54.
  const std::uint32_t headersAndPalette =
      PaletteBytes() + static_cast<std::uint32_t>(kBitmapInfoHeaderSize + kBmpFileHeaderSize);
  std::array<std::uint8_t, kBmpFileHeaderSize> fileHeader{};
  PutLe16(fileHeader.data() + 0, kBmpMagic);
  PutLe32(fileHeader.data() + 2, headersAndPalette + ImageBytes());
  PutLe16(fileHeader.data() + 6, 0);
  PutLe16(fileHeader.data() + 8, 0);
  PutLe32(fileHeader.data() + 10, headersAndPalette);

  const bool headerWritten = file->Write(fileHeader.data(), fileHeader.size(), 1) == 1;
  // The block goes out as one item, so a partial write returns 0 and counts as failure.
  const bool blockWritten = headerWritten && file->Write(block.data(), block.size(), 1) == 1;
  if (!blockWritten) {
    SetLastError("Encode: write failed");
    return false;
  }
  return true;
}

}  // namespace kestrel
