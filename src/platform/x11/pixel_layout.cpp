/*
 * Turns rows of X image bytes into Kestrel's blue, green, red, 0 pixels. LayoutProblem comes
 * first, because ConvertRows relies on the masks and pixel sizes it accepts. ConvertRows then
 * copies whole pixels when IsPlainBgrx holds; otherwise ReadPixel assembles each pixel as a number
 * and a Channel per colour extracts and scales its part.
 */
#include "platform/x11/pixel_layout.h"

#include <bit>
#include <cstring>

namespace kestrel::x11 {
namespace {

// Keeps the scaling in Channel::Of within 32 bits: 65535 * 255 + 32767 is 16744192.
constexpr std::int32_t kWidestChannelBits = 16;

// `shift` must stay declared before `max`, as members are initialised in that order and `max` is
// computed from it. An empty mask would leave `max` at 0, a divisor in Of; LayoutProblem rejects
// such masks.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;  // mask >> shift

  explicit Channel(std::uint32_t m)
      : mask(m), shift(m ? std::countr_zero(m) : 0), max(m >> shift) {}
  // The channel of `pixel` scaled to 0..255, rounded to nearest.
  std::uint8_t Of(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask) >> shift;
    if (max == 0xFF) return static_cast<std::uint8_t>(v);
    // Adding half of `max` rounds to nearest: a 5-bit value of 16 gives (4080 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((v * 255u + max / 2) / max);
  }
};

bool IsContiguous(std::uint32_t mask) {
  // A single run of ones, shifted down, becomes a power of two when 1 is added: 0xF800 gives 0x1F,
  // then 0x20. With a gap, 0xF0F0 gives 0xF0F, then 0xF10, which has several bits set.
  return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1u);
}

std::uint32_t ReadPixel(const std::uint8_t* p, std::int32_t bytes, bool msbFirst) {
  std::uint32_t v = 0;
  // Bytes 0x12, 0x34 read as 0x1234 here and as 0x3412 in the other branch.
  if (msbFirst) {
    for (std::int32_t i = 0; i < bytes; ++i) v = v << 8 | p[i];
  } else {
    for (std::int32_t i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  }
  return v;
}

}  // namespace

bool IsPlainBgrx(const PixelLayout& l) {
  return std::endian::native == std::endian::little && l.bitsPerPixel == 32 &&
         !l.mostSignificantFirst && l.redMask == 0xFF0000 && l.greenMask == 0x00FF00 &&
         l.blueMask == 0x0000FF;
}

std::string LayoutProblem(const PixelLayout& l) {
  if (l.bitsPerPixel != 16 && l.bitsPerPixel != 24 && l.bitsPerPixel != 32) {
    return "the screen uses " + std::to_string(l.bitsPerPixel) +
           " bits per pixel; Kestrel reads 16, 24 or 32";
  }
  if (l.scanlinePadBits <= 0 || l.scanlinePadBits % 8 != 0) {
    return "the screen's rows are padded to " + std::to_string(l.scanlinePadBits) + " bits";
  }
  for (const std::uint32_t mask : {l.redMask, l.greenMask, l.blueMask}) {
    // The mask must also fit in the pixel. The test for less than 32 bits comes first because
    // shifting a 32-bit value by 32 is undefined.
    if (!IsContiguous(mask) || std::popcount(mask) > kWidestChannelBits ||
        (l.bitsPerPixel < 32 && mask >> l.bitsPerPixel != 0)) {
      return "the screen's visual is not true colour with plain red, green and blue masks";
    }
  }
  return {};
}

std::size_t RowBytes(const PixelLayout& l, std::int32_t width) {
  const std::size_t bits =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(l.bitsPerPixel);
  const auto pad = static_cast<std::size_t>(l.scanlinePadBits);
  // Rounds up to whole pad units before turning bits into bytes: 3 pixels of 24 bits are 72 bits,
  // padded to 96, so 12 bytes.
  return (bits + pad - 1) / pad * pad / 8;
}

void ConvertRows(const std::uint8_t* source, std::size_t sourceStride, const PixelLayout& layout,
                 std::int32_t width, std::int32_t height, Bitmap& into, Point at) {
  const std::size_t offset = static_cast<std::size_t>(at.x) * 4;
  if (IsPlainBgrx(layout)) {
    // The usual 24-bit screen: the bytes are already blue, green, red, pad;
    // only the pad byte is cleared.
    for (std::int32_t y = 0; y < height; ++y) {
      const std::uint8_t* from = source + static_cast<std::size_t>(y) * sourceStride;
      std::uint8_t* to = into.Row(at.y + y) + offset;
      for (std::int32_t x = 0; x < width; ++x) {
        std::uint32_t pixel;
        // memcpy reads the pixel without needing `from` to be aligned for a 32-bit access.
        std::memcpy(&pixel, from + 4 * x, 4);
        pixel &= 0x00FFFFFFu;
        std::memcpy(to + 4 * x, &pixel, 4);
      }
    }
    return;
  }
  const Channel red(layout.redMask), green(layout.greenMask), blue(layout.blueMask);
  const std::int32_t bytes = layout.bitsPerPixel / 8;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* from = source + static_cast<std::size_t>(y) * sourceStride;
    std::uint8_t* to = into.Row(at.y + y) + offset;
    for (std::int32_t x = 0; x < width; ++x, from += bytes, to += 4) {
      const std::uint32_t pixel = ReadPixel(from, bytes, layout.mostSignificantFirst);
      to[0] = blue.Of(pixel);
      to[1] = green.Of(pixel);
      to[2] = red.Of(pixel);
      to[3] = 0;
    }
  }
}

}  // namespace kestrel::x11
