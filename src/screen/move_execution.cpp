// Playing moves on the game with synthesised mouse input.
#include <cstdlib>

#include "screen/game_screen.h"

namespace kestrel {
namespace {

constexpr std::uint32_t kPlaySpeedStepMs = 301;
constexpr std::int32_t kHintBoxHalfSide = 3;
constexpr std::uint32_t kHintPauseMs = 250;
constexpr std::uint32_t kButtonPauseMs = 100;
constexpr std::uint32_t kPressMinMs = 8;  // a press lasts 8..15 ms
constexpr std::uint32_t kPressSpreadMs = 8;
constexpr std::uint32_t kDoubleClickGapMs = 10;

MouseButton Physical(std::int32_t button, bool swapped) {
  if (button == 2) return MouseButton::kMiddle;
  if (swapped) button = 1 - button;
  return button == 0 ? MouseButton::kLeft : MouseButton::kRight;
}

// A random offset in [0, span - 1]; 0 for an empty span.
std::int32_t RandomOffset(std::int32_t span) {
  return span > 0 ? std::rand() % span : 0;
}

// Whether a press now lands where it was meant to: the window is still where
// the target was worked out from, nothing lies over it there, and the cursor
// is still on the target. Tells `events` of a window that came over it.
bool StillOnTarget(Desktop& desktop, WindowId window, const WindowRect& outer, Point target,
                   ScreenEvents* events) {
  const std::optional<WindowInfo> info = desktop.Describe(window);
  if (!info || info->outer != outer) return false;
  if (const WindowId over = desktop.WindowAt(target); over != window) {
    if (events) events->ClickCovered(target, over);
    return false;
  }
  return desktop.CursorPosition() == target;
}

}  // namespace

std::int32_t MoveMouseTo(Desktop& desktop, std::int32_t x, std::int32_t y) {
  return desktop.MoveCursor({x, y}) ? 1 : 0;
}

bool ClickInRect(Desktop& desktop, Clock& clock, WindowId window, const Rect& rect,
                 std::int32_t button, bool restore, bool doubleClick, std::uint32_t pauseAfterMs,
                 std::uint32_t pauseBeforeMs, ScreenEvents* events) {
  const MouseButton physical = Physical(button, desktop.ButtonsSwapped());
  const std::int32_t x = rect.left + RandomOffset(rect.right - rect.left);
  const std::int32_t y = rect.top + RandomOffset(rect.bottom - rect.top);

  const std::optional<WindowInfo> info = desktop.Describe(window);
  if (!info) return false;
  const std::optional<Point> home = desktop.CursorPosition();
  const Point target{info->outer.left + x, info->outer.top + y};
  // A spot off the screen cannot be clicked: the cursor would stop at the
  // screen's edge and the click land on whatever shows there.
  const ScreenSize screen = desktop.Screen();
  if (!WindowRect{0, 0, screen.width, screen.height}.Contains(target)) return false;
  // Never click into another window lying over the game at that spot.
  if (const WindowId over = desktop.WindowAt(target); over != window) {
    if (events) events->ClickCovered(target, over);
    return false;
  }

  MoveMouseTo(desktop, target.x, target.y);
  clock.Sleep(pauseBeforeMs);
  // Other programs go on during the pause: the game may have moved or gone,
  // a window may have come over it, the user may have taken the mouse.
  if (!StillOnTarget(desktop, window, info->outer, target, events)) {
    // A cursor the user took stays where the user put it.
    if (restore && home && desktop.CursorPosition() == target)
      MoveMouseTo(desktop, home->x, home->y);
    return false;
  }
  if (events) events->ClickSent(target);
  for (int click = 0; click < (doubleClick ? 2 : 1); ++click) {
    if (click > 0) {
      clock.Sleep(kDoubleClickGapMs);
      if (!StillOnTarget(desktop, window, info->outer, target, events)) break;
    }
    desktop.SendButton(physical, true);
    clock.Sleep(kPressMinMs + static_cast<std::uint32_t>(std::rand()) % kPressSpreadMs);
    desktop.SendButton(physical, false);
  }
  if (restore && home) {
    clock.Sleep(pauseAfterMs);
    MoveMouseTo(desktop, home->x, home->y);
  }
  return true;
}

bool GameScreen::PointInsideWindow(Point p) {
  const std::optional<WindowInfo> info = desktop_.Describe(gameWindow_);
  return info && p.x >= 0 && p.y >= 0 && p.x <= info->outer.Width() && p.y <= info->outer.Height();
}

bool GameScreen::SizedAsLocated() {
  const std::optional<WindowInfo> info = desktop_.Describe(gameWindow_);
  return info && info->outer.Width() == gameWindowInfo_.outer.Width() &&
         info->outer.Height() == gameWindowInfo_.outer.Height();
}

bool GameScreen::PlayMoves(const MoveList& moves) {
  if (!IsReady() || IsPrimaryButtonDown()) return true;
  const std::optional<Point> home = desktop_.CursorPosition();

  for (std::size_t j = 0; j < moves.size(); ++j) {
    const std::int32_t move = moves[j];
    if (!state_.autoPlay) return true;
    // The play-again button is pressed during auto-play only when the user
    // asked to always play again, and always during a Play Hint.
    if (move == MoveOf(ButtonSlot::kPlayAgain) && !options_.alwaysPlayAgain && !state_.playHint)
      return true;
    if (!IsGameForeground()) return true;
    // The player's mouse has priority.
    if (IsPrimaryButtonDown()) return true;
    // The buttons were laid out in the window as it was when the game was
    // located. Resized, or with its frame gone or back, the window may show
    // them elsewhere now: the moves wait for the next location.
    if (!SizedAsLocated()) return true;

    if (move == kActOnHintPoints) {
      for (const std::atomic<Point>* hint : {&state_.firstHint, &state_.secondHint}) {
        const Point p = hint->load(std::memory_order_acquire);
        if (p == kNoPoint || p == Point{0, 0}) continue;
        const Rect box{p.x - kHintBoxHalfSide, p.y - kHintBoxHalfSide, p.x + kHintBoxHalfSide,
                       p.y + kHintBoxHalfSide};
        if (!PointInsideWindow({box.left, box.top}) ||
            !PointInsideWindow({box.right, box.bottom})) {
          continue;
        }
        ClickInRect(desktop_, clock_, gameWindow_, box, kPrimaryButton, false, false, kHintPauseMs,
                    kHintPauseMs, events_);
        if (home) desktop_.MoveCursor(*home);
      }
    } else if (move >= 0 && move < static_cast<std::int32_t>(kButtonCount)) {
      const Rect& r = buttons_[static_cast<std::size_t>(move)];
      if (PointInsideWindow({r.left, r.top}) && PointInsideWindow({r.right, r.bottom})) {
        ClickInRect(desktop_, clock_, gameWindow_, r, kPrimaryButton, true, false, kButtonPauseMs,
                    kButtonPauseMs, events_);
      }
    }
    if (j + 1 < moves.size()) {
      clock_.WaitPumping(static_cast<std::uint32_t>(options_.playSpeed) * kPlaySpeedStepMs);
    }
  }
  return true;
}

}  // namespace kestrel
