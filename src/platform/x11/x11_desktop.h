#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace kestrel {

struct X11Options {
  // The X display to open, e.g. ":0"; empty means $DISPLAY.
  std::string display;
  // Capture through a MIT-SHM segment when the server offers it; false
  // always uses plain GetImage requests.
  bool useSharedMemory = true;
};

// The desktop of an X server (or XWayland), reached through XCB.
//
// Windows are the client windows a window manager manages (topmost first from
// _NET_CLIENT_LIST_STACKING), or without one the root's mapped children; each
// is named by its client window's id. Capture reads the root window, through
// shared memory where possible. Input is synthesised with XTEST.
//
// Every call answers as the seam promises: an X error is a value, a window
// that vanished between two requests is simply gone, and after the
// connection to the server is lost every call fails at once and the loss is
// reported once. Single-threaded: call it from one thread.
class X11Desktop final : public Desktop {
 public:
  // Opens the display. Null, with the reason in `*error` (when given), when
  // it cannot be opened, its screen cannot be used, or the server does not
  // answer Kestrel's first questions (extensions, atoms, key map) within
  // 3 seconds.
  static std::unique_ptr<X11Desktop> Connect(const X11Options& options, std::string* error);

  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // Desktop
  std::vector<WindowInfo> TopLevelWindows() override;
  std::optional<WindowInfo> Describe(WindowId window) override;
  std::vector<std::string> DescendantTitles(WindowId window) override;
  WindowId WindowAt(Point screen) override;
  WindowId Foreground() override;
  bool BringToFront(WindowId window) override;
  std::vector<WindowId> OwnWindows() override;
  bool Capture(const WindowRect& area, Bitmap& into) override;
  // Lends the shared memory segment when the server filled it with the
  // whole area in the usual 32-bit layout.
  bool CaptureLent(const WindowRect& area, Bitmap& into, LentPixels& lent) override;
  std::optional<Point> CursorPosition() override;
  bool MoveCursor(Point screen) override;
  bool SendButton(MouseButton button, bool down) override;
  bool SendKey(Key key, bool down) override;
  bool IsButtonHeld(MouseButton button) override;
  bool ButtonsSwapped() override;
  ScreenSize Screen() override;
  // Also notices a loss that no call has met yet.
  bool ConnectionLost() override;

  // Kestrel's own top-level windows are registered here by whoever creates
  // them; windows whose _NET_WM_PID is this process count as own too.
  void AddOwnWindow(WindowId window);
  void RemoveOwnWindow(WindowId window);

  // Whether the server offered MIT-SHM (and it works from here), and XTEST.
  bool HasSharedMemory() const;
  bool HasInput() const;
  // Whether an EWMH window manager runs now (_NET_SUPPORTING_WM_CHECK).
  bool HasWindowManager();
  // The display's name as it was opened, e.g. ":0".
  const std::string& DisplayName() const;
  // The last failure worth telling the user ("X connection lost", "...has
  // no XTEST..."); empty when there was none.
  const std::string& LastError() const;
  // Called once for each kind of failure worth telling the user, at the
  // moment it is first met. A window that has gone is not such a failure.
  void SetErrorReporter(std::function<void(std::string_view)> report);

 private:
  struct Impl;
  explicit X11Desktop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The desktop of $DISPLAY; null with the reason in `*error` when it cannot
// be opened.
std::unique_ptr<X11Desktop> ConnectX11Desktop(std::string* error);

// The message LastError() holds once the connection is gone.
inline constexpr std::string_view kXConnectionLost = "X connection lost";

}  // namespace kestrel
