#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace kestrel {

// An in-memory desktop: top-level windows with pixel contents, a stacking
// order, a foreground window, a cursor and mouse buttons. It records every
// input event it is sent, so tests can check where Kestrel clicked.
// Tests, benchmarks and the probe on picture files run Kestrel on it.
class SimDesktop : public Desktop {
 public:
  struct Event {
    enum class Kind { kMove, kButton, kKey };
    Kind kind = Kind::kMove;
    Point at;                     // cursor position when the event arrived
    WindowId window = kNoWindow;  // top-level window under the cursor then
    MouseButton button = MouseButton::kLeft;
    Key key = Key::kControl;
    bool down = false;
    friend bool operator==(const Event&, const Event&) = default;
  };

  explicit SimDesktop(ScreenSize screen = {1920, 1080});

  // Adds a window on top of all others and returns its id. `pixels` is what
  // the window shows, drawn from its outer top-left corner (24 or 32 bits);
  // parts it does not cover show grey.
  WindowId AddWindow(WindowInfo info, Bitmap pixels = {});
  void RemoveWindow(WindowId window);
  void SetPixels(WindowId window, Bitmap pixels);
  void SetRect(WindowId window, const WindowRect& outer);
  void SetTitle(WindowId window, std::string title);
  void SetVisible(WindowId window, bool visible);
  void SetMinimised(WindowId window, bool minimised);
  void SetChildTitles(WindowId window, std::vector<std::string> titles);
  // Makes the window a dialog or pop-up of `owner` (kNoWindow: of none).
  void SetTransientFor(WindowId window, WindowId owner);
  void Raise(WindowId window);          // to the top of the stacking order
  void SetForeground(WindowId window);  // focus only; kNoWindow for none
  void MarkOwn(WindowId window);        // one of Kestrel's own windows

  void SetScreen(ScreenSize screen) { screen_ = screen; }
  void SetCursor(Point screen) { cursor_ = screen; }
  // The user holds (or releases) a physical button.
  void HoldButton(MouseButton button, bool held);
  void SetButtonsSwapped(bool swapped) { swapped_ = swapped; }
  // Makes every synthesised input call fail, as without an input extension.
  void SetInputBroken(bool broken) { inputBroken_ = broken; }
  // Cuts the connection to the window system (or mends it): while it is
  // lost, every call fails as on a dead X server and ConnectionLost() says so.
  void SetConnectionLost(bool lost) { lost_ = lost; }
  // Calls of the seam (other than ConnectionLost) made while it was lost.
  int CallsWhileLost() const { return callsWhileLost_; }

  const std::vector<Event>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Number of Capture calls so far.
  int CaptureCount() const { return captures_; }

  // Desktop
  std::vector<WindowInfo> TopLevelWindows() override;
  std::optional<WindowInfo> Describe(WindowId window) override;
  std::vector<std::string> DescendantTitles(WindowId window) override;
  WindowId WindowAt(Point screen) override;
  WindowId Foreground() override;
  bool BringToFront(WindowId window) override;
  std::vector<WindowId> OwnWindows() override;
  bool Capture(const WindowRect& area, Bitmap& into) override;
  std::optional<Point> CursorPosition() override;
  bool MoveCursor(Point screen) override;
  bool SendButton(MouseButton button, bool down) override;
  bool SendKey(Key key, bool down) override;
  bool IsButtonHeld(MouseButton button) override;
  bool ButtonsSwapped() override;
  ScreenSize Screen() override;
  bool ConnectionLost() override { return lost_; }

 private:
  struct SimWindow {
    WindowInfo info;
    Bitmap pixels;
    std::vector<std::string> childTitles;
    bool own = false;
  };

  SimWindow* Find(WindowId window);
  bool Shows(const SimWindow& w) const { return w.info.visible && !w.info.minimised; }
  void Record(Event event);
  // True (and counted) when the connection is lost: the call must fail.
  bool Lost();

  ScreenSize screen_;
  std::map<WindowId, SimWindow> windows_;
  std::vector<WindowId> stacking_;  // topmost first
  WindowId foreground_ = kNoWindow;
  WindowId nextId_ = 0x400001;
  Point cursor_{0, 0};
  bool userHeld_[3] = {false, false, false};
  bool sentDown_[3] = {false, false, false};
  bool swapped_ = false;
  bool inputBroken_ = false;
  bool lost_ = false;
  int callsWhileLost_ = 0;
  int captures_ = 0;
  std::vector<Event> events_;
};

}  // namespace kestrel
