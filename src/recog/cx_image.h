#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/bitmap.h"
#include "recog/bmp_format.h"

namespace kestrel {

class CxFile;

// Image format codes.
inline constexpr std::uint32_t kCxImageFormatUnknown = 0;
inline constexpr std::uint32_t kCxImageFormatBmp = 1;

// A colour as the image stores it: blue, green, red and a fourth byte 0.
struct RgbQuad {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;

  friend constexpr bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// The in-memory image the pixel work runs on. Its pixels live in one block
// laid out as a packed device-independent bitmap: the 40-byte info header,
// the palette (1, 4 and 8 bits per pixel) and the pixel rows, bottom row
// first, each row padded to a multiple of 4 bytes. Coordinates count x from
// the left and y from the bottom row. Failures come back as false or null,
// with the reason in LastError().
class CxImage {
 public:
  // An empty image of the given format type.
  explicit CxImage(std::uint32_t imageType = kCxImageFormatUnknown);
  virtual ~CxImage();
  CxImage(const CxImage&) = delete;
  CxImage& operator=(const CxImage&) = delete;

  // Frees the pixel block and empties the image. A view frees nothing and
  // returns false.
  bool Destroy();

  // Replaces the pixels by a new, uninitialised block of the given size; the
  // depth is raised to 1, 4, 8 or 24 bits. Returns the block, or null with
  // the reason in LastError() (a view fails without a reason).
  std::uint8_t* Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                       std::uint32_t imageType);

  // Replaces the image by a 24-bit copy of the bitmap (type 0). False for a
  // view or an empty bitmap, and with "GetDIBits failed" (image left empty)
  // when the bitmap's depth, stride or pixel buffer don't hold together.
  bool FromBitmap(const Bitmap& bitmap);

  // A 24-bit, top-row-first copy of the pixels (palette images expanded);
  // an empty Bitmap when the image is empty.
  Bitmap ToBitmap() const;

  std::int32_t Width() const { return header_.width; }
  std::int32_t Height() const { return header_.height; }
  std::uint32_t RowStride() const { return rowStride_; }
  std::uint16_t BitsPerPixel() const { return header_.bitCount; }
  std::uint32_t Type() const { return type_; }
  bool HasPalette() const { return header_.clrUsed != 0; }
  bool IsEmpty() const { return block_ == nullptr; }
  const std::string& LastError() const { return lastError_; }

  // Start of pixel row `row` (0 = bottom row); null for a row outside the
  // image or an empty image.
  std::uint8_t* RowBits(std::int32_t row = 0);
  const std::uint8_t* RowBits(std::int32_t row = 0) const;

  // Colour of pixel (x, y). Outside the image: the colour of pixel (0, 0),
  // or black when the image is empty.
  RgbQuad PixelColour(std::int32_t x, std::int32_t y) const;

  // Sets pixel (x, y) from a 0x00BBGGRR colour; a palette image takes the
  // nearest palette entry. Positions outside the image are ignored.
  void SetPixelColour(std::int32_t x, std::int32_t y, std::uint32_t colour);

  // Palette entry `index`; black when there is no such entry.
  RgbQuad PaletteColour(std::uint32_t index) const;
  // Sets palette entry `index`; false when the image has no such entry.
  bool SetPaletteColour(std::uint32_t index, RgbQuad colour);

  // Writes the image to a file in the given format, creating or truncating
  // the file first. False when the file cannot be opened, or with the reason
  // in LastError() when encoding or writing fails.
  bool Save(const std::filesystem::path& path, std::uint32_t imageType);

  // Encodes the image onto a stream in the given format. False with
  // "Encode: Unknown format", "null file handler", "null image!!!" or
  // "Encode: write failed".
  bool Encode(CxFile* file, std::uint32_t imageType);
  // The same onto a C stream, which stays open.
  bool Encode(std::FILE* stream, std::uint32_t imageType);

 protected:
  struct ViewTag {};
  // A view of owner: a copy of its header and fields sharing its pixel block
  // without owning it. Only encoders make views, for one Encode call.
  CxImage(CxImage& owner, ViewTag);

  bool IsView() const { return owner_ != nullptr; }
  void SetLastError(const std::string& text);
  // Refreshes the header at the front of the pixel block and returns the
  // whole block (header, palette, rows); empty for an empty image.
  std::span<const std::uint8_t> PackedBlock();
  std::uint32_t PaletteBytes() const {
    return header_.clrUsed * static_cast<std::uint32_t>(kPaletteEntrySize);
  }
  std::uint32_t ImageBytes() const { return header_.sizeImage; }

 private:
  void ResetHeader();
  std::uint8_t* Palette() const;
  std::uint8_t* Pixels() const;
  bool IsInside(std::int32_t x, std::int32_t y) const;
  std::uint8_t PixelIndex(std::int32_t x, std::int32_t y) const;
  void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index);
  std::uint8_t NearestIndex(RgbQuad colour);

  BitmapInfoHeader header_;
  std::uint32_t rowStride_ = 0;
  std::uint32_t type_ = kCxImageFormatUnknown;
  std::int32_t backgroundIndex_ = -1;  // no setter: reads outside fall back to pixel (0, 0)
  RgbQuad backgroundColour_;
  std::string lastError_;

  CxImage* owner_ = nullptr;  // set on a view only
  std::unique_ptr<std::uint8_t[]> ownedBlock_;
  std::uint8_t* block_ = nullptr;  // ownedBlock_, or the owner's block for a view
  std::size_t blockSize_ = 0;

  // The nearest palette entry found for the last colour asked.
  bool nearestValid_ = false;
  std::uint32_t nearestColour_ = 0;
  std::uint8_t nearestIndex_ = 0;
};

// Saves a platform bitmap as a 24-bit BMP file. The file is created (empty
// when the bitmap cannot be converted); false when the bitmap cannot be
// converted ("null image!!!") or the file cannot be written.
bool SaveBitmapFile(const Bitmap& bitmap, const std::filesystem::path& path);

}  // namespace kestrel
