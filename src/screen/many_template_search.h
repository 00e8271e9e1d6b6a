#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/geometry.h"
#include "screen/pixel_view.h"

namespace kestrel {

// One image of a many-image search and the tolerance it is searched with.
struct TemplateQuery {
  PixelView reference;
  int tolerance;
};

// The image found and the centre of its first match, relative to the
// searched image's top-left.
struct TemplateHit {
  std::size_t index;  // into the queries
  Point centre;
  bool operator==(const TemplateHit&) const = default;
};

// Searches the queries' images one after another, each as SearchTemplate
// would, and answers the first found: the lowest index with a match and its
// first match in reading order. One pass over `image` serves all of them.
// Nullopt when none is found (a query that cannot be searched, being empty,
// larger than the image or with a negative tolerance, is never found).
std::optional<TemplateHit> SearchTemplates(const PixelView& image,
                                           std::span<const TemplateQuery> queries);

// The same answer from the plain scan, image after image. Slow; kept as the
// reference the one-pass search must agree with.
std::optional<TemplateHit> SearchTemplatesPlain(const PixelView& image,
                                                std::span<const TemplateQuery> queries);

}  // namespace kestrel
