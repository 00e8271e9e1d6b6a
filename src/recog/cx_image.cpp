/*
 * Keeps a picture in one packed block of header, palette and bottom-up rows, and converts, edits
 * and encodes it. Create first empties the image through Destroy, then builds a new block;
 * FromBitmap fills one from a platform bitmap and ToBitmap copies it out, both flipping the row
 * order. The working header is header_, and the copy at the front of the block is brought up to
 * date by PackedBlock. Save opens a file and passes it to Encode, which lends the block to a
 * short-lived view and copies the view's error back.
 */
#include "recog/cx_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "recog/cx_image_bmp.h"
#include "recog/cx_io_file.h"

namespace kestrel {
namespace {

constexpr std::size_t kMaxErrorLength = 255;

// Create refuses images with width x height x bits per pixel / 256 above this.
constexpr std::uint64_t kMaxMemoryUnits = 256000000;
constexpr std::uint64_t kMaxMemoryUnitBits = 256;

constexpr const char* kErrorSize = "CxImage::Create : width and height must be greater than zero";
constexpr const char* kErrorMaxMemory = "CXIMAGE_MAX_MEMORY exceeded";
constexpr const char* kErrorAllocate = "CxImage::Create can't allocate memory";
constexpr const char* kErrorGetDIBits = "GetDIBits failed";
constexpr const char* kErrorUnknownFormat = "Encode: Unknown format";
constexpr const char* kErrorWriteFailed = "Encode: write failed";

// Rounds up to the next stored depth: 2 becomes 4, 5 becomes 8, and 16 or 32 become 24. Zero and
// negative values become 1.
std::int32_t RoundedDepth(std::int32_t bitsPerPixel) {
  if (bitsPerPixel <= 1) return 1;
  if (bitsPerPixel <= 4) return 4;
  if (bitsPerPixel <= 8) return 8;
  return 24;
}

// width x height x bits / 256 > limit, without overflow: width x height fits
// 64 bits, and for positive integers p x b > L exactly when p > L div b.
bool ExceedsMaxMemory(std::int32_t width, std::int32_t height, std::int32_t bits) {
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // The added 255 reproduces the rounding down of the division by 256, so a product just short of
  // the next whole unit still passes. At 24 bits the limit comes to 2730666677 pixels.
  const std::uint64_t limitBits = kMaxMemoryUnits * kMaxMemoryUnitBits + (kMaxMemoryUnitBits - 1);
  return pixels > limitBits / static_cast<std::uint64_t>(bits);
}

// A bitmap's geometry is usable when its rows lie inside its pixel buffer.
bool BitmapGeometryOk(const Bitmap& bitmap) {
  if (bitmap.bitsPerPixel != 24 && bitmap.bitsPerPixel != 32) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * bitmap.BytesPerPixel();
  if (bitmap.stride < rowBytes || bitmap.pixels.size() < rowBytes) return false;
  const std::size_t lastRow = static_cast<std::size_t>(bitmap.height) - 1;
  // Dividing avoids the overflow that lastRow * stride could cause. The last row needs no padding:
  // three rows of 6 bytes with stride 8 need 22 bytes, (22 - 6) / 8 = 2, which is the last row;
  // with 21 bytes the result is 1 and the bitmap is refused.
  return lastRow <= (bitmap.pixels.size() - rowBytes) / bitmap.stride;
}

}  // namespace

CxImage::CxImage(std::uint32_t imageType) : type_(imageType) {
  ResetHeader();
}

// Header, error text and nearest-colour memory are copied, while the block pointer is shared.
// ownedBlock_ stays null, so destroying the view frees nothing. The owner must keep its block for
// as long as the view lives, and changes to the view's own fields don't reach the owner.
CxImage::CxImage(CxImage& owner, ViewTag)
    : header_(owner.header_),
      rowStride_(owner.rowStride_),
      type_(owner.type_),
      backgroundIndex_(owner.backgroundIndex_),
      backgroundColour_(owner.backgroundColour_),
      lastError_(owner.lastError_),
      owner_(&owner),
      block_(owner.block_),
      blockSize_(owner.blockSize_),
      nearestValid_(owner.nearestValid_),
      nearestColour_(owner.nearestColour_),
      nearestIndex_(owner.nearestIndex_) {}

CxImage::~CxImage() {
  Destroy();
}

// Create relies on this reset for the resolution, which it doesn't set itself. The format type and
// last error are left as they were.
void CxImage::ResetHeader() {
  header_ = BitmapInfoHeader{};
  header_.xPelsPerMeter = kDefaultPixelsPerMetre;
  header_.yPelsPerMeter = kDefaultPixelsPerMetre;
  rowStride_ = 0;
  nearestValid_ = false;
}

bool CxImage::Destroy() {
  // Create and FromBitmap call Destroy first and stop on false, which keeps a view from replacing
  // the block it borrows.
  if (IsView()) return false;
  ownedBlock_.reset();
  block_ = nullptr;
  blockSize_ = 0;
  // Width and Height of an empty image are 0, not the old picture's.
  ResetHeader();
  return true;
}

void CxImage::SetLastError(const std::string& text) {
  // Success doesn't clear the text, so it is meaningful only after a failure that sets it.
  lastError_ = text.substr(0, kMaxErrorLength);
}

std::uint8_t* CxImage::Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                              std::uint32_t imageType) {
  // The old picture is gone from here on, so every later failure leaves the image empty.
  if (!Destroy()) return nullptr;
  if (width <= 0 || height <= 0) {
    SetLastError(kErrorSize);
    return nullptr;
  }
  const std::int32_t bits = RoundedDepth(bitsPerPixel);
  if (ExceedsMaxMemory(width, height, bits)) {
    SetLastError(kErrorMaxMemory);
    return nullptr;
  }

  const std::uint32_t paletteEntries = bits == 24 ? 0 : 1u << bits;
  // Example: 10 x 5 at 8 bits gives (80 + 31) / 32 * 4 = 12 bytes per row and 60 for the rows;
  // with 40 for the header and 1024 for the palette the block is 1124 bytes.
  const std::uint64_t stride =
      (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
  const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
  const std::uint64_t blockSize =
      kBitmapInfoHeaderSize + paletteEntries * kPaletteEntrySize + imageSize;
  // A BMP file records its sizes in 32 bits; a bigger block could never be
  // saved with honest headers.
  if (blockSize + kBmpFileHeaderSize > std::numeric_limits<std::uint32_t>::max()) {
    SetLastError(kErrorMaxMemory);
    return nullptr;
  }

  // The nothrow form gives null instead of an exception, so running out of memory is reported like
  // the other failures.
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[blockSize]);
  if (!block) {
    SetLastError(kErrorAllocate);
    return nullptr;
  }

  // Fields are set only after the allocation succeeded; otherwise an image without a block would
  // report a size.
  header_.size = kBitmapInfoHeaderSize;
  header_.width = width;
  header_.height = height;
  header_.planes = 1;
  header_.bitCount = static_cast<std::uint16_t>(bits);
  header_.compression = kBiRgb;
  header_.sizeImage = static_cast<std::uint32_t>(imageSize);
  header_.clrUsed = paletteEntries;
  header_.clrImportant = 0;
  rowStride_ = static_cast<std::uint32_t>(stride);
  type_ = imageType;

  ownedBlock_ = std::move(block);
  block_ = ownedBlock_.get();
  blockSize_ = static_cast<std::size_t>(blockSize);
  // Palette and PaletteBytes depend on block_ and header_.clrUsed, so both must be set before
  // this. The pixel rows stay uninitialised and the caller has to fill them.
  std::memset(Palette(), 0, PaletteBytes());
  WriteInfoHeader(header_, block_);
  return block_;
}

