#include "screen/template_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "screen/anchor_filter.h"

namespace kestrel {
namespace {

constexpr std::int32_t kMaxTolerance = 255;  // every channel difference fits within it

bool PixelWithin(const std::uint8_t* a, const std::uint8_t* b, int tolerance) {
  return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
         std::abs(a[2] - b[2]) <= tolerance;
}

bool CanSearch(const PixelView& image, const PixelView& reference, int tolerance) {
  return !image.Empty() && !reference.Empty() && tolerance >= 0 && reference.width <= image.width &&
         reference.height <= image.height;
}

Point Centre(const PixelView& reference, std::int32_t ox, std::int32_t oy) {
  return {ox + reference.width / 2, oy + reference.height / 2};
}

bool AgreesAt(const PixelView& image, const PixelView& reference, std::int32_t ox, std::int32_t oy,
              int tolerance) {
  for (std::int32_t i = 0; i < reference.height; ++i) {
    const std::uint8_t* r = reference.Pixel(0, i);
    const std::uint8_t* p = image.Pixel(ox, oy + i);
    for (std::int32_t k = 0; k < reference.width; ++k) {
      if (!PixelWithin(p, r, tolerance)) return false;
      r += reference.bytesPerPixel;
      p += image.bytesPerPixel;
    }
  }
  return true;
}

// The reference pixel that differs most from its first pixel: where the first
// pixel is plain background, this one usually is not, so together they let
// few candidates through to the full comparison.
Point ChooseAnchor(const PixelView& reference) {
  const std::uint8_t* first = reference.Pixel(0, 0);
  Point best{0, 0};
  int bestDistance = -1;
  for (std::int32_t y = 0; y < reference.height; ++y) {
    for (std::int32_t x = 0; x < reference.width; ++x) {
      const std::uint8_t* p = reference.Pixel(x, y);
      const int distance = std::max(
          {std::abs(p[0] - first[0]), std::abs(p[1] - first[1]), std::abs(p[2] - first[2])});
      if (distance > bestDistance) {
        bestDistance = distance;
        best = {x, y};
      }
    }
  }
  return best;
}

}  // namespace

std::optional<Point> SearchTemplatePlain(const PixelView& image, const PixelView& reference,
                                         int tolerance) {
  if (!CanSearch(image, reference, tolerance)) return std::nullopt;
  for (std::int32_t oy = 0; oy + reference.height <= image.height; ++oy) {
    for (std::int32_t ox = 0; ox + reference.width <= image.width; ++ox) {
      if (AgreesAt(image, reference, ox, oy, tolerance)) return Centre(reference, ox, oy);
    }
  }
  return std::nullopt;
}

std::optional<Point> SearchTemplate(const PixelView& image, const PixelView& reference,
                                    int tolerance) {
  if (!CanSearch(image, reference, tolerance)) return std::nullopt;
  tolerance = std::min(tolerance, kMaxTolerance);

  // A candidate matches only when every pixel agrees, so testing two of its
  // pixels first changes no answer; only the order of candidates matters.
  const Point anchor = ChooseAnchor(reference);
  const AnchorFilter filter(reference.Colour(0, 0), reference.Colour(anchor.x, anchor.y), tolerance,
                            image.bytesPerPixel);
  const std::int32_t candidates = image.width - reference.width + 1;
  std::vector<std::uint64_t> passed;
  for (std::int32_t oy = 0; oy + reference.height <= image.height; ++oy) {
    filter.FilterRow(image.Pixel(0, oy), image.Pixel(anchor.x, oy + anchor.y), candidates, passed);
    for (std::size_t word = 0; word < passed.size(); ++word) {
      for (std::uint64_t bits = passed[word]; bits != 0; bits &= bits - 1) {
        const auto ox =
            static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
        if (AgreesAt(image, reference, ox, oy, tolerance)) return Centre(reference, ox, oy);
      }
    }
  }
  return std::nullopt;
}

}  // namespace kestrel
