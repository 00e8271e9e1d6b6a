/*
 * Turns the bytes of a BMP file into a 24-bit, top-row-first bitmap. ReadBmpFile loads the file
 * under a size cap and hands the bytes to ReadBmp, which checks the header fields, tables and
 * pixel range before it allocates the picture. Each check relies on the earlier ones, so their
 * order matters. Rows then go through the palette or the direct decoder, depending on the bit
 * depth. Every refusal leaves through Fail with an empty bitmap.
 */
#include "recog/bmp_reader.h"

#include <limits>
#include <vector>

#include "recog/bmp_format.h"
#include "recog/regular_file.h"

namespace kestrel {
namespace {

// Larger pictures are refused before anything is allocated for them.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;
// Upper bound for a file worth reading: every pixel of the largest accepted
// picture at 4 bytes, plus headers and a full palette.
constexpr std::uint64_t kMaxFileBytes = kMaxPixels * 4 + 64 * 1024;

// Standard masks of 32-bit pixels stored as blue, green, red, unused.
constexpr std::uint32_t kRedMask = 0x00FF0000;
constexpr std::uint32_t kGreenMask = 0x0000FF00;
constexpr std::uint32_t kBlueMask = 0x000000FF;

// The text must not be empty, because BmpResult::Ok looks at the error alone.
BmpResult Fail(std::string error) {
  return BmpResult{Bitmap{}, std::move(error)};
}

// The three accepted headers begin with the same 40 bytes, which lets ReadInfoHeader serve them
// all.
bool KnownHeaderSize(std::uint32_t size) {
  return size == kBitmapInfoHeaderSize || size == kBitmapV4HeaderSize ||
         size == kBitmapV5HeaderSize;
}

bool SupportedDepth(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Decodes one row of palette indices into blue, green, red triples.
bool DecodePaletteRow(const std::uint8_t* row, std::int32_t width, std::uint16_t bits,
                      std::span<const std::uint8_t> palette, std::uint8_t* out) {
  const std::uint32_t entries = static_cast<std::uint32_t>(palette.size() / kPaletteEntrySize);
  // Depth must be 1, 4 or 8 here, giving 8, 2 or 1 pixels per byte; a larger depth would make this
  // 0 and the modulo below would divide by zero.
  const std::uint32_t perByte = 8u / bits;
  const std::uint32_t mask = (1u << bits) - 1;
  for (std::int32_t x = 0; x < width; ++x, out += 3) {
    const auto ux = static_cast<std::uint32_t>(x);
    // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 2 gives shift 4 and
    // x = 3 gives shift 0, both in byte 1.
    const std::uint32_t shift = (perByte - 1 - ux % perByte) * bits;
    const std::uint32_t index = (std::uint32_t{row[ux / perByte]} >> shift) & mask;
    // A palette may be shorter than the depth allows: with 10 entries at 4 bits, index 12 would
    // read beyond it.
    if (index >= entries) return false;
    const std::uint8_t* entry = palette.data() + index * kPaletteEntrySize;
    out[0] = entry[0];
    out[1] = entry[1];
    out[2] = entry[2];
  }
  return true;
}

void DecodeDirectRow(const std::uint8_t* row, std::int32_t width, std::uint16_t bits,
                     std::uint8_t* out) {
  // A step of 3 or 4 bytes; the fourth byte of a 32-bit pixel is skipped, so it never reaches the
  // output.
  const std::size_t step = bits / 8u;
  for (std::int32_t x = 0; x < width; ++x, row += step, out += 3) {
    out[0] = row[0];
    out[1] = row[1];
    out[2] = row[2];
  }
}

}  // namespace

BmpResult ReadBmp(std::span<const std::uint8_t> bytes) {
  const std::uint64_t fileSize = bytes.size();
  // These 18 bytes cover the signature, the pixel data offset at byte 10 and the header size at
  // byte 14, which are read before the full header length is known.
  if (fileSize < kBmpFileHeaderSize + 4) return Fail("file too short for a BMP header");
  const std::uint8_t* data = bytes.data();
  if (GetLe16(data) != kBmpMagic) return Fail("not a BMP file (no \"BM\" signature)");
  const std::uint32_t dataOffset = GetLe32(data + 10);

  const std::uint32_t headerSize = GetLe32(data + kBmpFileHeaderSize);
  if (!KnownHeaderSize(headerSize)) {
    return Fail("unsupported BMP header size " + std::to_string(headerSize));
  }
  if (fileSize < kBmpFileHeaderSize + headerSize) return Fail("file too short for its BMP header");
  const BitmapInfoHeader header = ReadInfoHeader(data + kBmpFileHeaderSize);

  if (header.width <= 0) return Fail("width " + std::to_string(header.width) + " is not positive");
  // The minimum 32-bit value has no positive counterpart, so negating it below would overflow.
  if (header.height == 0 || header.height == std::numeric_limits<std::int32_t>::min()) {
    return Fail("height " + std::to_string(header.height) + " is not usable");
  }
  if (header.planes != 1) return Fail("planes is " + std::to_string(header.planes) + ", not 1");
  if (!SupportedDepth(header.bitCount)) {
    return Fail("unsupported bit depth " + std::to_string(header.bitCount));
  }
  const bool topDown = header.height < 0;
  const std::int32_t height = topDown ? -header.height : header.height;
  // Both factors are below 2^31, so the 64-bit product can't overflow. 8192 x 8192 is exactly the
  // limit and passes.
  if (static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(height) > kMaxPixels) {
    return Fail("picture too large");
  }

  // Everything between the info header and the pixel data: bit masks (after a
  // plain info header only) and the palette.
  std::uint64_t tablesStart = kBmpFileHeaderSize + headerSize;
  if (header.compression == kBiBitfields && header.bitCount == 32) {
    // The masks start at byte 54 in either case. After a 40-byte header they are 12 extra bytes
    // that push the palette back and need their own length check; in a V4 or V5 header they lie
    // inside the header already checked.
    const std::uint8_t* masks = data + kBmpFileHeaderSize + kBitmapInfoHeaderSize;
    if (headerSize == kBitmapInfoHeaderSize) {
      tablesStart += 12;
      if (fileSize < tablesStart) return Fail("file too short for its bit masks");
    }
    if (GetLe32(masks) != kRedMask || GetLe32(masks + 4) != kGreenMask ||
        GetLe32(masks + 8) != kBlueMask) {
      return Fail("unsupported bit masks");
    }
  } else if (header.compression != kBiRgb) {
    return Fail("unsupported compression " + std::to_string(header.compression));
  }

  std::uint64_t paletteEntries = 0;
  if (header.bitCount <= 8) {
    const std::uint64_t maxEntries = 1ull << header.bitCount;
    // A count of 0 stands for the full palette, 256 entries at 8 bits. For 24 and 32 bits clrUsed
    // is ignored and no palette is skipped.
    paletteEntries = header.clrUsed == 0 ? maxEntries : header.clrUsed;
    if (paletteEntries > maxEntries) {
      return Fail("palette of " + std::to_string(header.clrUsed) + " entries for " +
                  std::to_string(header.bitCount) + " bits per pixel");
    }
  }
  const std::uint64_t paletteEnd = tablesStart + paletteEntries * kPaletteEntrySize;
  if (paletteEnd > fileSize) return Fail("palette runs past the end of the file");
  // A gap between palette and pixels is accepted. The upper bound also keeps fileSize - dataOffset
  // below from wrapping around.
  if (dataOffset < paletteEnd || dataOffset > fileSize) {
    return Fail("pixel data offset " + std::to_string(dataOffset) +
                " overlaps the headers or lies past the end");
  }

  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes for 15 bytes of pixels.
  const std::uint64_t stride =
      (static_cast<std::uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;
  if (stride * static_cast<std::uint64_t>(height) > fileSize - dataOffset) {
    return Fail("pixel data truncated");
  }

  const std::span<const std::uint8_t> palette =
      bytes.subspan(static_cast<std::size_t>(tablesStart),
                    static_cast<std::size_t>(paletteEntries * kPaletteEntrySize));
  // Allocating after the truncation check means a short file that claims a huge picture costs no
  // memory.
  Bitmap bitmap = Bitmap::Make(header.width, height, 24);
  if (bitmap.Empty()) return Fail("out of memory");
  for (std::int32_t row = 0; row < height; ++row) {
    // Row `row` of the file is the top row for a top-down file, else the bottom one.
    const std::uint8_t* source = data + dataOffset + static_cast<std::size_t>(row) * stride;
    std::uint8_t* target = bitmap.Row(topDown ? row : height - 1 - row);
    if (header.bitCount <= 8) {
      if (!DecodePaletteRow(source, header.width, header.bitCount, palette, target)) {
        // Rows decoded so far are dropped with the local bitmap; the caller gets no partial
        // picture.
        return Fail("pixel refers to a colour outside the palette");
      }
    } else {
      DecodeDirectRow(source, header.width, header.bitCount, target);
    }
  }
  return BmpResult{std::move(bitmap), {}};
}

BmpResult ReadBmpFile(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  // An empty string means success; other text is passed on as the reason.
  std::string error = ReadRegularFile(path, kMaxFileBytes, bytes);
  if (!error.empty()) return Fail(std::move(error));
  return ReadBmp(bytes);
}

}  // namespace kestrel
