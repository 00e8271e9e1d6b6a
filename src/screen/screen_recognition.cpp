#include "screen/screen_recognition.h"

#include <span>
#include <vector>

#include "screen/read_reach.h"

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
  std::vector<PixelTests::TemplateRequest> requests;
  for (const ReferenceImage& image : group.images) {
    requests.push_back({image.number, group.tolerance});
  }
  return tests.FindFirstTemplate(requests, search, centre, outlineFirstSearch).has_value();
}

// The images of the play-again edges, then those of the mode table, in the
// order they are tried, with the screen each one recognises.
struct LocationImages {
  std::vector<PixelTests::TemplateRequest> requests;
  std::vector<ScreenMode> screens;
  std::size_t edges = 0;  // the first ones, of the play-again edges
};

const LocationImages& TheLocationImages() {
  static const LocationImages images = [] {
    LocationImages all;
    auto add = [&](const ReferenceGroup& group) {
      for (const ReferenceImage& image : group.images) {
        all.requests.push_back({image.number, group.tolerance});
        all.screens.push_back(group.screen);
      }
    };
    add(PlayAgainEdges());
    all.edges = all.requests.size();
    for (const ReferenceGroup& row : ScreenModeTable()) add(row);
    return all;
  }();
  return images;
}

// Whether the play-again button's dark band and an orange patch lie by the
// edge found at `f`.
bool PlayAgainSurroundings(PixelTests& tests, Point f) {
  const Rect band = Offset(kDarkBand, f);
  if (tests.CountColour(kDarkGrey, band, kDarkTolerance) < kDarkPixelsNeeded &&
      tests.CountColour(kBlack, band, kDarkTolerance) < kDarkPixelsNeeded) {
    return false;
  }
  return tests.CountColour(kOrange, Offset(kOrangeBelow, f), kOrangeTolerance) >=
             kOrangePixelsNeeded ||
         tests.CountColour(kOrange, Offset(kOrangeAbove, f), kOrangeTolerance) >=
             kOrangePixelsNeeded;
}

}  // namespace

Rect ReachOfPlayAgainTest(const Rect& search) {
  const Rect surroundings = Union(kDarkBand, Union(kOrangeBelow, kOrangeAbove));
  return Union(search, Spread(search, surroundings));
}

RecognitionReach ReachOfRecognition(const Rect& search) {
  const Rect refinements =
      Union(Spread(search, kFirstRefinement), Spread(search, kSecondRefinement));
  return {Union(ReachOfPlayAgainTest(search), refinements), Union(search, refinements)};
}

std::optional<Point> PlayAgainTest(PixelTests& tests, const Rect& search, Point& anchor) {
  if (!FindFirst(tests, PlayAgainEdges(), search, anchor)) return std::nullopt;
  if (!PlayAgainSurroundings(tests, anchor)) return std::nullopt;
  return anchor;
}

ScreenMode RecogniseScreen(PixelTests& tests, const Rect& search, Point& anchor) {
  // Every location image is searched in the one rectangle, so one pass
  // serves them all; the answer is the one the images searched one after
  // another would give.
  const LocationImages& images = TheLocationImages();
  std::span<const PixelTests::TemplateRequest> requests = images.requests;
  std::optional<std::size_t> hit = tests.FindFirstTemplate(requests, search, anchor);
  if (hit && *hit < images.edges) {
    const Point edge = anchor;
    if (PlayAgainSurroundings(tests, edge)) {
      // Move on to the further buttons when they are there.
      const ReferenceGroup& edges = PlayAgainEdges();
      if (!FindFirst(tests, edges, Offset(kFirstRefinement, edge), anchor)) {
        FindFirst(tests, edges, Offset(kSecondRefinement, edge), anchor, true);
      }
      return kPlayAgainScreen;
    }
    // Only the first edge found counts; the mode table follows.
    hit = tests.FindFirstTemplate(requests.subspan(images.edges), search, anchor);
    if (hit) *hit += images.edges;
  }
  return hit ? images.screens[*hit] : kNoScreen;
}

}  // namespace kestrel
