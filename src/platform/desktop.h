#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/window_id.h"

namespace kestrel {

// A window's rectangle on the screen as the window system reports it: right
// and bottom lie just outside the window, so its width is right - left (0
// when right does not lie right of left; see ClampedLength).
struct WindowRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  constexpr std::int32_t Width() const { return ClampedLength(std::int64_t{right} - left); }
  constexpr std::int32_t Height() const { return ClampedLength(std::int64_t{bottom} - top); }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  friend constexpr bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct ScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend constexpr bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// What kind of window the window system says it is. Docks, desktops, tool
// bars, menus, splash screens, notifications and tooltips are never the game.
enum class WindowType {
  kNormal,
  kDialog,
  kUtility,
  kDock,
  kDesktop,
  kToolbar,
  kMenu,
  kSplash,
  kNotification,
  kTooltip
};

struct WindowInfo {
  WindowId id = kNoWindow;
  std::string title;      // UTF-8; empty when the window has none
  std::string className;  // e.g. "Chromium", "firefox-esr"
  WindowRect outer;       // screen coordinates, frame included, as the user sees it
  bool visible = false;   // mapped and viewable
  bool minimised = false;
  WindowType type = WindowType::kNormal;
  // The window this one belongs to as a dialog or pop-up (ICCCM
  // WM_TRANSIENT_FOR); kNoWindow when it is no transient window.
  WindowId transientFor = kNoWindow;
};

// Pixels a desktop lends instead of copying them: 32 bits each (blue,
// green, red and a byte to ignore), top row first, rows `stride` bytes apart.
struct LentPixels {
  const std::uint8_t* top = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t stride = 0;
};

// Physical mouse buttons, as the hardware numbers them (before any swap).
enum class MouseButton { kLeft, kRight, kMiddle };

// The keys Kestrel ever presses: Ctrl+0 resets a browser's zoom.
enum class Key { kControl, kDigit0 };

// Everything the game logic asks of the window system, in screen pixels.
// Every call answers; a failure is a value (false, nullopt, kNoWindow, an
// empty list), never an exception, and a window that has gone is simply gone.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // Top-level windows, topmost first; empty when they cannot be listed.
  virtual std::vector<WindowInfo> TopLevelWindows() = 0;
  // The window's current facts; nullopt when it is no longer a window.
  virtual std::optional<WindowInfo> Describe(WindowId window) = 0;
  // Titles of all the window's descendants, in enumeration order.
  virtual std::vector<std::string> DescendantTitles(WindowId window) = 0;
  // The top-level window under a screen point; kNoWindow when there is none.
  virtual WindowId WindowAt(Point screen) = 0;
  // The window that has the user's focus; kNoWindow when none or unknown.
  virtual WindowId Foreground() = 0;
  // Asks for the window to come to the front; false when refused or gone.
  virtual bool BringToFront(WindowId window) = 0;
  // Kestrel's own top-level windows, which are never the game.
  virtual std::vector<WindowId> OwnWindows() = 0;

  // The screen's pixels in `area` as they show (windows on top included), as
  // a 32-bit bitmap of the area's size. Parts of the area outside the screen
  // are black, whatever `into` held before: every capture is a fresh
  // picture, also when `into` is reused. False when nothing could be
  // captured.
  virtual bool Capture(const WindowRect& area, Bitmap& into) = 0;
  // Captures `area` as Capture does, but may leave the pixels where the
  // window system put them instead of copying them into `into`: `lent` then
  // looks at them there, valid until the next capture on this desktop;
  // otherwise it looks at `into`. False when nothing could be captured.
  virtual bool CaptureLent(const WindowRect& area, Bitmap& into, LentPixels& lent) {
    if (!Capture(area, into)) return false;
    lent = {into.pixels.data(), into.width, into.height, into.stride};
    return true;
  }

  // Cursor position; nullopt when it cannot be read.
  virtual std::optional<Point> CursorPosition() = 0;
  // Synthesised input. Each returns false when the event could not be sent.
  virtual bool MoveCursor(Point screen) = 0;
  virtual bool SendButton(MouseButton button, bool down) = 0;
  virtual bool SendKey(Key key, bool down) = 0;
  // Whether the physical button is held down right now.
  virtual bool IsButtonHeld(MouseButton button) = 0;
  // Whether the user swapped the primary and secondary buttons.
  virtual bool ButtonsSwapped() = 0;
  // Size of the screen; 0 x 0 when unknown.
  virtual ScreenSize Screen() = 0;

  // Whether the connection to the window system is gone for good (the X
  // server died or closed it): every call above then fails, now and later,
  // so a caller can stop asking and say why nothing is found any more.
  virtual bool ConnectionLost() = 0;
};

}  // namespace kestrel