std::uint8_t* CxImage::Palette() const {
  return block_ + kBitmapInfoHeaderSize;
}

std::uint8_t* CxImage::Pixels() const {
  return block_ + kBitmapInfoHeaderSize + PaletteBytes();
}

std::span<const std::uint8_t> CxImage::PackedBlock() {
  if (block_ == nullptr) return {};
  // The accessors work on header_, so the serialised copy in the block is rewritten before the
  // block is handed out.
  WriteInfoHeader(header_, block_);
  return {block_, blockSize_};
}

std::uint8_t* CxImage::RowBits(std::int32_t row) {
  if (block_ == nullptr || row < 0 || row >= header_.height) return nullptr;
  return Pixels() + static_cast<std::size_t>(row) * rowStride_;
}

const std::uint8_t* CxImage::RowBits(std::int32_t row) const {
  // Casting const away is sound because the other overload changes no member; it just computes a
  // pointer.
  return const_cast<CxImage*>(this)->RowBits(row);
}

bool CxImage::IsInside(std::int32_t x, std::int32_t y) const {
  return x >= 0 && y >= 0 && x < header_.width && y < header_.height;
}

// The caller must have checked that the block exists and (x, y) is inside, since a null row isn't
// tested. At 4 bits x = 3 is the low half of byte 1; at 1 bit x = 10 is bit 5 of byte 1.
std::uint8_t CxImage::PixelIndex(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* row = RowBits(y);
  switch (header_.bitCount) {
    case 8:
      return row[x];
    case 4: {
      const std::uint8_t pair = row[x >> 1];
      return static_cast<std::uint8_t>((x & 1) != 0 ? pair & 0x0F : pair >> 4);
    }
    default:
      return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
  }
}

