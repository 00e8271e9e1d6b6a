#pragma once

#include <cstdint>

namespace kestrel {

// A top-level window of the desktop, as the platform names it; kNoWindow is none.
using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

}  // namespace kestrel
