// Capture of a screen rectangle from the root window.
#include <xcb/shm.h>

#include "platform/x11/window_geometry.h"
#include "platform/x11/x11_desktop_impl.h"

namespace kestrel {

bool X11Desktop::Impl::CaptureArea(const WindowRect& area, Bitmap& into) {
  if (area.Width() <= 0 || area.Height() <= 0) return false;
  if (!layoutProblem.empty()) {
    Report(layoutProblem);
    return false;
  }
  // The screen can change size (RandR) at any time: ask each time.
  const ScreenSize screen = RootSize();
  if (screen.width <= 0) return false;
  if (into.width != area.Width() || into.height != area.Height() || into.bitsPerPixel != 32) {
    into = Bitmap::Make(area.Width(), area.Height(), 32);
  }
  // An area too large for one picture is no area to capture.
  if (into.Empty()) return false;
  const std::optional<WindowRect> part = x11::ClipToScreen(area, screen);
  // What lies off the screen shows nothing: black, never what the buffer
  // held from an earlier capture (a window moved partly off the screen
  // would still show its old pixels there).
  if (!part) {
    into.ClearOutside(Rect{0, 0, -1, -1});
    return true;
  }
  const Point at{part->left - area.left, part->top - area.top};
  into.ClearOutside(Rect{at.x, at.y, at.x + part->Width() - 1, at.y + part->Height() - 1});
  if (hasSharedMemory && useSharedMemory && CaptureShared(*part, into, at)) return true;
  return CaptureGetImage(*part, into, at);
}

bool X11Desktop::Impl::CaptureShared(const WindowRect& part, Bitmap& into, Point at) {
  const std::size_t rowBytes = x11::RowBytes(layout, part.Width());
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(part.Height());
  if (!segment.Reserve(link, bytes)) {
    // Memory the server cannot share: plain requests from now on.
    hasSharedMemory = false;
    return false;
  }
  const auto reply = x11::Fetch<xcb_shm_get_image_reply>(
      link, xcb_shm_get_image(conn, root, static_cast<std::int16_t>(part.left),
                              static_cast<std::int16_t>(part.top),
                              static_cast<std::uint16_t>(part.Width()),
                              static_cast<std::uint16_t>(part.Height()), ~0u,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, segment.Id(), 0));
  if (!reply || reply->size < bytes) return false;
  x11::ConvertRows(segment.Data(), rowBytes, layout, part.Width(), part.Height(), into, at);
  return true;
}

bool X11Desktop::Impl::CaptureGetImage(const WindowRect& part, Bitmap& into, Point at) {
  const auto reply = x11::Fetch<xcb_get_image_reply>(
      link,
      xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(part.left),
                    static_cast<std::int16_t>(part.top), static_cast<std::uint16_t>(part.Width()),
                    static_cast<std::uint16_t>(part.Height()), ~0u));
  if (!reply) return false;
  const std::size_t rowBytes = x11::RowBytes(layout, part.Width());
  const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()));
  if (length < rowBytes * static_cast<std::size_t>(part.Height())) return false;
  x11::ConvertRows(xcb_get_image_data(reply.get()), rowBytes, layout, part.Width(), part.Height(),
                   into, at);
  return true;
}

}  // namespace kestrel
