/*
 * Translates between physical mouse buttons, the logical buttons a pointer mapping assigns them,
 * and the state bits that report logical buttons as down.
 */
#include "platform/x11/pointer_mapping.h"

namespace kestrel::x11 {
namespace {

// Button1Mask .. Button5Mask of the core protocol.
constexpr std::uint16_t kButton1StateBit = 1u << 8;
constexpr std::uint8_t kLastButtonWithStateBit = 5;

}  // namespace

std::uint8_t PhysicalButtonNumber(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return 1;
    case MouseButton::kMiddle:
      return 2;
    case MouseButton::kRight:
      return 3;
  }
  return 1;
}

std::uint8_t LogicalButton(MouseButton button, std::span<const std::uint8_t> mapping) {
  // X counts buttons from 1 and the mapping is indexed from 0.
  const std::size_t index = PhysicalButtonNumber(button) - 1u;
  return index < mapping.size() ? mapping[index] : 0;
}

bool PrimaryIsRightButton(std::span<const std::uint8_t> mapping) {
  // A mapping of 3, 2, 1 passes; 1, 2, 1 does not, since the left button still gives the primary
  // action.
  return LogicalButton(MouseButton::kRight, mapping) == 1 &&
         LogicalButton(MouseButton::kLeft, mapping) != 1;
}

std::uint16_t ButtonStateBit(std::uint8_t logical) {
  if (logical == 0 || logical > kLastButtonWithStateBit) return 0;
  // Logical button 3 gives 1 << 10, or 0x400.
  return static_cast<std::uint16_t>(kButton1StateBit << (logical - 1));
}

}  // namespace kestrel::x11
