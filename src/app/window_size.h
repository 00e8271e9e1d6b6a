#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace kestrel {

// The main window's size on a screen of dpiX x dpiY logical dots per inch,
// from the skin's size: nullopt at 96 dots per inch and below (the window
// keeps the skin's size); above, 3 % wider and 18 %, 21 % (above 120) or 39 %
// (above 144) taller, both truncated.
std::optional<PixelSize> EnlargedWindowSize(std::int32_t dpiX, std::int32_t dpiY, PixelSize skin);

}  // namespace kestrel
