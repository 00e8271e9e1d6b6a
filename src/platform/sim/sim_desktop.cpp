/*
 * Plays the window system in memory: windows live in a table by id, and a separate stacking list,
 * topmost first, gives their order. The setters change that scene directly, while the desktop
 * calls first ask Lost and answer with their failure value once the connection is gone. Capture
 * paints the scene from the bottom window up, and WindowAt walks the same list from the top down.
 * Synthesised input changes the cursor or button state where it applies and is then logged through
 * Record with the cursor's place and the window under it.
 */
#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kestrel {
namespace {

constexpr std::uint8_t kDesktopBlue = 0x60, kDesktopGreen = 0x48, kDesktopRed = 0x30;
// Shows wherever a window's rectangle is not covered by its own pixels.
constexpr std::uint8_t kUncoveredGrey = 0xC0;

// `value` - `origin`, worked out in 64 bits and kept within the 32-bit range
// less one at each end, so that one more step either way cannot overflow.
std::int32_t Offset(std::int32_t value, std::int32_t origin) {
  // One less than the 32-bit maximum, because Capture subtracts 1 from two of the results to turn
  // an outside edge into an inclusive one.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() - 1;
  return static_cast<std::int32_t>(std::clamp(std::int64_t{value} - origin, -kLimit, kLimit));
}

int ButtonIndex(MouseButton b) {
  return static_cast<int>(b);
}

// Copies the part of `source` (placed with its top-left at screen `origin`)
// that falls inside `area` into `into`, whose pixel (0, 0) is area's top-left.
void Blit(const Bitmap& source, Point origin, const WindowRect& clip, const WindowRect& area,
          Bitmap& into) {
  // The copied span is the overlap of clip, area and picture, all in screen coordinates with right
  // and bottom outside. Each side then subtracts its own origin, so the source and target offsets
  // cannot be negative.
  const std::int32_t left = std::max({clip.left, area.left, origin.x});
  const std::int32_t top = std::max({clip.top, area.top, origin.y});
  const std::int32_t right = std::min({clip.right, area.right, origin.x + source.width});
  const std::int32_t bottom = std::min({clip.bottom, area.bottom, origin.y + source.height});
  // Without this return, a negative width would turn into a huge size in the memcpy below.
  if (left >= right || top >= bottom) return;
  const std::size_t sourceBytes = source.BytesPerPixel();
  for (std::int32_t y = top; y < bottom; ++y) {
    const std::uint8_t* from =
        source.Row(y - origin.y) + static_cast<std::size_t>(left - origin.x) * sourceBytes;
    std::uint8_t* to = into.Row(y - area.top) + static_cast<std::size_t>(left - area.left) * 4;
    // Only the target is known to be 32 bits; a 24-bit source has to be widened pixel by pixel.
    if (sourceBytes == 4) {
      std::memcpy(to, from, static_cast<std::size_t>(right - left) * 4);
    } else {
      for (std::int32_t x = left; x < right; ++x, from += 3, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 0;
      }
    }
  }
}

void Fill(Bitmap& into, const WindowRect& area, const WindowRect& part, std::uint8_t b,
          std::uint8_t g, std::uint8_t r) {
  const std::int32_t left = std::max(area.left, part.left);
  const std::int32_t top = std::max(area.top, part.top);
  const std::int32_t right = std::min(area.right, part.right);
  const std::int32_t bottom = std::min(area.bottom, part.bottom);
  for (std::int32_t y = top; y < bottom; ++y) {
    std::uint8_t* to = into.Row(y - area.top) + static_cast<std::size_t>(left - area.left) * 4;
    for (std::int32_t x = left; x < right; ++x, to += 4) {
      to[0] = b;
      to[1] = g;
      to[2] = r;
      to[3] = 0;
    }
  }
}

}  // namespace

SimDesktop::SimDesktop(ScreenSize screen) : screen_(screen) {}

// A new window goes on top of the stack but does not take the foreground. Whatever id the caller
// put in info is overwritten.
WindowId SimDesktop::AddWindow(WindowInfo info, Bitmap pixels) {
  const WindowId id = nextId_++;
  info.id = id;
  windows_[id] = SimWindow{std::move(info), std::move(pixels), {}, false};
  stacking_.insert(stacking_.begin(), id);
  return id;
}

