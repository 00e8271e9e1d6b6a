// Synthesised input through XTEST, and the pointer's state.
#include <xcb/xtest.h>

#include <algorithm>

#include "platform/x11/pointer_mapping.h"
#include "platform/x11/x11_desktop_impl.h"

namespace kestrel {
namespace {

constexpr std::string_view kNoXTest =
    "the X server has no XTEST extension: Kestrel cannot click or press keys there";
constexpr xcb_keysym_t kControlLKeysym = 0xFFE3;
constexpr xcb_keysym_t kDigit0Keysym = 0x0030;

xcb_keysym_t KeysymOf(Key key) {
  return key == Key::kControl ? kControlLKeysym : kDigit0Keysym;
}
std::string_view KeyName(Key key) {
  return key == Key::kControl ? "Control" : "0";
}
int KeyIndex(Key key) {
  return key == Key::kControl ? 0 : 1;
}
int ButtonIndex(MouseButton button) {
  return x11::PhysicalButtonNumber(button) - 1;
}

}  // namespace

bool X11Desktop::Impl::FakeInput(std::uint8_t type, std::uint8_t detail, std::int16_t x,
                                 std::int16_t y) {
  if (!hasXTest) {
    Report(std::string(kNoXTest));
    return false;
  }
  // Motion is absolute on the root window; the rest ignore window and place.
  const xcb_window_t window = type == XCB_MOTION_NOTIFY ? root : x11::kNoXWindow;
  const xcb_void_cookie_t cookie =
      xcb_test_fake_input_checked(conn, type, detail, XCB_CURRENT_TIME, window, x, y, 0);
  // Waiting for the check also flushes, so the event has been processed when
  // this returns and the next query sees its effect.
  const bool sent = x11::Succeeded(link, cookie);
  CheckConnection();
  return sent && !lost;
}

bool X11Desktop::Impl::SendButtonEvent(MouseButton button, bool down) {
  // XTEST takes the physical button; the server applies the pointer mapping.
  const bool sent = FakeInput(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                              x11::PhysicalButtonNumber(button), 0, 0);
  // An event whose answer did not come in time may still take effect: a
  // press is then taken as made, so it is released at the end.
  if (sent || link.timedOut) buttonDown[ButtonIndex(button)] = down;
  return sent;
}

bool X11Desktop::Impl::SendKeyEvent(Key key, bool down) {
  if (!hasXTest) {
    Report(std::string(kNoXTest));
    return false;
  }
  const std::uint8_t keycode = KeycodeOf(KeysymOf(key));
  if (keycode == 0) {
    // A map that did not come in time is the frozen server's failure, said
    // as such; only a map without the key is worth its own message.
    if (keyboardMap) Report("the keyboard map has no key for " + std::string(KeyName(key)));
    return false;
  }
  const bool sent = FakeInput(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, 0, 0);
  if (sent || link.timedOut) keyDown[KeyIndex(key)] = down;
  return sent;
}

xcb_get_keyboard_mapping_cookie_t X11Desktop::Impl::AskKeyboardMap() {
  const xcb_setup_t* setup = xcb_get_setup(conn);
  return xcb_get_keyboard_mapping(
      conn, setup->min_keycode,
      static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1));
}

std::optional<x11::KeyboardMap> X11Desktop::Impl::ReadKeyboardMap(
    xcb_get_keyboard_mapping_cookie_t cookie) {
  const auto reply = x11::Fetch<xcb_get_keyboard_mapping_reply>(link, cookie);
  if (!reply) return std::nullopt;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int count = xcb_get_keyboard_mapping_keysyms_length(reply.get());
  x11::KeyboardMap map;
  map.firstKeycode = xcb_get_setup(conn)->min_keycode;
  map.keysymsPerKeycode = reply->keysyms_per_keycode;
  map.keysyms.assign(keysyms, keysyms + std::max(count, 0));
  return map;
}

std::uint8_t X11Desktop::Impl::KeycodeOf(std::uint32_t keysym) {
  if (!keyboardMap) keyboardMap = ReadKeyboardMap(AskKeyboardMap());
  return keyboardMap ? x11::KeycodeFor(*keyboardMap, keysym) : 0;
}

void X11Desktop::Impl::ReleaseHeldInput() {
  // A button or key left down by a run that ended mid-click would stay down
  // for the user.
  for (const Key key : {Key::kDigit0, Key::kControl}) {
    if (keyDown[KeyIndex(key)]) SendKeyEvent(key, false);
  }
  for (const MouseButton button : {MouseButton::kLeft, MouseButton::kMiddle, MouseButton::kRight}) {
    if (buttonDown[ButtonIndex(button)]) SendButtonEvent(button, false);
  }
}

std::vector<std::uint8_t> X11Desktop::Impl::PointerMapping() {
  if (pointerMap) return *pointerMap;
  const auto reply = x11::Fetch<xcb_get_pointer_mapping_reply>(link, xcb_get_pointer_mapping(conn));
  if (!reply) return {};
  const std::uint8_t* map = xcb_get_pointer_mapping_map(reply.get());
  pointerMap.emplace(map, map + xcb_get_pointer_mapping_map_length(reply.get()));
  return *pointerMap;
}

bool X11Desktop::Impl::ButtonHeld(MouseButton button) {
  const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(conn, root);
  const std::vector<std::uint8_t> mapping = PointerMapping();
  const auto state = x11::Fetch<xcb_query_pointer_reply>(link, pointer);
  if (!state) return false;
  // The pointer's state carries logical buttons: a physical button is held
  // when the logical button it is mapped to is.
  return (state->mask & x11::ButtonStateBit(x11::LogicalButton(button, mapping))) != 0;
}

std::optional<Point> X11Desktop::Impl::Cursor() {
  const auto state = x11::Fetch<xcb_query_pointer_reply>(link, xcb_query_pointer(conn, root));
  if (!state) return std::nullopt;
  return Point{state->root_x, state->root_y};
}

}  // namespace kestrel
