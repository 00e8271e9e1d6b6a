#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace kestrel {

// While the game is not found, each location pass searches one part of the
// window, a different one each pass: the four quarters, then the middle
// strips (phases 1..6). Once found, it searches a small square around where
// it was found last (the stable phase).
inline constexpr std::int32_t kFirstSearchPhase = 1;
inline constexpr std::int32_t kLastSearchPhase = 6;
inline constexpr std::int32_t kStableSearchPhase = 7;

// The window-relative rectangle a pass of `phase` searches in a window of
// `width` x `height`; any phase outside 1..6 is the square around `anchor`.
Rect SearchRectangle(std::int32_t phase, std::int32_t width, std::int32_t height, Point anchor);

}  // namespace kestrel
