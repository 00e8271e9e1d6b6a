#include "platform/x11/xcb_reply.h"

#include <poll.h>
#include <xcb/xcbext.h>

#include <algorithm>

namespace kestrel::x11 {

bool WaitForReply(Link& link, unsigned int sequence, void** reply) {
  *reply = nullptr;
  xcb_flush(link.c);
  for (;;) {
    xcb_generic_error_t* error = nullptr;
    // Reads what has arrived without blocking; 1 once the answer (a reply or
    // an error) is in, or the connection has failed.
    if (xcb_poll_for_reply(link.c, sequence, reply, &error)) {
      std::free(error);
      return *reply != nullptr;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        link.deadline - std::chrono::steady_clock::now());
    if (link.timedOut || left.count() <= 0) {
      link.timedOut = true;
      xcb_discard_reply(link.c, sequence);
      return false;
    }
    pollfd p{xcb_get_file_descriptor(link.c), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
  }
}

bool RoundTrip(Link& link) {
  // The server answers in order: once the answer to a request sent last is
  // in, libxcb has read every answer before it.
  return Fetch<xcb_get_input_focus_reply>(link, xcb_get_input_focus(link.c)) != nullptr;
}

bool Succeeded(Link& link, xcb_void_cookie_t cookie) {
  // Once a round trip sent after the request is done, any error of the
  // request is in too, and checking it no longer blocks.
  if (!RoundTrip(link)) {
    xcb_discard_reply(link.c, cookie.sequence);
    return false;
  }
  const Error error(xcb_request_check(link.c, cookie));
  return !error;
}

}  // namespace kestrel::x11
