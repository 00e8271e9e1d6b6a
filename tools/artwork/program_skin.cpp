// The main window's skin: the DISPLAY panel with its dark screen, the STATS
// strip, the button panel with four green places and the status bar.

#include <cstdint>
#include <string_view>

#include "practice/canvas.h"
#include "program_paint.h"
#include "program_parts.h"

namespace kestrel::artwork {
namespace {

using canvas::Fill;
using canvas::Mix;
using canvas::Rgb;

constexpr std::int32_t kSkinWidth = 227;
constexpr std::int32_t kSkinHeight = 328;
// The window shows the skin from this row down while it is collapsed.
constexpr std::int32_t kCollapsedTop = 232;

constexpr std::uint32_t kBodyTop = Rgb(108, 58, 142);
constexpr std::uint32_t kBodyBottom = Rgb(90, 46, 120);
constexpr std::uint32_t kBorder = Rgb(44, 18, 60);
constexpr std::uint32_t kLight = Rgb(140, 90, 172);
constexpr std::uint32_t kShadow = Rgb(50, 22, 68);
constexpr std::uint32_t kScreen = Rgb(16, 10, 26);
constexpr std::uint32_t kScreenEdge = Rgb(36, 24, 54);
constexpr std::uint32_t kStrip = Rgb(28, 16, 42);
constexpr std::uint32_t kTabTop = Rgb(255, 200, 80);
constexpr std::uint32_t kTabBottom = Rgb(238, 136, 36);
constexpr std::uint32_t kTabText = Rgb(70, 26, 78);

// The display draws its picture inside (9, 17)-(218, 176); the screen is a
// little larger so markers near the picture's edges still land on it.
constexpr Rect kScreenRect{7, 15, 219, 177};
// White counters at (9, 194)-(222, 220) and the rank image at (150, 204).
constexpr Rect kStatsStrip{7, 192, 219, 223};
// Status text from (9, 307), the clock from (168, 309).
constexpr Rect kStatusField{5, 305, 157, 324};
constexpr Rect kClockField{162, 305, 221, 324};

constexpr Rect kButtonPlaces[] = {
    {12, 233, 106, 264},   // Show Hint
    {119, 233, 213, 264},  // AutoPlay
    {12, 267, 106, 298},   // Play Hint
    {119, 267, 213, 298},  // Collapse
};

// A well sunk into the body: dark above and left, light below and right.
void SunkenWell(Bitmap& b, const Rect& r, std::uint32_t inside) {
  Fill(b, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, kLight);
  Fill(b, {r.left - 1, r.top - 1, r.right, r.bottom}, kShadow);
  Fill(b, r, inside);
}

// A rounded orange tab carrying a small title, standing on the panel below it.
void TitleTab(Bitmap& b, Point topLeft, std::string_view title, std::int32_t bottom) {
  const std::int32_t width = canvas::TextWidth(title) + 1 + 10;
  const Rect tab{topLeft.x, topLeft.y, topLeft.x + width - 1, bottom + 4};
  PaintSmooth(b, {tab.left, tab.top, tab.right, bottom}, RoundRectShape(tab, 4.0),
              RowGradient({tab.left, tab.top, tab.right, bottom}, kTabTop, kTabBottom));
  const Point text{topLeft.x + 5, topLeft.y + (bottom - topLeft.y + 1 - 7) / 2};
  canvas::Text(b, {text.x + 1, text.y + 1}, title, Mix(kTabBottom, kTabText, 64));
  canvas::Text(b, text, title, kTabText);
}

// A row of small round lamps, as slot machines carry round their glass.
void Lamps(Bitmap& b, Point first, std::int32_t count) {
  constexpr std::uint32_t kColours[] = {Rgb(255, 206, 64), Rgb(250, 120, 60), Rgb(120, 220, 90)};
  for (std::int32_t i = 0; i < count; ++i) {
    const Rect lamp{first.x + i * 9, first.y, first.x + i * 9 + 5, first.y + 5};
    const std::uint32_t c = kColours[i % 3];
    PaintSmooth(b, {lamp.left - 1, lamp.top - 1, lamp.right + 1, lamp.bottom + 1},
                EllipseShape({lamp.left - 1, lamp.top - 1, lamp.right + 1, lamp.bottom + 1}),
                Solid(kShadow));
    PaintSmooth(b, lamp, EllipseShape(lamp), Solid(c));
    b.SetColour(lamp.left + 2, lamp.top + 1, Mix(c, Rgb(255, 255, 255), 180));
  }
}

void UpperPart(Bitmap& b) {
  canvas::VerticalGradient(b, {0, 0, kSkinWidth - 1, kCollapsedTop - 3}, kBodyTop, kBodyBottom);
  // DISPLAY: a tab over the screen, whose content the board display draws.
  TitleTab(b, {8, 3}, "DISPLAY", kScreenRect.top - 3);
  Lamps(b, {176, 5}, 5);
  SunkenWell(
      b, {kScreenRect.left - 1, kScreenRect.top - 1, kScreenRect.right + 1, kScreenRect.bottom + 1},
      kBorder);
  Fill(b, kScreenRect, kScreen);
  canvas::Frame(b, kScreenRect, kScreenEdge);
  // STATS: a tab over the dark strip where the counters are written.
  TitleTab(b, {8, 181}, "STATS", kStatsStrip.top - 2);
  SunkenWell(
      b, {kStatsStrip.left - 1, kStatsStrip.top - 1, kStatsStrip.right + 1, kStatsStrip.bottom + 1},
      kBorder);
  Fill(b, kStatsStrip, kStrip);
}

void LowerPart(Bitmap& b) {
  // Its own top edge, so that the collapsed window looks finished too.
  Fill(b, {0, kCollapsedTop - 2, kSkinWidth - 1, kCollapsedTop - 1}, kBorder);
  Fill(b, {0, kCollapsedTop, kSkinWidth - 1, kSkinHeight - 1}, kButtonPanel);
  Fill(b, {0, kCollapsedTop, kSkinWidth - 1, kCollapsedTop}, kLight);
  const Bitmap place = DrawButtonPlace();
  for (const Rect& r : kButtonPlaces) {
    Fill(b, {r.left + 3, r.bottom + 1, r.right - 3, r.bottom + 1}, kShadow);
    canvas::Paste(b, place, {r.left, r.top});
  }
  // The status bar.
  const Rect bar{0, 302, kSkinWidth - 1, kSkinHeight - 1};
  canvas::VerticalGradient(b, bar, Rgb(70, 34, 94), Rgb(58, 26, 80));
  Fill(b, {bar.left, bar.top, bar.right, bar.top}, kBorder);
  for (const Rect& field : {kStatusField, kClockField}) {
    const Rect rim{field.left - 1, field.top - 1, field.right + 1, field.bottom + 1};
    const Rect glint{rim.left, rim.top + 1, rim.right, rim.bottom + 1};
    PaintSmooth(b, glint, RoundRectShape(glint, 4.0), Solid(kLight));
    PaintSmooth(b, rim, RoundRectShape(rim, 4.0), Solid(kBorder));
    PaintSmooth(b, field, RoundRectShape(field, 3.0), Solid(kStrip));
  }
}

void Edges(Bitmap& b) {
  // A bevel round each card, then the window's own dark edge.
  for (const std::int32_t top : {1, kCollapsedTop}) {
    const std::int32_t bottom = top == 1 ? kCollapsedTop - 3 : kSkinHeight - 2;
    Fill(b, {1, top, 1, bottom}, Mix(kLight, kBodyTop, 96));
    Fill(b, {kSkinWidth - 2, top, kSkinWidth - 2, bottom}, kShadow);
  }
  Fill(b, {1, 1, kSkinWidth - 2, 1}, Mix(kLight, kBodyTop, 96));
  Fill(b, {0, 0, kSkinWidth - 1, 0}, kBorder);
  Fill(b, {0, kSkinHeight - 1, kSkinWidth - 1, kSkinHeight - 1}, kBorder);
  Fill(b, {0, 0, 0, kSkinHeight - 1}, kBorder);
  Fill(b, {kSkinWidth - 1, 0, kSkinWidth - 1, kSkinHeight - 1}, kBorder);
}

}  // namespace

Bitmap DrawSkin() {
  Bitmap b = canvas::Filled(kSkinWidth, kSkinHeight, kBodyBottom);
  UpperPart(b);
  LowerPart(b);
  Edges(b);
  return b;
}

}  // namespace kestrel::artwork
