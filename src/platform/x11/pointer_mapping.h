#pragma once

#include <cstdint>
#include <span>

#include "platform/desktop.h"

namespace kestrel::x11 {

// The number X gives a physical mouse button: 1 left, 2 middle, 3 right.
std::uint8_t PhysicalButtonNumber(MouseButton button);

// The logical button a physical one produces under a pointer mapping (entry
// i is the logical button of physical button i + 1); 0 when the button is
// disabled or the mapping does not reach it.
std::uint8_t LogicalButton(MouseButton button, std::span<const std::uint8_t> mapping);

// Whether the mapping gives the primary (logical 1) action to the physical
// right button, as a left-handed set-up does.
bool PrimaryIsRightButton(std::span<const std::uint8_t> mapping);

// The bit of a core event state (or QueryPointer mask) that says logical
// button `logical` is down; 0 for buttons the state does not carry (6 and up).
std::uint16_t ButtonStateBit(std::uint8_t logical);

}  // namespace kestrel::x11
