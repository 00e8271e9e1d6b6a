#pragma once

#include <cstdint>
#include <span>

namespace kestrel {

// The bytes of the resource file res/bitmaps/<number>.bmp, built into the
// program; an empty span for an unknown number.
std::span<const std::uint8_t> ResourceBytes(int number);

}  // namespace kestrel
