// The green command buttons of the main window, in their four states.

#include <cstdint>

#include "practice/canvas.h"
#include "program_font.h"
#include "program_paint.h"
#include "program_parts.h"

namespace kestrel::artwork {
namespace {

using canvas::Mix;
using canvas::Rgb;

// The body lies one pixel inside the rim, so its radius is one less: both corner arcs then share a
// centre (0 + 6 = 1 + 5) and the rim keeps an even width round the corners.
constexpr double kOuterRadius = 6.0;
constexpr double kInnerRadius = 5.0;

// The looks below are filled in by position, so a field added or moved here must be matched in
// each of them.
struct ButtonLook {
  std::uint32_t rim;
  std::uint32_t top;         // body colour at the top row
  std::uint32_t bottom;      // body colour at the bottom row
  std::uint32_t edgeTop;     // the body's first row, a highlight or an inner shadow
  std::uint32_t edgeBottom;  // the body's last row
  int gloss;                 // 0..256, white mixed into the upper half
  std::uint32_t label;
  std::uint32_t labelShadow;
  Point labelShift;
};

ButtonLook LookOf(ButtonState state) {
  switch (state) {
    case ButtonState::kHover:
      return {Rgb(34, 116, 44),   Rgb(150, 234, 104), Rgb(64, 180, 64),
              Rgb(226, 255, 204), Rgb(120, 214, 104), 92,
              Rgb(255, 255, 255), Rgb(30, 112, 40),   {0, 0}};
    // Darker at the top than at the bottom, without gloss and with the label moved one pixel down
    // and right, so the button looks pushed in.
    case ButtonState::kPressed:
      return {Rgb(18, 74, 28),    Rgb(30, 116, 40), Rgb(62, 156, 58),
              Rgb(16, 70, 24),    Rgb(84, 178, 76), 0,
              Rgb(232, 248, 226), Rgb(16, 72, 24),  {1, 1}};
    case ButtonState::kDisabled:
      return {Rgb(84, 96, 90),    Rgb(158, 172, 160), Rgb(118, 132, 122),
              Rgb(190, 200, 192), Rgb(134, 146, 138), 40,
              Rgb(222, 230, 222), Rgb(104, 118, 108), {0, 0}};
    // The normal look stands after the switch, so that every path returns one.
    case ButtonState::kNormal:
      break;
  }
  return {Rgb(22, 92, 34),    Rgb(118, 212, 80), Rgb(40, 148, 48),
          Rgb(198, 246, 170), Rgb(92, 192, 80),  80,
          Rgb(255, 255, 255), Rgb(22, 90, 32),   {0, 0}};
}

// Paints the rim colour over the whole button and then the body over all but its outermost pixel.
// Both are smooth, so the corners blend into the panel colour filled in first.
Bitmap DrawBody(const ButtonLook& look) {
  Bitmap b = canvas::Filled(kButtonWidth, kButtonHeight, kButtonPanel);
  const Rect outer{0, 0, kButtonWidth - 1, kButtonHeight - 1};
  const Rect inner{1, 1, kButtonWidth - 2, kButtonHeight - 2};
  PaintSmooth(b, outer, RoundRectShape(outer, kOuterRadius), Solid(look.rim));

  const std::int32_t glossBottom = inner.top + inner.Height() / 2 - 1;
  const Shade body = [&](std::int32_t, std::int32_t y) {
    // The inner rows run from 1 to 30, so the weight goes from 0 * 256 / 29 = 0 to 29 * 256 / 29 =
    // 256. The two edge rows then replace the gradient's ends.
    std::uint32_t c = Mix(look.top, look.bottom, (y - inner.top) * 256 / (inner.Height() - 1));
    if (y == inner.top) return look.edgeTop;
    if (y == inner.bottom) return look.edgeBottom;
    // The gloss covers rows 2 to 15. With a gloss of 80 it fades from 80 - 80 / 30 = 78 at row 2
    // to 80 - 14 * 80 / 30 = 43 at row 15, and row 16 has none.
    if (look.gloss > 0 && y <= glossBottom) {
      // A sheen that fades towards the middle and stops there with a soft step.
      const int fade =
          look.gloss - (y - inner.top) * look.gloss / (2 * (glossBottom - inner.top + 1));
      c = Mix(c, Rgb(255, 255, 255), fade);
    }
    return c;
  };
  PaintSmooth(b, inner, RoundRectShape(inner, kInnerRadius), body);
  return b;
}

}  // namespace

Bitmap DrawButton(std::string_view label, ButtonState state) {
  const ButtonLook look = LookOf(state);
  Bitmap b = DrawBody(look);
  // Centres the label by the width DrawLabel will use; vertically that is (32 - 10) / 2 = 11, or
  // 12 when pressed.
  const Point at{(kButtonWidth - LabelWidth(label)) / 2 + look.labelShift.x,
                 (kButtonHeight - kLabelHeight) / 2 + look.labelShift.y};
  // The shadow goes first, so the label covers it where the two overlap.
  DrawLabel(b, {at.x + 1, at.y + 1}, label, look.labelShadow);
  DrawLabel(b, at, label, look.label);
  return b;
}

// Shares DrawBody with the real buttons, so its outline matches theirs exactly. The label fields
// are zero because DrawBody does not read them.
Bitmap DrawButtonPlace() {
  return DrawBody({Rgb(20, 70, 30),
                   Rgb(28, 98, 40),
                   Rgb(44, 128, 50),
                   Rgb(16, 60, 24),
                   Rgb(60, 146, 62),
                   0,
                   0,
                   0,
                   {0, 0}});
}

}  // namespace kestrel::artwork
