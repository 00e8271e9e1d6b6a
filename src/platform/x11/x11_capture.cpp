// Capture of a screen rectangle from the root window.
#include <xcb/shm.h>

#include "platform/x11/window_geometry.h"
#include "platform/x11/x11_desktop_impl.h"

namespace kestrel {

std::optional<X11Desktop::Impl::PixelRequest> X11Desktop::Impl::AskArea(const WindowRect& area) {
  if (area.Width() <= 0 || area.Height() <= 0) return std::nullopt;
  if (!layoutProblem.empty()) {
    Report(layoutProblem);
    return std::nullopt;
  }
  // The screen can change size (RandR) at any time: its size is asked with
  // every capture. The pixels are asked for in the same breath, clipped to
  // the size the last capture found, so one round trip brings both; in the
  // rare case that the size has changed they are asked for again.
  const xcb_get_geometry_cookie_t sizeCookie = xcb_get_geometry(conn, root);
  std::optional<PixelRequest> early;
  if (capturedScreen.width > 0) early = AskPixels(area, capturedScreen);
  const auto geometry = x11::Fetch<xcb_get_geometry_reply>(link, sizeCookie);
  const ScreenSize screen = geometry ? ScreenSize{geometry->width, geometry->height} : ScreenSize{};
  if (early && (!(screen == capturedScreen) || screen.width <= 0)) {
    DropPixels(*early);
    early.reset();
  }
  capturedScreen = screen;
  if (screen.width <= 0) return std::nullopt;
  return early ? *early : AskPixels(area, screen);
}

bool X11Desktop::Impl::CaptureArea(const WindowRect& area, Bitmap& into) {
  const std::optional<PixelRequest> request = AskArea(area);
  return request && TakePixels(*request, area, into);
}

bool X11Desktop::Impl::LendArea(const WindowRect& area, Bitmap& into, LentPixels& lent) {
  const std::optional<PixelRequest> request = AskArea(area);
  if (!request) return false;
  // Only an area wholly on the screen fills the segment edge to edge; the
  // rest is converted as always.
  const bool lendable =
      request->shared && request->part && *request->part == area && x11::IsPlainBgrx(layout);
  if (lendable) {
    const std::size_t rowBytes = x11::RowBytes(layout, area.Width());
    const auto reply =
        x11::Fetch<xcb_shm_get_image_reply>(link, xcb_shm_get_image_cookie_t{request->sequence});
    if (reply && reply->size >= rowBytes * static_cast<std::size_t>(area.Height())) {
      lent = {segment.Data(), area.Width(), area.Height(), rowBytes};
      return true;
    }
    if (!MakeBuffer(area, into) || !CaptureGetImage(*request->part, into, {0, 0})) return false;
  } else if (!TakePixels(*request, area, into)) {
    return false;
  }
  lent = {into.pixels.data(), into.width, into.height, into.stride};
  return true;
}

bool X11Desktop::Impl::MakeBuffer(const WindowRect& area, Bitmap& into) {
  if (into.width != area.Width() || into.height != area.Height() || into.bitsPerPixel != 32) {
    into = Bitmap::Make(area.Width(), area.Height(), 32);
  }
  // An area too large for one picture is no area to capture.
  return !into.Empty();
}

X11Desktop::Impl::PixelRequest X11Desktop::Impl::AskPixels(const WindowRect& area,
                                                           ScreenSize screen) {
  PixelRequest r;
  r.part = x11::ClipToScreen(area, screen);
  if (!r.part) return r;
  r.at = {r.part->left - area.left, r.part->top - area.top};
  const auto x = static_cast<std::int16_t>(r.part->left);
  const auto y = static_cast<std::int16_t>(r.part->top);
  const auto w = static_cast<std::uint16_t>(r.part->Width());
  const auto h = static_cast<std::uint16_t>(r.part->Height());
  const std::size_t bytes = x11::RowBytes(layout, r.part->Width()) * h;
  r.shared = hasSharedMemory && useSharedMemory;
  if (r.shared && !segment.Reserve(link, bytes)) {
    // Memory the server cannot share: plain requests from now on.
    hasSharedMemory = false;
    r.shared = false;
  }
  r.sequence = r.shared
                   ? xcb_shm_get_image(conn, root, x, y, w, h, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                       segment.Id(), 0)
                         .sequence
                   : xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, w, h, ~0u).sequence;
  return r;
}

void X11Desktop::Impl::DropPixels(const PixelRequest& r) {
  if (r.part) xcb_discard_reply(conn, r.sequence);
}

bool X11Desktop::Impl::TakePixels(const PixelRequest& r, const WindowRect& area, Bitmap& into) {
  if (!MakeBuffer(area, into)) {
    DropPixels(r);
    return false;
  }
  // What lies off the screen shows nothing: black, never what the buffer
  // held from an earlier capture (a window moved partly off the screen
  // would still show its old pixels there).
  if (!r.part) {
    into.ClearOutside(Rect{0, 0, -1, -1});
    return true;
  }
  into.ClearOutside(
      Rect{r.at.x, r.at.y, r.at.x + r.part->Width() - 1, r.at.y + r.part->Height() - 1});
  const std::size_t rowBytes = x11::RowBytes(layout, r.part->Width());
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(r.part->Height());
  if (r.shared) {
    const auto reply =
        x11::Fetch<xcb_shm_get_image_reply>(link, xcb_shm_get_image_cookie_t{r.sequence});
    if (reply && reply->size >= bytes) {
      x11::ConvertRows(segment.Data(), rowBytes, layout, r.part->Width(), r.part->Height(), into,
                       r.at);
      return true;
    }
    return CaptureGetImage(*r.part, into, r.at);
  }
  const auto reply = x11::Fetch<xcb_get_image_reply>(link, xcb_get_image_cookie_t{r.sequence});
  return reply && ConvertImage(reply.get(), *r.part, into, r.at);
}

bool X11Desktop::Impl::CaptureGetImage(const WindowRect& part, Bitmap& into, Point at) {
  const auto reply = x11::Fetch<xcb_get_image_reply>(
      link,
      xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(part.left),
                    static_cast<std::int16_t>(part.top), static_cast<std::uint16_t>(part.Width()),
                    static_cast<std::uint16_t>(part.Height()), ~0u));
  return reply && ConvertImage(reply.get(), part, into, at);
}

bool X11Desktop::Impl::ConvertImage(xcb_get_image_reply_t* reply, const WindowRect& part,
                                    Bitmap& into, Point at) {
  const std::size_t rowBytes = x11::RowBytes(layout, part.Width());
  const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply));
  if (length < rowBytes * static_cast<std::size_t>(part.Height())) return false;
  x11::ConvertRows(xcb_get_image_data(reply), rowBytes, layout, part.Width(), part.Height(), into,
                   at);
  return true;
}

}  // namespace kestrel
