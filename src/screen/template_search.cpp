/*
 * Finds the first place where a reference agrees with an image, going from top to bottom and left
 * to right, and returns the centre of that place. The plain search compares the reference at each
 * place in turn. The other filters a row of places by two reference pixels and fully compares only
 * those that pass, which gives the same answer with less work.
 */
#include "screen/template_search.h"

#include <algorithm>
#include <bit>

#include "screen/anchor_filter.h"
#include "screen/template_match.h"

namespace kestrel {

using template_match::AgreesAt;
using template_match::CanSearch;
using template_match::Centre;
using template_match::ChooseAnchor;
using template_match::kMaxTolerance;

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
  // A reference 15 pixels wide in a row of 100 has 86 places, from 0 to 85.
  const std::int32_t candidates = image.width - reference.width + 1;
  std::vector<std::uint64_t> passed;
  for (std::int32_t oy = 0; oy + reference.height <= image.height; ++oy) {
    // Both pointers belong to place 0, the second shifted by the anchor's offset, so the two tests
    // stay aligned along the row.
    filter.FilterRow(image.Pixel(0, oy), image.Pixel(anchor.x, oy + anchor.y), candidates, passed);
    for (std::size_t word = 0; word < passed.size(); ++word) {
      // The lowest set bit is taken first and then cleared, which keeps the left-to-right order.
      // Bit 3 of word 1 stands for ox = 67.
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
