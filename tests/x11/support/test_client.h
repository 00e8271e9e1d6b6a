#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/desktop.h"

namespace kestrel::xtest {

// How long a window gets to be mapped, managed, iconified or raised, and an
// event to arrive.
inline constexpr std::chrono::milliseconds kWindowBound{5000};
inline constexpr std::chrono::milliseconds kEventBound{3000};

struct EventDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventDeleter>;

struct WindowPlan {
  std::string title{};        // _NET_WM_NAME (UTF-8) and WM_NAME; empty sets neither
  std::string latin1Title{};  // only WM_NAME, as STRING bytes (Latin-1)
  std::string instance = "kestrel-test";
  std::string className = "KestrelTest";
  WindowRect rect{100, 100, 700, 600};         // where the client area is asked to go
  std::uint32_t colour = 0x808080;             // 0x00BBGGRR, the background
  const Bitmap* picture = nullptr;             // shown instead of the colour, from the top-left
  std::string type{};                          // e.g. "_NET_WM_WINDOW_TYPE_DOCK"
  xcb_window_t parent = XCB_WINDOW_NONE;       // a child of this window instead of a top-level one
  std::optional<xcb_window_t> transientFor{};  // WM_TRANSIENT_FOR, when set (None and the root too)
  bool map = true;
  std::uint32_t eventMask = 0;
};

// An X client of its own, as another application would be: makes windows
// with plain XCB, changes them, and watches the events they receive.
class TestClient {
 public:
  explicit TestClient(const std::string& display);
  // Destroys the windows it made and waits until a window manager has let
  // go of them, so the next test starts on a clean desktop.
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool Ok() const;
  xcb_connection_t* Conn() const { return conn_; }
  xcb_window_t Root() const { return root_; }
  xcb_atom_t Atom(const std::string& name);

  // Creates a window and, when mapped, waits until it shows (and, under a
  // window manager, until it is managed and framed). 0 on failure.
  xcb_window_t Create(const WindowPlan& plan);
  void Destroy(xcb_window_t window);
  void Unmap(xcb_window_t window);
  void SetTitle(xcb_window_t window, const std::string& title);
  // Iconifies the window the ICCCM way (WM_CHANGE_STATE to the root) and
  // waits for WM_STATE to say IconicState.
  bool Iconify(xcb_window_t window);
  // Moves the window so that its client area's top-left is asked to go to
  // `to` (root coordinates), and waits until it has moved. False when it
  // did not move in time.
  bool Move(xcb_window_t window, Point to);
  // Restacks the window on top (a ConfigureRequest under a window manager)
  // and waits until it is the topmost of the root's viewable children.
  bool Raise(xcb_window_t window);
  // Waits until `window` is viewable (or not).
  bool WaitViewable(xcb_window_t window, bool viewable);
  // Round trip: every request sent so far has been processed.
  void Sync();
  // Round trip through the window manager (EWMH _NET_REQUEST_FRAME_EXTENTS):
  // it has handled every request and event that came before. True at once
  // with no window manager; false when it did not answer in time.
  bool SyncWindowManager();

  // Facts read independently of the desktop under test.
  WindowRect ClientRect(xcb_window_t window);  // inside area, root coordinates
  WindowRect FrameRect(xcb_window_t window);   // the root's child holding it, border included
  bool WindowManagerRunning();
  xcb_window_t ActiveWindow();

  // Waits for an event of `type` (response type without the sent bit) on
  // `window`; other events are dropped. Null when none came in time.
  Event WaitEvent(xcb_window_t window, std::uint8_t type,
                  std::chrono::milliseconds bound = kEventBound);
  void DropEvents();

  // XTEST input from this client, as the user's own hands would be.
  bool FakeButton(std::uint8_t physical, bool down);
  bool FakeKey(std::uint32_t keysym, bool down);
  xcb_keycode_t Keycode(std::uint32_t keysym);

  std::vector<std::uint8_t> PointerMapping();
  bool SetPointerMapping(const std::vector<std::uint8_t>& mapping);

 private:
  bool WaitManaged(xcb_window_t window);
  bool WaitUnlisted(xcb_window_t window);
  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  struct KeySymbols;
  std::unique_ptr<KeySymbols> keys_;
  std::vector<xcb_window_t> made_;
  xcb_window_t probe_ = XCB_WINDOW_NONE;  // asks the window manager for frame extents
};

// The 0x00RRGGBB pixel value of a 24-bit true-colour screen for a
// 0x00BBGGRR colour.
std::uint32_t PixelValue(std::uint32_t colour);

}  // namespace kestrel::xtest
