/*
 * Checks how planned moves become mouse input, and above all when no input may be sent. The
 * MovesTest cases go through GameScreen::PlayMoves with a located game and auto-play on, then
 * change one condition at a time and read the simulated desktop's event list. The ClickInRect
 * cases call the click routine directly, with a clock that can alter the desktop in the middle of
 * a click. Locating has to come before playing, since button rectangles and the window size a
 * click relies on come from the last location.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/screen/game_fixture.h"

namespace kestrel {
namespace {

using testing_game::GameFixture;
using Event = SimDesktop::Event;

class MovesTest : public GameFixture {
 protected:
  // Leaves each test with a located game, auto-play on and the cursor at a known place. Events are
  // cleared last, so that what a test reads comes from its own moves and not from the search. If
  // locating fails, the fatal assertion keeps the test body from running.
  void SetUp() override {
    Put(157, kOrigin);
    ASSERT_TRUE(LocateWithinSixCalls());
    state_.autoPlay = true;
    desktop_.SetCursor({7, 9});
    desktop_.ClearEvents();
  }
  // Picks out either the presses or the releases, so a complete single click shows up once in each
  // list.
  std::vector<Event> Clicks(bool down) const {
    std::vector<Event> clicks;
    for (const Event& e : desktop_.Events())
      if (e.kind == Event::Kind::kButton && e.down == down) clicks.push_back(e);
    return clicks;
  }
  // Holds only while the browser stands at kBrowserRect: the screen point (620, 470) becomes (520,
  // 420).
  Point WindowRelative(Point screen) const {
    return {screen.x - kBrowserRect.left, screen.y - kBrowserRect.top};
  }
};

TEST_F(MovesTest, AButtonIsClickedInsideItsRectangleAndTheCursorReturns) {
  const Rect button = Screen().Button(ButtonSlot::kSpin);
  // The point and the timing vary from click to click, so many rounds are needed to test the
  // bounds.
  for (int round = 0; round < 50; ++round) {
    desktop_.ClearEvents();
    const std::uint64_t slept = clock_.Slept();
    EXPECT_TRUE(Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)}));
    const auto downs = Clicks(true), ups = Clicks(false);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    const Point at = WindowRelative(downs[0].at);
    EXPECT_GE(at.x, button.left);
    EXPECT_LT(at.x, button.right);
    EXPECT_GE(at.y, button.top);
    EXPECT_LT(at.y, button.bottom);
    EXPECT_EQ(downs[0].window, browser_);
    EXPECT_EQ(downs[0].button, MouseButton::kLeft);
    // A move as the last event shows that the cursor returns after the button is released, not
    // while it is down.
    EXPECT_EQ(desktop_.Events().back().kind, Event::Kind::kMove);
    EXPECT_EQ(desktop_.CursorPosition(), (Point{7, 9})) << "the cursor goes back";
    // Two waits of 100 ms and a varying one of 8 to 15 ms add up to between 208 and 223 ms per
    // click. The clock keeps running across rounds, hence the difference.
    EXPECT_GE(clock_.Slept() - slept, 100u + 8u + 100u);
    EXPECT_LE(clock_.Slept() - slept, 100u + 15u + 100u);
  }
}

TEST_F(MovesTest, HintPointsAreClickedInASmallBox) {
  state_.firstHint = Point{200, 300};
  state_.secondHint = kNoPoint;
  for (int round = 0; round < 30; ++round) {
    desktop_.ClearEvents();
    Screen().PlayMoves({kActOnHintPoints});
    const auto downs = Clicks(true);
    ASSERT_EQ(downs.size(), 1u);
    const Point at = WindowRelative(downs[0].at);
    // The box reaches three pixels below the hint and two above it on both axes, so 200 gives 197
    // to 202.
    EXPECT_GE(at.x, 197);
    EXPECT_LE(at.x, 202);
    EXPECT_GE(at.y, 297);
    EXPECT_LE(at.y, 302);
    EXPECT_EQ(desktop_.CursorPosition(), (Point{7, 9}));
  }
  // Besides kNoPoint, (0, 0) also stands for no hint, and skipping it must not stop the second
  // point from being clicked.
  state_.firstHint = Point{0, 0};
  state_.secondHint = Point{400, 100};
  desktop_.ClearEvents();
  Screen().PlayMoves({kActOnHintPoints});
  ASSERT_EQ(Clicks(true).size(), 1u) << "(0, 0) is skipped, the second point clicked";
  EXPECT_NEAR(WindowRelative(Clicks(true)[0].at).x, 400, 3);
}

TEST_F(MovesTest, TargetsOutsideTheWindowAreSkipped) {
  // The point itself is inside the window, but 2 - 3 = -1 is not; the target is dropped whole
  // rather than clipped to the part that could be clicked.
  state_.firstHint = Point{2, 300};  // its box reaches left of the window
  Screen().PlayMoves({kActOnHintPoints});
  EXPECT_TRUE(Clicks(true).empty());
  // The rank button lies left of and above a game placed at the window's edge.
  desktop_.SetRect(browser_, {100, 50, 1380, 950});
  ClearPage();
  Put(157, {10, 10});
  // A new screen object forgets the old origin, so the button table is built from the game's new
  // place at (10, 10).
  screen_.reset();
  ASSERT_TRUE(LocateWithinSixCalls());
  desktop_.ClearEvents();
  Screen().PlayMoves({MoveOf(ButtonSlot::kRankOk)});
  EXPECT_TRUE(Clicks(true).empty());
}

TEST_F(MovesTest, PlayAgainNeedsPermissionDuringAutoPlay) {
  options_.alwaysPlayAgain = false;
  Screen().PlayMoves({MoveOf(ButtonSlot::kPlayAgain)});
  // Checks for no events at all, not just no clicks: a refused move must not even shift the
  // cursor.
  EXPECT_TRUE(desktop_.Events().empty());
  state_.playHint = true;
  Screen().PlayMoves({MoveOf(ButtonSlot::kPlayAgain)});
  EXPECT_EQ(Clicks(true).size(), 1u) << "a Play Hint always plays it";
}

TEST_F(MovesTest, StopsWhenAutoPlayEndsOrTheGameLeavesTheFront) {
  state_.autoPlay = false;
  Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
  EXPECT_TRUE(desktop_.Events().empty());
  // Each condition is put back before the next is broken, so every empty event list has a single
  // cause.
  state_.autoPlay = true;
  desktop_.SetForeground(kNoWindow);
  Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
  EXPECT_TRUE(desktop_.Events().empty());
  desktop_.SetForeground(browser_);
  desktop_.HoldButton(MouseButton::kLeft, true);
  Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
  EXPECT_TRUE(desktop_.Events().empty()) << "the player's mouse has priority";
}

TEST_F(MovesTest, SeveralEntriesWaitTheirPaceBetweenClicks) {
  options_.playSpeed = 3;
  // Two entries have one gap between them, and the expected pause is the speed setting times 301:
  // 3 * 301 = 903.
  Screen().PlayMoves({12, 6});
  EXPECT_EQ(Clicks(true).size(), 2u);
  EXPECT_EQ(clock_.Pumped(), 3u * 301u) << "the pause between entries keeps the program serving";
}

TEST_F(MovesTest, SwappedButtonsSendTheOtherButton) {
  desktop_.SetButtonsSwapped(true);
  Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
  ASSERT_EQ(Clicks(true).size(), 1u);
  // The desktop exchanges the roles of the buttons, so the physical right one has to be sent to
  // produce a primary click.
  EXPECT_EQ(Clicks(true)[0].button, MouseButton::kRight);
}

TEST_F(MovesTest, NoClickIntoAWindowLyingOverTheTarget) {
  const Rect button = Screen().Button(ButtonSlot::kSpin);
  WindowInfo cover;
  cover.title = "Notification";
  cover.className = "Notify";
  cover.visible = true;
  // The cover reaches five pixels past the button on all sides, so whichever point is picked lies
  // beneath it. Button rectangles are window-relative and are shifted by the browser's corner to
  // get screen positions.
  cover.outer = {kBrowserRect.left + button.left - 5, kBrowserRect.top + button.top - 5,
                 kBrowserRect.left + button.right + 5, kBrowserRect.top + button.bottom + 5};
  desktop_.AddWindow(cover);
  // Keeps the browser in front, so that the move is refused because of the cover and not because
  // the game has left the foreground.
  desktop_.SetForeground(browser_);
  Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
  EXPECT_TRUE(Clicks(true).empty());
}

TEST_F(MovesTest, NotReadyMeansNoInput) {
  ClearPage();
  // Without the reset the screen would still hold the location made in SetUp; a new one that has
  // found nothing is not ready. Auto-play stays on and the browser in front, which leaves that as
  // the reason for the silence.
  screen_.reset();
  Screen().LocateGameArea();
  ASSERT_FALSE(Screen().IsReady());
  Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
  EXPECT_TRUE(desktop_.Events().empty());
}

TEST_F(MovesTest, AWindowThatChangedSizeSinceTheLocationIsNotClickedUntilLocatedAgain) {
  struct Case {
    const char* name;
    WindowRect outer;
    bool clicked;
  };
  // What counts is the outer size, compared with that at the last location: the first window is
  // still 1280 x 900, while the others measure 1240 x 880 and 1272 x 866.
  const Case cases[] = {
      {"moved, same size: the game moved with it", {140, 70, 1420, 970}, true},
      {"smaller: the page may have laid the game out anew", {100, 50, 1340, 930}, false},
      {"its frame gone: the same client area, a smaller window", {104, 80, 1376, 946}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop_.SetRect(browser_, kBrowserRect);
    // Every case must be located at the full size first; the change of rectangle then falls
    // between locating and playing.
    screen_.reset();
    ASSERT_TRUE(LocateWithinSixCalls());
    desktop_.SetRect(browser_, c.outer);
    desktop_.ClearEvents();
    Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
    EXPECT_EQ(Clicks(true).size(), c.clicked ? 1u : 0u);
    ASSERT_TRUE(LocateWithinSixCalls());
    desktop_.ClearEvents();
    Screen().PlayMoves({MoveOf(ButtonSlot::kSpin)});
    EXPECT_EQ(Clicks(true).size(), 1u) << "located again, it is played";
  }
}

// A clock during whose first pause the rest of the desktop changes.
class ChangingClock : public VirtualClock {
 public:
  // The change runs once, after the first pause has elapsed. The member is emptied before the
  // stored function is called, so later pauses, even one made from within the change, do not run
  // it again.
  void Sleep(std::uint32_t ms) override {
    VirtualClock::Sleep(ms);
    if (change) std::exchange(change, nullptr)();
  }
  std::function<void()> change;
};

// Counts the two reports, so a test can tell a click that was sent from one refused because
// another window lay over the target.
struct ClickEvents : ScreenEvents {
  void ClickSent(Point) override { ++sent; }
  void ClickCovered(Point, WindowId) override { ++covered; }
  int sent = 0;
  int covered = 0;
};

TEST(ClickInRect, NothingIsPressedWhenTheTargetChangedDuringThePauseBeforeThePress) {
  constexpr Point kHome{3, 4};
  constexpr WindowRect kGame{50, 30, 550, 530};
  struct Case {
    const char* name;
    std::function<void(SimDesktop&, WindowId)> change;
    bool covered;       // told as a window lying over the game
    Point cursorAfter;  // home again, unless the user took the mouse
  };
  // The target is one pixel, at (150, 130) on the screen. The editor covers it, but after the move
  // or the resize it still lies inside the game window, so those two cases are refused for the
  // change itself and not for a missed window.
  const Case cases[] = {
      {"another window comes over the target",
       [](SimDesktop& d, WindowId) {
         WindowInfo editor;
         editor.title = "Editor";
         editor.outer = {120, 100, 400, 400};
         editor.visible = true;
         d.AddWindow(editor);
       },
       true, kHome},
      {"the window moves",
       [](SimDesktop& d, WindowId w) {
         d.SetRect(w, {60, 30, 560, 530});
       },
       false, kHome},
      {"the window changes size",
       [](SimDesktop& d, WindowId w) {
         d.SetRect(w, {50, 30, 450, 530});
       },
       false, kHome},
      {"the window goes", [](SimDesktop& d, WindowId w) { d.RemoveWindow(w); }, false, kHome},
      {"the user takes the mouse",
       [](SimDesktop& d, WindowId) {
         d.SetCursor({700, 600});
       },
       false,
       {700, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDesktop desktop;
    ChangingClock clock;
    WindowInfo info;
    info.title = "Plumkin Slots";
    info.outer = kGame;
    info.visible = true;
    const WindowId w = desktop.AddWindow(info);
    desktop.SetCursor(kHome);
    clock.change = [&] { c.change(desktop, w); };
    ClickEvents events;
    EXPECT_FALSE(
        ClickInRect(desktop, clock, w, {100, 100, 100, 100}, 0, true, false, 100, 100, &events));
    // Moves are allowed, since the cursor may already have gone to the target and back; a press or
    // a release is not.
    for (const Event& e : desktop.Events()) EXPECT_NE(e.kind, Event::Kind::kButton);
    EXPECT_EQ(events.sent, 0);
    EXPECT_EQ(events.covered, c.covered ? 1 : 0);
    EXPECT_EQ(desktop.CursorPosition(), c.cursorAfter);
  }
}

TEST(ClickInRect, GoneWindowSendsNothing) {
  SimDesktop desktop;
  VirtualClock clock;
  EXPECT_FALSE(ClickInRect(desktop, clock, 12345, {0, 0, 10, 10}, 0, true, false, 100, 100));
  EXPECT_TRUE(desktop.Events().empty());
}

TEST(ClickInRect, NeverATargetOffTheScreen) {
  // A window reaching over the right and bottom edges of a 400 x 300 screen.
  SimDesktop desktop({400, 300});
  VirtualClock clock;
  WindowInfo info;
  info.outer = {250, 150, 650, 450};
  info.visible = true;
  const WindowId w = desktop.AddWindow(info);
  desktop.SetCursor({3, 4});
  struct Case {
    const char* name;
    Rect rect;  // window-relative; a one-pixel rectangle is hit exactly
    bool clicked;
  };
  // The window starts at (250, 150), so column 149 is screen column 399, the last of 400, and
  // column 150 is already off. Row 150 gives 300, just below a screen 300 high. All the targets
  // lie inside the window, so only the screen's edge can refuse them.
  const Case cases[] = {
      {"on the screen", {10, 10, 10, 10}, true},
      {"the last column on the screen", {149, 10, 149, 10}, true},
      {"the first column off the screen", {150, 10, 150, 10}, false},
      {"below the screen", {10, 150, 10, 150}, false},
      {"off both edges", {300, 200, 300, 200}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.ClearEvents();
    EXPECT_EQ(ClickInRect(desktop, clock, w, c.rect, 0, true, false, 0, 0), c.clicked);
    EXPECT_EQ(desktop.Events().empty(), !c.clicked) << "no input at all for a refused target";
    EXPECT_EQ(desktop.CursorPosition(), (Point{3, 4}));
  }
}

TEST(ClickInRect, DoubleClickAndMiddleButton) {
  SimDesktop desktop;
  VirtualClock clock;
  WindowInfo info;
  info.outer = {0, 0, 500, 500};
  info.visible = true;
  const WindowId w = desktop.AddWindow(info);
  desktop.SetButtonsSwapped(true);
  EXPECT_TRUE(ClickInRect(desktop, clock, w, {10, 10, 20, 20}, 2, false, true, 0, 0));
  int downs = 0;
  for (const auto& e : desktop.Events()) {
    if (e.kind == SimDesktop::Event::Kind::kButton && e.down) {
      ++downs;
      EXPECT_EQ(e.button, MouseButton::kMiddle) << "the middle button is never swapped";
    }
  }
  // The count is needed as well: with no press at all, the button check in the loop would pass
  // without having run.
  EXPECT_EQ(downs, 2);
}

}  // namespace
}  // namespace kestrel