// The table and the stacking list must lose the id together: the walks over stacking_ use at(),
// which throws for an id the table lacks.
void SimDesktop::RemoveWindow(WindowId window) {
  windows_.erase(window);
  std::erase(stacking_, window);
  if (foreground_ == window) foreground_ = kNoWindow;
}

// Returns nullptr for an unknown id, which makes the setters below do nothing for a window that
// has been removed.
SimDesktop::SimWindow* SimDesktop::Find(WindowId window) {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

void SimDesktop::SetPixels(WindowId window, Bitmap pixels) {
  if (SimWindow* w = Find(window)) w->pixels = std::move(pixels);
}
void SimDesktop::SetRect(WindowId window, const WindowRect& outer) {
  if (SimWindow* w = Find(window)) w->info.outer = outer;
}
void SimDesktop::SetTitle(WindowId window, std::string title) {
  if (SimWindow* w = Find(window)) w->info.title = std::move(title);
}
void SimDesktop::SetVisible(WindowId window, bool visible) {
  if (SimWindow* w = Find(window)) w->info.visible = visible;
}
void SimDesktop::SetMinimised(WindowId window, bool minimised) {
  if (SimWindow* w = Find(window)) w->info.minimised = minimised;
}
void SimDesktop::SetChildTitles(WindowId window, std::vector<std::string> titles) {
  if (SimWindow* w = Find(window)) w->childTitles = std::move(titles);
}
void SimDesktop::SetTransientFor(WindowId window, WindowId owner) {
  if (SimWindow* w = Find(window)) w->info.transientFor = owner;
}
void SimDesktop::MarkOwn(WindowId window) {
  if (SimWindow* w = Find(window)) w->own = true;
}

void SimDesktop::Raise(WindowId window) {
  // An unknown id must not enter the stacking list, since it would have no entry in the table.
  if (!Find(window)) return;
  std::erase(stacking_, window);
  stacking_.insert(stacking_.begin(), window);
}

void SimDesktop::SetForeground(WindowId window) {
  // An unknown id clears the foreground instead of leaving the former one. The stacking order
  // stays as it is.
  foreground_ = (window == kNoWindow || Find(window)) ? window : kNoWindow;
}

void SimDesktop::HoldButton(MouseButton button, bool held) {
  // Kept apart from the buttons pressed through SendButton, so a synthesised release does not let
  // go of a button the user holds.
  userHeld_[ButtonIndex(button)] = held;
}

std::vector<WindowInfo> SimDesktop::TopLevelWindows() {
  if (Lost()) return {};
  std::vector<WindowInfo> list;
  list.reserve(stacking_.size());
  // Hidden and minimised windows are listed too; their flags in the info tell them apart.
  for (WindowId id : stacking_) list.push_back(windows_.at(id).info);
  return list;
}

std::optional<WindowInfo> SimDesktop::Describe(WindowId window) {
  if (Lost()) return std::nullopt;
  if (const SimWindow* w = Find(window)) return w->info;
  return std::nullopt;
}

std::vector<std::string> SimDesktop::DescendantTitles(WindowId window) {
  if (Lost()) return {};
  if (const SimWindow* w = Find(window)) return w->childTitles;
  return {};
}

WindowId SimDesktop::WindowAt(Point screen) {
  if (Lost()) return kNoWindow;
  // The first hit in stacking order is the topmost window at that point.
  for (WindowId id : stacking_) {
    const SimWindow& w = windows_.at(id);
    if (Shows(w) && w.info.outer.Contains(screen)) return id;
  }
  return kNoWindow;
}

WindowId SimDesktop::Foreground() {
  if (Lost()) return kNoWindow;
  return foreground_;
}

bool SimDesktop::BringToFront(WindowId window) {
  if (Lost()) return false;
  SimWindow* w = Find(window);
  // A hidden window is refused, but a minimised one is restored by the next line before it is
  // raised.
  if (!w || !w->info.visible) return false;
  w->info.minimised = false;
  Raise(window);
  foreground_ = window;
  return true;
}

std::vector<WindowId> SimDesktop::OwnWindows() {
  if (Lost()) return {};
  std::vector<WindowId> own;
  for (const auto& [id, w] : windows_) {
    if (w.own) own.push_back(id);
  }
  return own;
}

bool SimDesktop::Capture(const WindowRect& area, Bitmap& into) {
  if (Lost()) return false;
  if (area.Width() <= 0 || area.Height() <= 0) return false;
  // Counts attempts with a non-empty area, including those that fail below because the bitmap
  // cannot be made.
  ++captures_;
  // A bitmap that already fits is reused with its old pixels, so the steps below must overwrite or
  // clear the whole of it.
  if (into.width != area.Width() || into.height != area.Height() || into.bitsPerPixel != 32) {
    into = Bitmap::Make(area.Width(), area.Height(), 32);
  }
  // An area too large for one picture is no area to capture.
  if (into.Empty()) return false;
  const WindowRect screen{0, 0, screen_.width, screen_.height};
  // Off the screen there is nothing to show: black, as on a real server.
  const Rect onScreen{Offset(std::max(screen.left, area.left), area.left),
                      Offset(std::max(screen.top, area.top), area.top),
                      Offset(std::min(screen.right, area.right), area.left) - 1,
                      Offset(std::min(screen.bottom, area.bottom), area.top) - 1};
  into.ClearOutside(onScreen);
  Fill(into, area, screen, kDesktopBlue, kDesktopGreen, kDesktopRed);
  // Starts with the bottom window, so that higher ones paint over lower ones.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const SimWindow& w = windows_.at(*it);
    if (!Shows(w)) continue;
    // Clipping to the screen keeps a window that hangs over the edge from painting into the part
    // that must stay black.
    WindowRect visible = w.info.outer;
    visible.left = std::max(visible.left, screen.left);
    visible.top = std::max(visible.top, screen.top);
    visible.right = std::min(visible.right, screen.right);
    visible.bottom = std::min(visible.bottom, screen.bottom);
    Fill(into, area, visible, kUncoveredGrey, kUncoveredGrey, kUncoveredGrey);
    // The picture is placed by the unclipped outer corner; using the clipped one would shift the
    // image of a window that starts left of or above the screen.
    if (!w.pixels.Empty())
      Blit(w.pixels, {w.info.outer.left, w.info.outer.top}, visible, area, into);
  }
  return true;
}

