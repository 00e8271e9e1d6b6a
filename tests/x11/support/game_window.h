#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "screen/game_screen.h"
#include "tests/x11/support/test_client.h"

namespace kestrel::xtest {

// The practice play screen as a browser window of another client shows it:
// its client area holds the rendered page from its top-left.
struct GamePage {
  static constexpr std::int32_t kWidth = 1000;
  static constexpr std::int32_t kHeight = 860;

  GamePage();
  // A plan for a game window whose client area is asked to go to `at`; it
  // reports the presses it receives.
  WindowPlan Plan(Point at, const std::string& title = "Plumkin Slots - Chromium") const;
  // Where the buttons Kestrel presses lie, relative to the client area
  // (corners included).
  Rect Button(ButtonSlot slot) const;

  practice::TableState table;
  Bitmap picture;
};

// Virtual time in which the rest of the desktop goes on: every wait Kestrel
// makes (the pause before a press, the press itself, the gap between moves)
// gives `during` its turn, as the real desktop would in that time.
class DesktopTurnClock : public Clock {
 public:
  std::uint32_t TickCount() override { return time_.TickCount(); }
  std::time_t CalendarSeconds() override { return time_.CalendarSeconds(); }
  void Sleep(std::uint32_t ms) override {
    time_.Sleep(ms);
    if (during) during();
  }
  void WaitPumping(std::uint32_t ms) override {
    time_.WaitPumping(ms);
    if (during) during();
  }

  std::function<void()> during;

 private:
  VirtualClock time_;
};

// What the process prints on standard error while it lives; a test that
// stops early still lets go of it.
class StderrCapture {
 public:
  StderrCapture() { ::testing::internal::CaptureStderr(); }
  ~StderrCapture() {
    if (!taken_) ::testing::internal::GetCapturedStderr();
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  std::string Take() {
    taken_ = true;
    return ::testing::internal::GetCapturedStderr();
  }

 private:
  bool taken_ = false;
};

// A press the X server delivered to one of the test client's windows.
struct Press {
  xcb_window_t window = XCB_WINDOW_NONE;
  Point root;    // where on the screen
  Point inside;  // where in the window's client area
};

// A click Kestrel said it sends, and the game window it meant.
struct SentClick {
  Point at;
  WindowId window = kNoWindow;
};

// Writes down the clicks the game screen says it sends and the ones it
// holds back because another window lies over the game.
class ClickLog : public ScreenEvents {
 public:
  explicit ClickLog(const GameScreen& screen) : screen_(screen) {}
  void ClickSent(Point screen) override { sent.push_back({screen, screen_.GameWindow()}); }
  void ClickCovered(Point, WindowId) override { ++covered; }

  std::vector<SentClick> sent;
  int covered = 0;

 private:
  const GameScreen& screen_;
};

// The presses that reached the client's windows since the last call; waits
// (up to kEventBound) until at least `expected` have come, since a window
// manager that grabs the button lets a press through a moment later.
// Other events are dropped.
std::vector<Press> TakePresses(TestClient& client, std::size_t expected);

// Kestrel's game screen on a desktop, playing turns as auto-play does on
// the play screen: read the game, bring it to the front, spin and raise the
// bet.
struct GamePlayer {
  explicit GamePlayer(Desktop& desktop)
      : screen(desktop, clock, state, references, {}), log(screen) {
    state.autoPlay = true;
    screen.SetEvents(&log);
  }
  // The buttons a turn presses.
  static std::vector<ButtonSlot> Pressed() { return {ButtonSlot::kSpin, ButtonSlot::kRaiseBet}; }
  // One turn; whether the game was located.
  bool Turn();

  DesktopTurnClock clock;
  PlayState state;
  ReferenceImages references;
  GameScreen screen;
  ClickLog log;
};

// Matches the presses the client's windows received with the clicks Kestrel
// announced since the last check: each must reach the game window Kestrel
// meant, where it said, on one of the `buttons` of the page; a press on any
// other window, or a click that reached none of the client's windows (the
// root, a frame), fails the test.
class ClickAudit {
 public:
  ClickAudit(TestClient& client, const GamePage& page, std::vector<ButtonSlot> buttons,
             const ClickLog& log)
      : client_(client), page_(page), buttons_(std::move(buttons)), log_(log) {}
  void Check(const std::function<bool(xcb_window_t)>& isGame);
  // The clicks checked so far.
  std::size_t Checked() const { return checked_; }

 private:
  TestClient& client_;
  const GamePage& page_;
  std::vector<ButtonSlot> buttons_;
  const ClickLog& log_;
  std::size_t checked_ = 0;
};

}  // namespace kestrel::xtest