// Has the same precondition as PixelIndex. Index bits beyond the depth are dropped and neighbours
// in the same byte are kept: at 4 bits, writing 5 at an even x turns 0xAB into 0x5B.
void CxImage::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) {
  std::uint8_t* row = RowBits(y);
  switch (header_.bitCount) {
    case 8:
      row[x] = index;
      break;
    case 4: {
      std::uint8_t& pair = row[x >> 1];
      pair = (x & 1) != 0 ? static_cast<std::uint8_t>((pair & 0xF0) | (index & 0x0F))
                          : static_cast<std::uint8_t>((pair & 0x0F) | (index & 0x0F) << 4);
      break;
    }
    default: {
      const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
      std::uint8_t& bits = row[x >> 3];
      bits = (index & 1) != 0 ? static_cast<std::uint8_t>(bits | mask)
                              : static_cast<std::uint8_t>(bits & ~mask);
      break;
    }
  }
}

RgbQuad CxImage::PaletteColour(std::uint32_t index) const {
  // A 24-bit image has clrUsed 0, so every index is refused there.
  if (block_ == nullptr || index >= header_.clrUsed) return RgbQuad{};
  const std::uint8_t* entry = Palette() + index * kPaletteEntrySize;
  return RgbQuad{entry[0], entry[1], entry[2], 0};
}

bool CxImage::SetPaletteColour(std::uint32_t index, RgbQuad colour) {
  if (block_ == nullptr || index >= header_.clrUsed) return false;
  std::uint8_t* entry = Palette() + index * kPaletteEntrySize;
  entry[0] = colour.blue;
  entry[1] = colour.green;
  entry[2] = colour.red;
  entry[3] = 0;
  // The remembered nearest entry may no longer be the nearest.
  nearestValid_ = false;
  return true;
}

RgbQuad CxImage::PixelColour(std::int32_t x, std::int32_t y) const {
  if (block_ == nullptr || !IsInside(x, y)) {
    if (backgroundIndex_ >= 0) {
      if (header_.bitCount < 24) return PaletteColour(static_cast<std::uint32_t>(backgroundIndex_));
      return backgroundColour_;
    }
    // This recursion ends after one step, because an image with a block is at least 1 x 1 and so
    // contains (0, 0).
    if (block_ != nullptr) return PixelColour(0, 0);
    return backgroundColour_;
  }
  if (HasPalette()) return PaletteColour(PixelIndex(x, y));
  const std::uint8_t* p = RowBits(y) + static_cast<std::size_t>(x) * 3;
  return RgbQuad{p[0], p[1], p[2], 0};
}

std::uint8_t CxImage::NearestIndex(RgbQuad colour) {
  // Blue is in the low byte here, the reverse of the colour SetPixelColour takes. The key is
  // compared only with earlier keys, so the order just has to stay the same.
  const std::uint32_t key = std::uint32_t{colour.blue} | std::uint32_t{colour.green} << 8 |
                            std::uint32_t{colour.red} << 16;
  if (nearestValid_ && nearestColour_ == key) return nearestIndex_;

  std::uint32_t entries = header_.clrUsed;
  if (header_.clrImportant != 0) entries = std::min(entries, header_.clrImportant);
  std::uint8_t best = 0;
  std::int32_t bestDistance = std::numeric_limits<std::int32_t>::max();
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = Palette() + i * kPaletteEntrySize;
    const std::int32_t db = entry[0] - colour.blue;
    const std::int32_t dg = entry[1] - colour.green;
    const std::int32_t dr = entry[2] - colour.red;
    // Squared distance is at most 3 * 255 * 255 = 195075, well within 32 bits. With black and
    // white entries, grey 100 is 30000 from black and 72075 from white, so black wins.
    const std::int32_t distance = db * db + dg * dg + dr * dr;
    // The strict comparison keeps the lowest index when several entries are equally near,
    // duplicates included.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::uint8_t>(i);
      if (distance == 0) break;
    }
  }
  // Runs of equal colours then skip the search. SetPaletteColour and ResetHeader clear the flag,
  // and new code that changes the palette must do so too.
  nearestValid_ = true;
  nearestColour_ = key;
  nearestIndex_ = best;
  return best;
}

