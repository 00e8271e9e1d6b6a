#include "screen/many_template_search.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "screen/many_anchor_filter.h"
#include "screen/template_match.h"
#include "screen/template_search.h"

namespace kestrel {
namespace {

using template_match::AgreesAt;
using template_match::CanSearch;
using template_match::Centre;
using template_match::ChooseAnchor;
using template_match::kMaxTolerance;

using template_match::PixelWithin;

int Distance(const std::uint8_t* a, const std::uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// A third pixel to compare before all of them: the one least like both
// anchor pixels. Where a picture passes the anchors by chance, as along the
// edge of a dark panel on a light page, it rarely passes this one too.
Point ChooseCheck(const PixelView& reference, Point anchor) {
  const std::uint8_t* first = reference.Pixel(0, 0);
  const std::uint8_t* second = reference.Pixel(anchor.x, anchor.y);
  Point best{0, 0};
  int bestDistance = -1;
  for (std::int32_t y = 0; y < reference.height; ++y) {
    for (std::int32_t x = 0; x < reference.width; ++x) {
      const std::uint8_t* p = reference.Pixel(x, y);
      const int distance = std::min(Distance(p, first), Distance(p, second));
      if (distance > bestDistance) {
        bestDistance = distance;
        best = {x, y};
      }
    }
  }
  return best;
}

// The first candidate of row `oy` whose every pixel agrees; -1 for none.
std::int32_t FirstAgreeing(const PixelView& image, const TemplateQuery& query, Point check,
                           std::int32_t oy, const std::vector<std::int32_t>& passed) {
  const int tolerance = std::min(query.tolerance, kMaxTolerance);
  const std::uint8_t* checkPixel = query.reference.Pixel(check.x, check.y);
  for (const std::int32_t ox : passed) {
    if (PixelWithin(image.Pixel(ox + check.x, oy + check.y), checkPixel, tolerance) &&
        AgreesAt(image, query.reference, ox, oy, tolerance)) {
      return ox;
    }
  }
  return -1;
}

}  // namespace

std::optional<TemplateHit> SearchTemplates(const PixelView& image,
                                           std::span<const TemplateQuery> queries) {
  // Queries that cannot match are left out; `order` leads back to them.
  std::vector<std::size_t> order;
  std::vector<ManyAnchorFilter::Anchors> anchors;
  std::vector<std::optional<Point>> checks;  // chosen once an image has candidates
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const TemplateQuery& q = queries[i];
    if (!CanSearch(image, q.reference, q.tolerance)) continue;
    const Point anchor = ChooseAnchor(q.reference);
    order.push_back(i);
    checks.emplace_back();
    anchors.push_back({q.reference.Colour(0, 0), q.reference.Colour(anchor.x, anchor.y), anchor,
                       std::min(q.tolerance, kMaxTolerance)});
  }
  if (order.empty()) return std::nullopt;

  // Rows are read top to bottom, so an image's first match is the first one
  // met. Once an image is found, only the images before it can still change
  // the answer; the search ends when none is left.
  ManyAnchorFilter filter(anchors, image.bytesPerPixel);
  std::optional<TemplateHit> best;
  std::size_t open = order.size();
  std::vector<std::int32_t> counts(order.size(), 0);
  std::vector<std::vector<std::int32_t>> passed;
  for (std::int32_t oy = 0; oy < image.height && open > 0; ++oy) {
    bool anyFits = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const PixelView& r = queries[order[k]].reference;
      const bool fits = k < open && oy + r.height <= image.height;
      counts[k] = fits ? image.width - r.width + 1 : 0;
      anyFits = anyFits || fits;
    }
    if (!anyFits) break;
    filter.FilterRow(image, oy, counts, passed);
    for (std::size_t k = 0; k < open; ++k) {
      if (passed[k].empty()) continue;
      const TemplateQuery& q = queries[order[k]];
      if (!checks[k]) {
        checks[k] = ChooseCheck(q.reference, anchors[k].anchor);
        filter.AddCheck(k, *checks[k], q.reference.Colour(checks[k]->x, checks[k]->y));
      }
      const std::int32_t ox = FirstAgreeing(image, q, *checks[k], oy, passed[k]);
      if (ox < 0) continue;
      best = TemplateHit{order[k], Centre(q.reference, ox, oy)};
      open = k;
    }
  }
  return best;
}

std::optional<TemplateHit> SearchTemplatesPlain(const PixelView& image,
                                                std::span<const TemplateQuery> queries) {
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const TemplateQuery& q = queries[i];
    if (const std::optional<Point> centre = SearchTemplatePlain(image, q.reference, q.tolerance)) {
      return TemplateHit{i, *centre};
    }
  }
  return std::nullopt;
}

}  // namespace kestrel
