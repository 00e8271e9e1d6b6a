#pragma once

#include <optional>

#include "platform/desktop.h"

namespace kestrel::x11 {

// The space a window manager's frame adds around a client window, as
// _NET_FRAME_EXTENTS gives it.
struct FrameExtents {
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
};

// A window's geometry in root coordinates: (x, y) is the outer corner of its
// border, width and height are inside the border.
struct BorderBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t border = 0;
};

// What the user sees of a client window: its border box, widened by the
// frame extents when the window manager publishes them, or else the border
// box of the frame window that holds it (the root's child it lies in).
// `client.x`, `client.y` are the client's inside origin in root coordinates.
WindowRect OuterRect(const BorderBox& client, const std::optional<FrameExtents>& extents,
                     const std::optional<BorderBox>& frame);

// The part of `area` that lies on a screen of `screen` size; nullopt when
// none does or the area is empty.
std::optional<WindowRect> ClipToScreen(const WindowRect& area, ScreenSize screen);

}  // namespace kestrel::x11
