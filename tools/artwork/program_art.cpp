// Kestrel's own pictures: the skin, the button sets, the hint marker and the icons.

#include <cstdint>
#include <string_view>

#include "artwork.h"
#include "practice/canvas.h"
#include "program_parts.h"

namespace kestrel::artwork {
namespace {

// Colours in the 0x00BBGGRR form.
using canvas::Rgb;

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kMarkerRed = Rgb(230, 20, 20);
constexpr std::uint32_t kMarkerOutline = Rgb(120, 0, 0);

constexpr std::int32_t kMarkerSize = 23;

// The hint marker's arrow: a shaft over a head that narrows to a point,
// symmetric about the middle column.
bool InMarkerArrow(std::int32_t x, std::int32_t y) {
  constexpr std::int32_t kMiddle = kMarkerSize / 2;  // 11
  constexpr std::int32_t kShaftTop = 1;
  constexpr std::int32_t kShaftHalfWidth = 4;
  constexpr std::int32_t kHeadTop = 11;
  constexpr std::int32_t kTip = 21;
  const std::int32_t dx = x > kMiddle ? x - kMiddle : kMiddle - x;
  if (y >= kShaftTop && y < kHeadTop) return dx <= kShaftHalfWidth;
  if (y >= kHeadTop && y <= kTip) return dx <= kTip - y;
  return false;
}

// Hint marker (158): a red arrow pointing down with a dark red outline, on
// white, which is the transparent colour where the marker is drawn.
Bitmap DrawHintMarker() {
  Bitmap bitmap = Bitmap::Make(kMarkerSize, kMarkerSize, 24);
  for (std::int32_t y = 0; y < kMarkerSize; ++y) {
    for (std::int32_t x = 0; x < kMarkerSize; ++x) {
      std::uint32_t colour = kWhite;
      if (InMarkerArrow(x, y)) {
        const bool edge = !InMarkerArrow(x - 1, y) || !InMarkerArrow(x + 1, y) ||
                          !InMarkerArrow(x, y - 1) || !InMarkerArrow(x, y + 1);
        colour = edge ? kMarkerOutline : kMarkerRed;
      }
      bitmap.SetColour(x, y, colour);
    }
  }
  return bitmap;
}

// One button's four pictures, numbered in the order normal, hover, pressed, disabled.
struct ButtonSet {
  const char* label;
  int normal, hover, pressed, disabled;
};

constexpr ButtonSet kButtonSets[] = {
    {"AUTOPLAY", 150, 151, 152, 164},  {"STOP", 153, 154, 155, 159},
    {"PLAY HINT", 144, 145, 146, 162}, {"SHOW HINT", 147, 148, 149, 163},
    {"COLLAPSE", 138, 139, 140, 160},  {"EXPAND", 141, 142, 143, 161},
};

}  // namespace

std::vector<Artwork> ProgramArtwork() {
  std::vector<Artwork> list = {
      {128, DrawProgramIcon}, {133, DrawPlayIcon},   {134, DrawFolderIcon},
      {156, DrawSkin},        {158, DrawHintMarker},
  };
  for (const ButtonSet& set : kButtonSets) {
    const std::string_view label = set.label;
    list.push_back({set.normal, [label] { return DrawButton(label, ButtonState::kNormal); }});
    list.push_back({set.hover, [label] { return DrawButton(label, ButtonState::kHover); }});
    list.push_back({set.pressed, [label] { return DrawButton(label, ButtonState::kPressed); }});
    list.push_back({set.disabled, [label] { return DrawButton(label, ButtonState::kDisabled); }});
  }
  return list;
}

}  // namespace kestrel::artwork
