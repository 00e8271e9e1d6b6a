#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/geometry.h"
#include "screen/pixel_tests.h"
#include "screen/screen_mode.h"

namespace kestrel {

// One row of the table the screens are tried in after the play-again test:
// the first of its images found decides.
struct ScreenModeRow {
  ScreenMode mode;
  std::span<const int> images;
  std::int32_t tolerance;
};

// The rows in the order they are tried.
std::span<const ScreenModeRow> ScreenModeTable();

// The left edges of the play-again button, tried in this order.
inline constexpr int kPlayAgainEdgeImages[] = {998, 997, 996};
inline constexpr std::int32_t kPlayAgainTolerance = 35;

// The play-again test in `search`: a left edge of the play-again button, at
// least 50 dark pixels in a band to its right and at least 10 orange pixels
// just below or above it. The centre of the edge found, or nullopt. Every
// edge image found moves `anchor` to its centre, whether the test passes or
// not.
std::optional<Point> PlayAgainTest(PixelTests& tests, const Rect& search, Point& anchor);

// Recognises the screen inside `search`: the play-again test first (with its
// two refinements towards the further buttons), then the table's rows in
// order. Returns the mode, with `anchor` at the centre of the image that
// decided; kNoScreen when nothing was found (`anchor` is then where the last
// image found left it). The match tolerance is 0 afterwards.
ScreenMode RecogniseScreen(PixelTests& tests, const Rect& search, Point& anchor);

}  // namespace kestrel
