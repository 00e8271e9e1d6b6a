/*
 * Builds a WM_CLASS value and sends it as a property change, after checking the connection, the
 * window id and both names.
 */
#include "platform/x11/window_class.h"

#include <xcb/xcb.h>

#include <cstdint>

namespace kestrel::x11 {

std::string WmClassValue(std::string_view instance, std::string_view className) {
  std::string value(instance);
  value += '\0';
  value += className;
  value += '\0';
  return value;
}

bool SetWindowClass(xcb_connection_t* connection, WindowId window, std::string_view instance,
                    std::string_view className) {
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
  // X ids have 32 bits; the cast below would cut a larger one down to some other window's id.
  if (window == kNoWindow || window > UINT32_MAX) return false;
  // An inner NUL would move the boundary: instance "a\0b" would make "b" the class.
  if (instance.find('\0') != std::string_view::npos ||
      className.find('\0') != std::string_view::npos) {
    return false;
  }
  const std::string value = WmClassValue(instance, className);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                      XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(value.size()), value.data());
  return xcb_flush(connection) > 0;
}

}  // namespace kestrel::x11
