#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kestrel::x11 {

// The server's keyboard map as GetKeyboardMapping gives it: for each keycode
// from `firstKeycode` on, `keysymsPerKeycode` keysyms (NoSymbol, 0, where a
// column is empty).
struct KeyboardMap {
  std::uint8_t firstKeycode = 0;
  std::uint8_t keysymsPerKeycode = 0;
  std::vector<std::uint32_t> keysyms;
};

// The key that produces `keysym`: the lowest keycode holding it in the first
// column, else in the second, and so on. 0 (no key) when none holds it.
std::uint8_t KeycodeFor(const KeyboardMap& map, std::uint32_t keysym);

}  // namespace kestrel::x11
