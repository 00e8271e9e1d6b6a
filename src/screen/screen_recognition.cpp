#include "screen/screen_recognition.h"

namespace kestrel {
namespace {

constexpr int kScreen1Images[] = {994};
constexpr int kChooseOneImages[] = {223};
constexpr int kRefillImages[] = {217};
constexpr int kScreen4Images[] = {209};
constexpr int kScreen5Images[] = {184};
constexpr int kScreen6Images[] = {182};
constexpr int kPlayImages[] = {157, 220};
constexpr int kPickImages[] = {210, 221};
constexpr int kScreen10Images[] = {171, 205};
constexpr int kRankImages[] = {173, 174};

constexpr ScreenModeRow kTable[] = {
    {kWelcomeScreen, kScreen1Images, 25},      {kChooseOneScreen, kChooseOneImages, 25},
    {kRefillScreen, kRefillImages, 25},  {kSpinningScreen, kScreen4Images, 25},
    {kLoadingScreen, kScreen5Images, 80},      {kBigWinScreen, kScreen6Images, 45},
    {kPlayScreen, kPlayImages, 25},      {kPickScreen, kPickImages, 25},
    {kTreasureScreen, kScreen10Images, 25},    {kRankScreen, kRankImages, 25},
};

// The dark band right of the button edge, and the orange patches by it.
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

// The first of `images` found in `search` with the current tolerance.
bool FindFirst(PixelTests& tests, std::span<const int> images, const Rect& search, Point& centre,
               bool outlineFirstSearch = false) {
  for (int number : images) {
    if (tests.FindTemplate(number, search, centre, false, outlineFirstSearch)) return true;
    outlineFirstSearch = false;
  }
  return false;
}

}  // namespace

std::span<const ScreenModeRow> ScreenModeTable() { return kTable; }

std::optional<Point> PlayAgainTest(PixelTests& tests, const Rect& search, Point& anchor) {
  bool found = false;
  {
    ScopedTolerance tolerance(tests, kPlayAgainTolerance);
    found = FindFirst(tests, kPlayAgainEdgeImages, search, anchor);
  }
  if (!found) return std::nullopt;
  const Point f = anchor;
  const Rect band{f.x + 35, f.y - 8, f.x + 140, f.y + 10};
  if (tests.CountColour(kDarkGrey, band, kDarkTolerance) < kDarkPixelsNeeded &&
      tests.CountColour(kBlack, band, kDarkTolerance) < kDarkPixelsNeeded) {
    return std::nullopt;
  }
  if (tests.CountColour(kOrange, {f.x + 20, f.y + 12, f.x + 30, f.y + 28}, kOrangeTolerance) <
          kOrangePixelsNeeded &&
      tests.CountColour(kOrange, {f.x + 20, f.y - 23, f.x + 30, f.y - 7}, kOrangeTolerance) <
          kOrangePixelsNeeded) {
    return std::nullopt;
  }
  return f;
}

ScreenMode RecogniseScreen(PixelTests& tests, const Rect& search, Point& anchor) {
  if (const std::optional<Point> edge = PlayAgainTest(tests, search, anchor)) {
    // Move on to the further buttons when they are there.
    ScopedTolerance tolerance(tests, kPlayAgainTolerance);
    if (!FindFirst(tests, kPlayAgainEdgeImages, Offset(kFirstRefinement, *edge), anchor)) {
      FindFirst(tests, kPlayAgainEdgeImages, Offset(kSecondRefinement, *edge), anchor, true);
    }
    return kPlayAgainScreen;
  }
  for (const ScreenModeRow& row : kTable) {
    ScopedTolerance tolerance(tests, row.tolerance);
    if (FindFirst(tests, row.images, search, anchor)) return row.mode;
  }
  return kNoScreen;
}

}  // namespace kestrel
