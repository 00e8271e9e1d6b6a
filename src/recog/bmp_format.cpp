/*
 * Converts a BMP info header between its struct and its 40-byte little-endian form, one field at a
 * time at fixed offsets. The writer and reader mirror each other, so a changed offset or width
 * must change in both.
 */
#include "recog/bmp_format.h"

namespace kestrel {

void WriteInfoHeader(const BitmapInfoHeader& header, std::uint8_t* out) {
  PutLe32(out + 0, header.size);
  // The cast keeps the bit pattern, so a negative height survives: -2 is stored as FE FF FF FF and
  // ReadInfoHeader casts it back to -2.
  PutLe32(out + 4, static_cast<std::uint32_t>(header.width));
  PutLe32(out + 8, static_cast<std::uint32_t>(header.height));
  PutLe16(out + 12, header.planes);
  PutLe16(out + 14, header.bitCount);
  PutLe32(out + 16, header.compression);
  PutLe32(out + 20, header.sizeImage);
  PutLe32(out + 24, static_cast<std::uint32_t>(header.xPelsPerMeter));
  PutLe32(out + 28, static_cast<std::uint32_t>(header.yPelsPerMeter));
  PutLe32(out + 32, header.clrUsed);
  PutLe32(out + 36, header.clrImportant);
}

BitmapInfoHeader ReadInfoHeader(const std::uint8_t* in) {
  BitmapInfoHeader header;
  header.size = GetLe32(in + 0);
  header.width = static_cast<std::int32_t>(GetLe32(in + 4));
  header.height = static_cast<std::int32_t>(GetLe32(in + 8));
  header.planes = GetLe16(in + 12);
  header.bitCount = GetLe16(in + 14);
  header.compression = GetLe32(in + 16);
  header.sizeImage = GetLe32(in + 20);
  header.xPelsPerMeter = static_cast<std::int32_t>(GetLe32(in + 24));
  header.yPelsPerMeter = static_cast<std::int32_t>(GetLe32(in + 28));
  header.clrUsed = GetLe32(in + 32);
  header.clrImportant = GetLe32(in + 36);
  return header;
}

}  // namespace kestrel
