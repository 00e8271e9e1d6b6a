#pragma once

#include <cstdint>

namespace kestrel {

// A pixel position. Game positions are window-relative: measured from the
// top-left corner of the game window's outer rectangle. (-1, -1) means "no point".
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend constexpr bool operator==(const Point&, const Point&) = default;
};

inline constexpr Point kNoPoint{-1, -1};

// A rectangle whose corners both belong to it: it is right - left + 1 pixels wide.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  constexpr std::int32_t Width() const { return right - left + 1; }
  constexpr std::int32_t Height() const { return bottom - top + 1; }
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
