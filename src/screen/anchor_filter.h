#pragma once

#include <cstdint>

namespace kestrel {

// Which of 16 pixels in a row, starting at `first`, lie within `tolerance`
// (0..255) of `colour` (0x00BBGGRR) in every channel: bit k for pixel k.
// The 16 pixels must all be readable.
std::uint32_t AnchorMask16(const std::uint8_t* first, std::int32_t bytesPerPixel,
                           std::uint32_t colour, std::int32_t tolerance);

}  // namespace kestrel
