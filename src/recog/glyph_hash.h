#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"

namespace kestrel {

// The learning mode's fingerprint of some bytes: starting from 0xFFFFFFFF,
// each byte b turns h into NOT(T[(h XOR b) AND 0xFF] XOR (h >> 8)), with T
// the table of the reflected CRC-32 (polynomial 0xEDB88320). Unlike CRC-32
// the NOT comes at every byte and there is no final inversion.
std::uint32_t GlyphHash(std::span<const std::uint8_t> bytes);

// The fingerprint of a glyph picture: its rows from the top, each as width x 3
// bytes (blue, green, red), without any row padding.
std::uint32_t GlyphHash(const Bitmap& glyph);

}  // namespace kestrel