void CxImage::SetPixelColour(std::int32_t x, std::int32_t y, std::uint32_t colour) {
  if (block_ == nullptr || !IsInside(x, y)) return;
  // Red is in the low byte: 0x00FF8000 gives blue 255, green 128, red 0.
  const RgbQuad quad{static_cast<std::uint8_t>(colour >> 16),
                     static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour), 0};
  if (HasPalette()) {
    SetPixelIndex(x, y, NearestIndex(quad));
    return;
  }
  std::uint8_t* p = RowBits(y) + static_cast<std::size_t>(x) * 3;
  p[0] = quad.blue;
  p[1] = quad.green;
  p[2] = quad.red;
}

bool CxImage::FromBitmap(const Bitmap& bitmap) {
  if (!Destroy()) return false;
  // The image has already been emptied, and no new error text is set for this case.
  if (bitmap.Empty()) return false;
  // Never read outside the bitmap's buffer, nor allocate for a size it can't back.
  if (!BitmapGeometryOk(bitmap)) {
    SetLastError(kErrorGetDIBits);
    return false;
  }
  // Both 24- and 32-bit bitmaps become 24-bit images.
  if (Create(bitmap.width, bitmap.height, bitmap.bitsPerPixel, kCxImageFormatUnknown) == nullptr) {
    return false;
  }
  const std::size_t sourcePixel = bitmap.BytesPerPixel();
  for (std::int32_t top = 0; top < bitmap.height; ++top) {
    const std::uint8_t* source = bitmap.Row(top);
    // Top row 0 goes to the highest row number: in a picture 3 rows high, rows 0, 1, 2 land in 2,
    // 1, 0.
    std::uint8_t* target = RowBits(header_.height - 1 - top);
    for (std::int32_t x = 0; x < bitmap.width; ++x, source += sourcePixel, target += 3) {
      target[0] = source[0];
      target[1] = source[1];
      target[2] = source[2];
    }
    // Keep the padding bytes defined, so a saved file is reproducible.
    std::memset(target, 0, rowStride_ - static_cast<std::size_t>(bitmap.width) * 3);
  }
  return true;
}

Bitmap CxImage::ToBitmap() const {
  if (block_ == nullptr) return Bitmap{};
  Bitmap bitmap = Bitmap::Make(header_.width, header_.height, 24);
  for (std::int32_t top = 0; top < bitmap.height; ++top) {
    const std::int32_t y = header_.height - 1 - top;
    std::uint8_t* target = bitmap.Row(top);
    if (!HasPalette()) {
      // Copies the pixels without the row padding, as the two images may pad their rows
      // differently.
      std::memcpy(target, RowBits(y), static_cast<std::size_t>(header_.width) * 3);
      continue;
    }
    for (std::int32_t x = 0; x < header_.width; ++x, target += 3) {
      const RgbQuad c = PixelColour(x, y);
      target[0] = c.blue;
      target[1] = c.green;
      target[2] = c.red;
    }
  }
  return bitmap;
}

bool CxImage::Save(const std::filesystem::path& path, std::uint32_t imageType) {
  CxIOFile file;
  // Opening with "wb" truncates an existing file before anything is encoded, so a failed encode
  // has already lost the old contents. A failed open sets no error text.
  if (!file.Open(path, "wb")) return false;
  const bool encoded = Encode(&file, imageType);
  // Buffered bytes reach the disk only on close; losing them is a failed save.
  if (!file.Close() && encoded) {
    // Close comes first in the condition so that it also runs after a failed encode, whose own
    // reason is then kept.
    SetLastError(kErrorWriteFailed);
    return false;
  }
  return encoded;
}

bool CxImage::Encode(CxFile* file, std::uint32_t imageType) {
  if (imageType != kCxImageFormatBmp) {
    SetLastError(kErrorUnknownFormat);
    return false;
  }
  // The view lives just for this call, so the owner's block can't be replaced while it is
  // borrowed.
  CxImageBMP view(*this, ViewTag{});
  if (!view.Encode(file)) {
    // The view records the failure in its own copy of the error text, so it has to be carried over
    // before the view is gone.
    SetLastError(view.LastError());
    return false;
  }
  return true;
}

bool CxImage::Encode(std::FILE* stream, std::uint32_t imageType) {
  CxIOFile file(stream);
  // A missing stream is a missing file, not a stream that swallows every byte.
  return Encode(stream != nullptr ? &file : nullptr, imageType);
}

bool SaveBitmapFile(const Bitmap& bitmap, const std::filesystem::path& path) {
  CxImage image(kCxImageFormatUnknown);
  // The result isn't tested: a failed conversion leaves the image empty, and Save still creates
  // the file before encoding reports the failure.
  image.FromBitmap(bitmap);
  return image.Save(path, kCxImageFormatBmp);
}

}  // namespace kestrel
