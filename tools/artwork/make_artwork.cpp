// Draws Kestrel's own artwork into res/bitmaps/<number>.bmp.
//   kestrel-make-artwork OUTPUT_FOLDER
// Every picture is drawn with hard edges: pictures shown with a transparent
// colour must not grow a halo of blended pixels.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "recog/cx_image.h"

namespace {

using kestrel::Bitmap;

// Colours in the 0x00BBGGRR form.
constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}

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

struct Artwork {
  int number;
  std::function<Bitmap()> draw;
};

const std::vector<Artwork>& AllArtwork() {
  static const std::vector<Artwork> artwork = {
      {158, DrawHintMarker},
  };
  return artwork;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return EXIT_FAILURE;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return EXIT_FAILURE;
  }
  int failures = 0;
  for (const Artwork& art : AllArtwork()) {
    const std::filesystem::path file = folder / (std::to_string(art.number) + ".bmp");
    if (!kestrel::SaveBitmapFile(art.draw(), file)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      ++failures;
    }
  }
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
