/*
 * Works out window rectangles in root coordinates, with right and bottom exclusive, and clips them
 * to the screen.
 */
#include "platform/x11/window_geometry.h"

#include <algorithm>

namespace kestrel::x11 {

WindowRect FrameRect(const FrameGeometry& frame) {
  return {frame.x, frame.y, frame.x + frame.width + 2 * frame.border,
          frame.y + frame.height + 2 * frame.border};
}

WindowRect OuterRect(const ClientBox& client, const std::optional<FrameExtents>& extents,
                     const std::optional<FrameGeometry>& frame) {
  if (extents) {
    // The client's origin lies inside its border, so the border comes off too: x 100, border 1,
    // left extent 4 give 95.
    return {client.x - client.border - extents->left, client.y - client.border - extents->top,
            client.x + client.width + client.border + extents->right,
            client.y + client.height + client.border + extents->bottom};
  }
  if (frame) return FrameRect(*frame);
  return {client.x - client.border, client.y - client.border,
          client.x + client.width + client.border, client.y + client.height + client.border};
}

std::optional<WindowRect> ClipToScreen(const WindowRect& area, ScreenSize screen) {
  // An area wholly off the screen comes out inverted: left -50, right -10 becomes 0 to -10, width
  // -10, which the test below rejects.
  const WindowRect part{std::max(area.left, 0), std::max(area.top, 0),
                        std::min(area.right, screen.width), std::min(area.bottom, screen.height)};
  if (part.Width() <= 0 || part.Height() <= 0) return std::nullopt;
  return part;
}

}  // namespace kestrel::x11
