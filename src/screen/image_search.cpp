/*
 * Lets the template search work on images held in the bottom-up container. Images without a
 * palette are wrapped as views, without copying pixels, and handed to the search on views. As soon
 * as one of the two has a palette, its bytes are no colours, and a plain search compares resolved
 * colours instead.
 */
#include "screen/image_search.h"

#include "screen/template_search.h"

namespace kestrel {
namespace {

bool SameColour(const RgbQuad& a, const RgbQuad& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Rows of the container count from the bottom; this helper counts from the top.
RgbQuad ColourFromTop(const CxImage& image, std::int32_t x, std::int32_t y) {
  return image.PixelColour(x, image.Height() - 1 - y);
}

// Tries positions row by row from the top left and gives up on one at its first differing pixel.
// The answer is the centre, halves rounded down: a 5 by 3 reference found at (10, 20) gives (12,
// 21).
std::optional<Point> SearchExactThroughColours(const CxImage& image, const CxImage& reference) {
  const std::int32_t w = reference.Width(), h = reference.Height();
  if (image.IsEmpty() || reference.IsEmpty() || w > image.Width() || h > image.Height()) {
    return std::nullopt;
  }
  for (std::int32_t oy = 0; oy + h <= image.Height(); ++oy) {
    for (std::int32_t ox = 0; ox + w <= image.Width(); ++ox) {
      bool agrees = true;
      for (std::int32_t i = 0; i < h && agrees; ++i) {
        for (std::int32_t k = 0; k < w && agrees; ++k) {
          agrees = SameColour(ColourFromTop(image, ox + k, oy + i), ColourFromTop(reference, k, i));
        }
      }
      if (agrees) return Point{ox + w / 2, oy + h / 2};
    }
  }
  return std::nullopt;
}

}  // namespace

PixelView ViewOf(const CxImage& image) {
  // The view points into the image's own memory, so the image must outlive it. It starts at the
  // container's last row, which is the top of the picture, and the negative stride leads downwards
  // from there.
  if (image.IsEmpty() || image.BitsPerPixel() != 24) return {};
  return {image.RowBits(image.Height() - 1), image.Width(), image.Height(),
          -static_cast<std::ptrdiff_t>(image.RowStride()), 3};
}

std::optional<Point> SearchTemplate(const CxImage& image, const CxImage& reference, int tolerance) {
  if (image.HasPalette() || reference.HasPalette()) {
    return SearchExactThroughColours(image, reference);
  }
  return SearchTemplate(ViewOf(image), ViewOf(reference), tolerance);
}

}  // namespace kestrel
