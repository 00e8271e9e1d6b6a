#include "screen/pick_markers.h"

#include "screen/outline.h"
#include "screen/pixel_view.h"
#include "screen/template_search.h"

namespace kestrel {
namespace {

// Every marker found is crossed out before the next search; this bounds the
// loop even if a marker could survive its crossing-out.
constexpr std::size_t kMaxPickMarkers = 100;

}  // namespace

std::vector<Point> FindPickMarkers(const PixelView& picture, const Rect& area, const Bitmap& marker,
                                   std::int32_t tolerance) {
  std::vector<Point> found;
  if (marker.Empty()) return found;
  // Most reads show no marker at all: look in the picture itself first and
  // make the working copy only when there is something to cross out.
  const PixelView inPlace = SubView(picture, area);
  if (!inPlace.Empty() && !SearchTemplate(inPlace, ViewOf(marker), tolerance)) return found;

  Bitmap working = CopyOf(picture, area, 24);
  while (found.size() < kMaxPickMarkers) {
    const std::optional<Point> m = SearchTemplate(ViewOf(working), ViewOf(marker), tolerance);
    if (!m) break;
    found.push_back({area.left + m->x, area.top + m->y});
    // Crossing the match out in green spoils it for the next search.
    DrawOutline(working, {m->x - 1, m->y - 1, m->x + 1, m->y + 1}, kSearchPenColour);
  }
  return found;
}

}  // namespace kestrel
