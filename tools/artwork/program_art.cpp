// Kestrel's own pictures: the skin, the button sets, the hint marker and the icons.

#include <cstdint>

#include "practice/canvas.h"
#include "tools/artwork/artwork.h"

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

}  // namespace

std::vector<Artwork> ProgramArtwork() {
  return {
      {158, DrawHintMarker},
  };
}

}  // namespace kestrel::artwork
