#include "platform/x11/keyboard_map.h"

namespace kestrel::x11 {

std::uint8_t KeycodeFor(const KeyboardMap& map, std::uint32_t keysym) {
  constexpr std::uint32_t kNoSymbol = 0;
  constexpr unsigned kLastKeycode = 255;
  const std::size_t per = map.keysymsPerKeycode;
  if (per == 0 || keysym == kNoSymbol) return 0;
  const std::size_t keys = map.keysyms.size() / per;
  // Column by column, as xcb-keysyms and Xlib look keys up: a key with the
  // symbol unshifted wins over one that needs Shift for it.
  for (std::size_t column = 0; column < per; ++column) {
    for (std::size_t key = 0; key < keys && map.firstKeycode + key <= kLastKeycode; ++key) {
      if (map.keysyms[key * per + column] == keysym) {
        return static_cast<std::uint8_t>(map.firstKeycode + key);
      }
    }
  }
  return 0;
}

}  // namespace kestrel::x11
