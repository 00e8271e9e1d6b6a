#pragma once

#include <optional>

#include "platform/geometry.h"
#include "screen/pixel_tests.h"
#include "screen/reference_table.h"
#include "screen/screen_mode.h"

namespace kestrel {

// The play-again test in `search`: a left edge of the play-again button, at
// least 50 dark pixels in a band to its right and at least 10 orange pixels
// just below or above it. The centre of the edge found, or nullopt. Every
// edge image found moves `anchor` to its centre, whether the test passes or
// not.
std::optional<Point> PlayAgainTest(PixelTests& tests, const Rect& search, Point& anchor);

// Recognises the screen inside `search`: the play-again test first (with its
// two refinements towards the further buttons), then the screens of the mode
// table in order. Returns the mode, with `anchor` at the centre of the image
// that decided; kNoScreen when nothing was found (`anchor` is then where the
// last image found left it).
ScreenMode RecogniseScreen(PixelTests& tests, const Rect& search, Point& anchor);

// What RecogniseScreen looks at when it searches `search`: every rectangle it
// reads lies inside `looked`; the play-again screen leaves the anchor inside
// `playAgainAnchor`, every other screen inside `search`.
struct RecognitionReach {
  Rect looked;
  Rect playAgainAnchor;
};
RecognitionReach ReachOfRecognition(const Rect& search);

// The rectangle holding every rectangle PlayAgainTest reads in `search`.
Rect ReachOfPlayAgainTest(const Rect& search);

}  // namespace kestrel
