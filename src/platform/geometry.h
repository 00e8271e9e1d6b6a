#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kestrel {

// A length in pixels worked out in 64 bits, as a 32-bit length: 0 when it is
// negative (an empty span), the largest 32-bit value when it is larger, so
// that no coordinates, however extreme, overflow into a wrong size.
constexpr std::int32_t ClampedLength(std::int64_t length) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(length, 0, std::numeric_limits<std::int32_t>::max()));
}

// A pixel position. Game positions are window-relative: measured from the
// top-left corner of the game window's outer rectangle. (-1, -1) means "no point".
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend constexpr bool operator==(const Point&, const Point&) = default;
};

inline constexpr Point kNoPoint{-1, -1};

// A rectangle whose corners both belong to it: it is right - left + 1 pixels
// wide (0 when right lies left of left; see ClampedLength).
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  constexpr std::int32_t Width() const { return ClampedLength(std::int64_t{right} - left + 1); }
  constexpr std::int32_t Height() const { return ClampedLength(std::int64_t{bottom} - top + 1); }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A width and a height in pixels.
struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};

}  // namespace kestrel
