// XCB helpers private to the X11 desktop: replies owned by RAII, errors as
// values, property reads.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestrel::x11 {

inline constexpr xcb_window_t kNoXWindow = XCB_WINDOW_NONE;

struct FreeDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;
using Error = Reply<xcb_generic_error_t>;

// A connection and the moment by which the server must have answered: a
// server that is frozen (or held by another client's server grab) costs a
// call that long at most, never a hang.
struct Link {
  xcb_connection_t* c = nullptr;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  bool timedOut = false;  // a wait ran into the deadline; later waits of the call give up at once
};

// Waits until the link's deadline for the answer to request `sequence`.
// True with the reply in `*reply`; false when the request failed (the X error
// is dropped: for a query about a window it only says the window has gone),
// the connection is gone, or the deadline passed (the answer is then
// discarded when it comes).
bool WaitForReply(Link& link, unsigned int sequence, void** reply);

// Waits for the reply to a request; null when WaitForReply says false.
template <auto ReplyFn, typename Cookie>
auto Fetch(Link& link, Cookie cookie) {
  using T = std::remove_pointer_t<decltype(ReplyFn(link.c, cookie, nullptr))>;
  void* reply = nullptr;
  if (!WaitForReply(link, cookie.sequence, &reply)) return Reply<T>();
  return Reply<T>(static_cast<T*>(reply));
}

// Waits until the server has answered every request sent so far on the
// link: a round trip. The answers to those requests are then in, so library
// calls that block until an answer arrives (xcb_get_extension_data, the
// xcb-ewmh atom replies) return at once. False when the deadline passed or
// the connection failed; those calls must then not be made.
bool RoundTrip(Link& link);

// Whether a _checked request without a reply succeeded, known within the
// link's deadline; false when it failed or no answer came in time.
bool Succeeded(Link& link, xcb_void_cookie_t cookie);

// Longest property value read, in 32-bit units (titles longer than 16 KiB
// are cut; lists of windows longer than 4096 too).
inline constexpr std::uint32_t kMaxPropertyLongs = 4096;

inline xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t window,
                                             xcb_atom_t property, xcb_atom_t type = XCB_ATOM_ANY,
                                             std::uint32_t longs = kMaxPropertyLongs) {
  return xcb_get_property(c, 0, window, property, type, 0, longs);
}

using PropertyReply = Reply<xcb_get_property_reply_t>;

inline PropertyReply FetchProperty(Link& link, xcb_get_property_cookie_t cookie) {
  return Fetch<xcb_get_property_reply>(link, cookie);
}

// The value's bytes; empty when the property is missing.
inline std::string_view PropertyBytes(const PropertyReply& p) {
  if (!p || p->type == XCB_ATOM_NONE || p->format != 8) return {};
  return {static_cast<const char*>(xcb_get_property_value(p.get())),
          static_cast<std::size_t>(xcb_get_property_value_length(p.get()))};
}

// The value as 32-bit items (windows, atoms, cardinals); empty when the
// property is missing or of another format.
inline std::span<const std::uint32_t> PropertyLongs(const PropertyReply& p) {
  if (!p || p->type == XCB_ATOM_NONE || p->format != 32) return {};
  return {static_cast<const std::uint32_t*>(xcb_get_property_value(p.get())),
          static_cast<std::size_t>(xcb_get_property_value_length(p.get())) / 4};
}

inline bool PropertyPresent(const PropertyReply& p) {
  return p && p->type != XCB_ATOM_NONE;
}

// A text property without the terminating NULs some clients count into it.
inline std::string TrimmedText(std::string_view bytes) {
  while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
  return std::string(bytes);
}

// Whether a list of atoms holds `atom`.
inline bool HasAtom(const PropertyReply& list, xcb_atom_t atom) {
  for (const std::uint32_t a : PropertyLongs(list)) {
    if (a == atom) return true;
  }
  return false;
}

}  // namespace kestrel::x11
