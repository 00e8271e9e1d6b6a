/*
 * Checks where GameScreen looks for the game, what it reports and when it resets the browser's
 * zoom, all on a simulated desktop. A LocateGameArea call searches one region, so the tests step
 * through the search call by call and read the outline of the area just searched. The screen
 * object remembers its place in the search, the origin found and the window between calls, which
 * makes the order of calls part of what is tested. The three-second wait before a zoom reset is
 * played out by advancing a virtual clock.
 */
#include <gtest/gtest.h>

#include "tests/screen/game_fixture.h"

namespace kestrel {
namespace {

using testing_game::GameFixture;
using Event = SimDesktop::Event;

class LocatorTest : public GameFixture {
 protected:
  // The rectangle the last LocateGameArea searched (its first outline).
  Rect SearchedLastCall() {
    const auto& outlines = Screen().Pixels().Outlines();
    // The -1 rectangle equals no region a test expects, so a call that searched nothing fails the
    // comparison instead of reading the front of an empty list.
    return outlines.empty() ? Rect{-1, -1, -1, -1} : outlines.front().rect;
  }
  // Old outlines are dropped before the call, so the front one afterwards belongs to this call and
  // SearchedLastCall can read it.
  bool LocateAndWatch() {
    Screen().Pixels().SetOutlineEverything(true);
    Screen().Pixels().ClearOutlines();
    return Screen().LocateGameArea();
  }
  std::vector<Event> KeyEvents() const {
    std::vector<Event> keys;
    for (const Event& e : desktop_.Events())
      if (e.kind == Event::Kind::kKey) keys.push_back(e);
    return keys;
  }
};

TEST_F(LocatorTest, LostGameIsSearchedRegionByRegion) {
  // The quarters of the 1280 x 900 page come first, then two strips 60 pixels across over its
  // middle lines (640 and 450, 30 either way), which catch an image cut by the border between
  // quarters. The seventh entry shows the round starting over.
  const Rect regions[] = {
      {0, 0, 640, 450},   {640, 0, 1280, 450}, {0, 450, 640, 900}, {640, 450, 1280, 900},
      {610, 0, 670, 900}, {0, 420, 1280, 480}, {0, 0, 640, 450},
  };
  for (const Rect& region : regions) {
    EXPECT_FALSE(LocateAndWatch());
    EXPECT_EQ(SearchedLastCall(), region);
    EXPECT_EQ(state_.screenMode, kNoScreen);
    EXPECT_EQ(Screen().GameOrigin(), (Point{0, 0}));
  }
}

TEST_F(LocatorTest, FoundGameIsWatchedInASquareAroundIt) {
  // With its centre at (520, 420) the image lies in the top-left quarter, the first region, so a
  // single call must find it.
  Put(157, kOrigin);
  ASSERT_TRUE(LocateAndWatch());
  EXPECT_EQ(state_.screenMode, kPlayScreen);
  EXPECT_EQ(Screen().GameOrigin(), kOrigin);
  EXPECT_TRUE(LocateAndWatch());
  EXPECT_EQ(SearchedLastCall(),
            (Rect{kOrigin.x - 25, kOrigin.y - 25, kOrigin.x + 25, kOrigin.y + 25}));

  // Moving the browser keeps the square: positions are window-relative.
  desktop_.SetRect(browser_, {300, 100, 1580, 1000});
  // The window moved by (200, 50) but is still 1280 x 900, so the left edge of the square stays at
  // 520 - 25 = 495.
  EXPECT_TRUE(LocateAndWatch());
  EXPECT_EQ(SearchedLastCall().left, kOrigin.x - 25);
}

TEST_F(LocatorTest, AResizeStartsTheSearchAgain) {
  const Point far{900, 700};  // in the bottom-right quarter only
  Put(157, far);
  ASSERT_TRUE(LocateWithinSixCalls());
  ASSERT_EQ(Screen().GameOrigin(), far);
  // This extra call makes sure the small square is in use before the resize; otherwise the restart
  // below would prove nothing.
  ASSERT_TRUE(Screen().LocateGameArea()) << "watched in the square now";

  desktop_.SetRect(browser_, {100, 50, 1381, 950});  // one pixel wider
  EXPECT_FALSE(LocateAndWatch());
  EXPECT_EQ(SearchedLastCall(), (Rect{0, 0, 640, 450})) << "the top-left quarter first";
  EXPECT_TRUE(LocateWithinSixCalls());
  EXPECT_EQ(Screen().GameOrigin(), far);
}

TEST_F(LocatorTest, AChangeOfScreenIsFoundThroughTheRegions) {
  Put(157, kOrigin);
  ASSERT_TRUE(LocateWithinSixCalls());
  // The old image has to go first, or the next call would find it again in its square.
  ClearPage();
  Put(223, {300, 700});
  EXPECT_FALSE(Screen().LocateGameArea()) << "only the old square is searched";
  EXPECT_TRUE(LocateWithinSixCalls());
  EXPECT_EQ(state_.screenMode, kChooseOneScreen);
}

TEST_F(LocatorTest, ButtonTableAndMovePointFollowTheOrigin) {
  Put(157, kOrigin);
  ASSERT_TRUE(LocateWithinSixCalls());
  const ButtonTable& b = Screen().Buttons();
  const Point o = kOrigin;
  struct Case {
    std::size_t button;
    Rect expect;
  };
  // Most entries are offsets from the origin: with (520, 420), button 0 spans (511, 491) to (626,
  // 530). Entries 8 and 21 are expected at fixed values that do not follow the origin.
  const Case cases[] = {
      {0, {o.x - 9, o.y + 71, o.x + 106, o.y + 110}},
      {1, {o.x + 90, o.y + 117, o.x + 310, o.y + 209}},
      {2, {o.x - 10, o.y + 396, o.x + 29, o.y + 436}},
      {3, {o.x + 105, o.y + 247, o.x + 308, o.y + 298}},
      {4, {o.x + 300, o.y + 265, o.x + 387, o.y + 320}},
      {5, {o.x + 265, o.y + 432, o.x + 280, o.y + 441}},
      {6, {o.x + 267, o.y + 411, o.x + 277, o.y + 425}},
      {7, {o.x + 217, o.y + 298, o.x + 473, o.y + 369}},
      {12, {o.x + 306, o.y + 404, o.x + 378, o.y + 445}},
      {14, {o.x - 24, o.y - 21, o.x + 96, o.y + 24}},
      {15, {o.x - 53, o.y - 60, o.x + 227, o.y + 66}},
      {8, {0, 10, 0, 10}},
      {21, {0, 10, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(b[c.button], c.expect);
  }
  EXPECT_EQ(state_.movePoint, (Point{o.x + 99, o.y - 284}));
  // Both edges count towards the size: a span from -10 to 29 is 40 wide, and one from 396 to 436
  // is 41 high.
  EXPECT_EQ(Screen().Button(ButtonSlot::kBucket).Width(), 40);
  EXPECT_EQ(Screen().Button(ButtonSlot::kBucket).Height(), 41);
}

TEST_F(LocatorTest, HeldMouseButtonStopsEverything) {
  Put(157, kOrigin);
  ASSERT_TRUE(LocateWithinSixCalls());
  desktop_.ClearEvents();
  const int captures = desktop_.CaptureCount();
  desktop_.HoldButton(MouseButton::kLeft, true);
  // The return value alone does not tell that the search was held back: it repeats the last
  // outcome, while the screen mode drops to kNoScreen.
  EXPECT_TRUE(Screen().LocateGameArea()) << "the previous outcome";
  EXPECT_EQ(state_.screenMode, kNoScreen);
  EXPECT_EQ(desktop_.CaptureCount(), captures);
  EXPECT_TRUE(desktop_.Events().empty());

  // With swapped buttons the physical right button is the primary one.
  desktop_.HoldButton(MouseButton::kLeft, false);
  desktop_.SetButtonsSwapped(true);
  desktop_.HoldButton(MouseButton::kLeft, true);
  EXPECT_TRUE(Screen().LocateGameArea());
  EXPECT_EQ(state_.screenMode, kPlayScreen) << "left is secondary now";
  desktop_.HoldButton(MouseButton::kRight, true);
  EXPECT_TRUE(Screen().LocateGameArea());
  EXPECT_EQ(state_.screenMode, kNoScreen);
}

TEST_F(LocatorTest, ZoomResetOncePerWindowWhenInFrontAfterThreeSeconds) {
  desktop_.SetForeground(kNoWindow);
  Screen().LocateGameArea();
  EXPECT_TRUE(state_.zoomResetPending);
  clock_.Advance(5000);
  Screen().LocateGameArea();
  EXPECT_TRUE(KeyEvents().empty()) << "not sent to a window in the background";

  desktop_.SetForeground(browser_);
  // No time passes after the window comes to the front, yet the keys go out at once: the 5000 ms
  // spent in the background count towards the wait.
  Screen().LocateGameArea();
  const std::vector<Event> keys = KeyEvents();
  // Control has to enclose the digit, pressed before it and released after it, or the browser
  // would receive a plain 0.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].key, Key::kControl);
  EXPECT_TRUE(keys[0].down);
  EXPECT_EQ(keys[1].key, Key::kDigit0);
  EXPECT_TRUE(keys[1].down);
  EXPECT_EQ(keys[2].key, Key::kDigit0);
  EXPECT_FALSE(keys[2].down);
  EXPECT_EQ(keys[3].key, Key::kControl);
  EXPECT_FALSE(keys[3].down);
  EXPECT_FALSE(state_.zoomResetPending);

  clock_.Advance(5000);
  Screen().LocateGameArea();
  EXPECT_EQ(KeyEvents().size(), 4u) << "once per change of window";
}

TEST_F(LocatorTest, ZoomResetWaitsThreeSeconds) {
  Screen().LocateGameArea();
  clock_.Advance(2999);
  Screen().LocateGameArea();
  EXPECT_TRUE(KeyEvents().empty());
  // The limit is inclusive: nothing at 2999 ms, the keys at exactly 3000.
  clock_.Advance(1);
  Screen().LocateGameArea();
  EXPECT_EQ(KeyEvents().size(), 4u);
}

TEST_F(LocatorTest, ZoomResetOnlyForBrowsers) {
  struct Case {
    const char* name;
    const char* className;
    std::vector<std::string> children;
    bool sent;
  };
  // A frame window counts as a browser through its child titles; the match ignores case, and an
  // empty title ahead of the right one does not end the search.
  const Case cases[] = {
      {"terminal", "XTerm", {}, false},
      {"frame without Edge", "ApplicationFrameWindow", {"Photos"}, false},
      {"frame with Edge", "ApplicationFrameWindow", {"", "Game - microsoft EDGE"}, true},
      {"firefox", "firefox-esr", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new desktop and screen per case make the window a newly seen one and start the event list
    // empty, so the total of 4 or 0 can be compared directly.
    SimDesktop desktop;
    WindowInfo info;
    info.title = "Something";
    info.className = c.className;
    info.outer = {0, 0, 1000, 800};
    info.visible = true;
    const WindowId w = desktop.AddWindow(info);
    desktop.SetChildTitles(w, c.children);
    desktop.SetForeground(w);
    GameScreen screen(desktop, clock_, state_, references_, {});
    screen.SetOptions(options_);
    screen.LocateGameArea();
    clock_.Advance(3000);
    screen.LocateGameArea();
    EXPECT_EQ(desktop.Events().size(), c.sent ? 4u : 0u);
    EXPECT_FALSE(state_.zoomResetPending) << "cleared either way";
  }
}

}  // namespace
}  // namespace kestrel
