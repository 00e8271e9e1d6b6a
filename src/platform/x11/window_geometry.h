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

// A client window as it lies on the screen: (x, y) is the top-left corner
// of its inside (within its X border) in root coordinates, as
// TranslateCoordinates gives it; width and height are inside the border.
struct ClientBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t border = 0;
};

// A child of the root (a window manager's frame, or an unmanaged top-level
// window) as GetGeometry gives it: (x, y) is the outer corner of its border
// in root coordinates; width and height are inside the border.
struct FrameGeometry {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t border = 0;
};

// What the user sees of a child of the root: the frame with its border.
WindowRect FrameRect(const FrameGeometry& frame);

// What the user sees of a client window: its box with its border, widened
// by the frame extents when the window manager publishes them, or else the
// frame window that holds it (the root's child it lies in).
WindowRect OuterRect(const ClientBox& client, const std::optional<FrameExtents>& extents,
                     const std::optional<FrameGeometry>& frame);

// The part of `area` that lies on a screen of `screen` size; nullopt when
// none does or the area is empty.
std::optional<WindowRect> ClipToScreen(const WindowRect& area, ScreenSize screen);

}  // namespace kestrel::x11
