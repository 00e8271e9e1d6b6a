#pragma once

// How the tests print Kestrel's geometry in failure messages.

#include <ostream>

#include "platform/geometry.h"
#include "ui/skin_layout.h"

namespace kestrel {

inline void PrintTo(const Point& p, std::ostream* os) {
  *os << '(' << p.x << ", " << p.y << ')';
}

inline void PrintTo(const SkinRect& r, std::ostream* os) {
  *os << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

}  // namespace kestrel
