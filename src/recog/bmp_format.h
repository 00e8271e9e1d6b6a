#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrel {

// Layout of the Windows BMP format, shared by the writer (CxImageBMP) and the
// reader. Every multi-byte field is little-endian on disk; the fields are
// serialised one by one, never through struct packing.

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;
inline constexpr std::size_t kBitmapV4HeaderSize = 108;
inline constexpr std::size_t kBitmapV5HeaderSize = 124;
inline constexpr std::size_t kPaletteEntrySize = 4;  // blue, green, red, reserved
inline constexpr std::uint16_t kBmpMagic = 0x4D42;   // "BM"

inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiBitfields = 3;

// 96 dots per inch, in pixels per metre.
inline constexpr std::int32_t kDefaultPixelsPerMetre = 3780;

struct BitmapInfoHeader {
  std::uint32_t size = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;
};

inline std::uint16_t GetLe16(const std::uint8_t* in) {
  return static_cast<std::uint16_t>(in[0] | in[1] << 8);
}

inline std::uint32_t GetLe32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

inline void PutLe16(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutLe32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

// Writes the 40 bytes of header to out.
void WriteInfoHeader(const BitmapInfoHeader& header, std::uint8_t* out);

// Reads the first 40 bytes of an info header (also the start of a V4 or V5
// header) from in, which must hold at least 40 bytes.
BitmapInfoHeader ReadInfoHeader(const std::uint8_t* in);

}  // namespace kestrel
