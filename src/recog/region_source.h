#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel {

// Where the recogniser takes its pictures from: copies of window-relative
// rectangles of the current window snapshot.
class RegionSource {
 public:
  virtual ~RegionSource() = default;
  // A 24-bit copy of `rect` (both corners included); parts outside the
  // snapshot come out black.
  virtual Bitmap CaptureRegion(const Rect& rect) const = 0;
};

}  // namespace kestrel
