#include "screen/screen_recognition.h"

namespace kestrel {
namespace {

// The dark band right of the button edge, and the orange patches by it,
// relative to the centre of the edge found.
constexpr Rect kDarkBand{35, -8, 140, 10};
constexpr Rect kOrangeBelow{20, 12, 30, 28};
constexpr Rect kOrangeAbove{20, -23, 30, -7};
constexpr std::uint32_t kDarkGrey = 0x212121;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::int32_t kDarkTolerance = 5;
constexpr std::int32_t kDarkPixelsNeeded = 50;
constexpr std::uint32_t kOrange = 0x0096FF;  // red 255, green 150, blue 0
constexpr std::int32_t kOrangeTolerance = 35;
constexpr std::int32_t kOrangePixelsNeeded = 10;

// Where the further buttons of the play-again screen are looked for, from
// the first edge found.
constexpr Rect kFirstRefinement{-278, 117, -116, 165};
constexpr Rect kSecondRefinement{-596, 118, -435, 164};

Rect Offset(const Rect& r, Point p) {
  return {p.x + r.left, p.y + r.top, p.x + r.right, p.y + r.bottom};
}

// The first of the group's images found in `search`.
bool FindFirst(PixelTests& tests, const ReferenceGroup& group, const Rect& search, Point& centre,
               bool outlineFirstSearch = false) {
  for (const ReferenceImage& image : group.images) {
    if (tests.FindTemplate(image.number, search, group.tolerance, centre, false,
                           outlineFirstSearch)) {
      return true;
    }
    outlineFirstSearch = false;
  }
  return false;
}

}  // namespace

std::optional<Point> PlayAgainTest(PixelTests& tests, const Rect& search, Point& anchor) {
  if (!FindFirst(tests, PlayAgainEdges(), search, anchor)) return std::nullopt;
  const Point f = anchor;
  const Rect band = Offset(kDarkBand, f);
  if (tests.CountColour(kDarkGrey, band, kDarkTolerance) < kDarkPixelsNeeded &&
      tests.CountColour(kBlack, band, kDarkTolerance) < kDarkPixelsNeeded) {
    return std::nullopt;
  }
  if (tests.CountColour(kOrange, Offset(kOrangeBelow, f), kOrangeTolerance) < kOrangePixelsNeeded &&
      tests.CountColour(kOrange, Offset(kOrangeAbove, f), kOrangeTolerance) < kOrangePixelsNeeded) {
    return std::nullopt;
  }
  return f;
}

ScreenMode RecogniseScreen(PixelTests& tests, const Rect& search, Point& anchor) {
  if (const std::optional<Point> edge = PlayAgainTest(tests, search, anchor)) {
    // Move on to the further buttons when they are there.
    const ReferenceGroup& edges = PlayAgainEdges();
    if (!FindFirst(tests, edges, Offset(kFirstRefinement, *edge), anchor)) {
      FindFirst(tests, edges, Offset(kSecondRefinement, *edge), anchor, true);
    }
    return kPlayAgainScreen;
  }
  for (const ReferenceGroup& row : ScreenModeTable()) {
    if (FindFirst(tests, row, search, anchor)) return row.screen;
  }
  return kNoScreen;
}

}  // namespace kestrel