void SimDesktop::Record(Event event) {
  event.at = cursor_;
  // Looked up after the cursor has moved, so a move event names the window it arrived at. Key
  // events also carry the window under the cursor, not the foreground one.
  event.window = WindowAt(cursor_);
  events_.push_back(event);
}

bool SimDesktop::MoveCursor(Point screen) {
  // Lost is asked first so that the call is counted even when input is broken as well.
  if (Lost() || inputBroken_) return false;
  // A move beyond the edge stops at the last pixel: x = 900 on a screen 800 wide becomes 799. The
  // inner max keeps the clamp bounds in order for a screen of size 0.
  cursor_.x = std::clamp(screen.x, 0, std::max(0, screen_.width - 1));
  cursor_.y = std::clamp(screen.y, 0, std::max(0, screen_.height - 1));
  Event e;
  e.kind = Event::Kind::kMove;
  Record(e);
  return true;
}

bool SimDesktop::SendButton(MouseButton button, bool down) {
  if (Lost() || inputBroken_) return false;
  sentDown_[ButtonIndex(button)] = down;
  Event e;
  e.kind = Event::Kind::kButton;
  e.button = button;
  e.down = down;
  Record(e);
  return true;
}

bool SimDesktop::SendKey(Key key, bool down) {
  if (Lost() || inputBroken_) return false;
  Event e;
  e.kind = Event::Kind::kKey;
  e.key = key;
  e.down = down;
  Record(e);
  return true;
}

bool SimDesktop::IsButtonHeld(MouseButton button) {
  if (Lost()) return false;
  // Held means down by either route: pressed by the user or by a SendButton press not yet
  // released.
  return userHeld_[ButtonIndex(button)] || sentDown_[ButtonIndex(button)];
}

std::optional<Point> SimDesktop::CursorPosition() {
  if (Lost()) return std::nullopt;
  return cursor_;
}

bool SimDesktop::ButtonsSwapped() {
  return !Lost() && swapped_;
}

ScreenSize SimDesktop::Screen() {
  if (Lost()) return {};
  return screen_;
}

bool SimDesktop::Lost() {
  // Asking has a side effect, so a desktop call should ask once, or it would be counted twice.
  if (lost_) ++callsWhileLost_;
  return lost_;
}

}  // namespace kestrel
