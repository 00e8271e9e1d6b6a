/*
 * Exercises a desktop held in memory that stacks windows, draws them into captures, records input
 * as events and can be told to fail. Each test builds its own desktop, so no state passes between
 * them. Within a test the order of calls matters: a window added later lies above the earlier
 * ones, and a change to a window shows up in the next capture. Captures often reuse one bitmap on
 * purpose, to show that nothing of the previous picture survives.
 */
#include "platform/sim/sim_desktop.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/pictures.h"

namespace kestrel {
namespace {

using pictures::Marker;
using pictures::Paste;
using pictures::Solid;

// Describes a visible window and leaves its id alone, because tests use the id that AddWindow
// returns. Where a picture is added too, its size equals that of the outer rectangle.
WindowInfo Window(const char* title, WindowRect outer) {
  WindowInfo info;
  info.title = title;
  info.className = "Chromium";
  info.outer = outer;
  info.visible = true;
  return info;
}

TEST(SimDesktop, CaptureComposesWindowsInStackingOrder) {
  SimDesktop desktop({200, 100});
  const WindowId back =
      desktop.AddWindow(Window("back", {10, 10, 110, 60}), Solid(100, 50, 0x0000FF));
  const WindowId front =
      desktop.AddWindow(Window("front", {50, 30, 90, 70}), Solid(40, 40, 0x00FF00, 32));
  const WindowId hidden =
      desktop.AddWindow(Window("hidden", {0, 0, 200, 100}), Solid(200, 100, 0xFFFFFF));
  // The hidden window was added last and covers the whole screen in white, so if it were still
  // drawn every colour check below would fail.
  desktop.SetVisible(hidden, false);

  Bitmap shot;
  ASSERT_TRUE(desktop.Capture({0, 0, 200, 100}, shot));
  EXPECT_EQ(shot.bitsPerPixel, 32);
  // The back window spans rows 10 to 59 and the front one rows 30 to 69. Point (60, 40) lies in
  // both and shows which is on top, while (60, 65) lies in the front one alone.
  EXPECT_EQ(shot.Colour(20, 20), 0x0000FFu) << "back window";
  EXPECT_EQ(shot.Colour(60, 40), 0x00FF00u) << "front window covers the back one";
  EXPECT_EQ(shot.Colour(60, 65), 0x00FF00u) << "front window below the back one";
  EXPECT_EQ(shot.Colour(150, 90), 0x604830u) << "desktop background";

  desktop.Raise(back);
  ASSERT_TRUE(desktop.Capture({0, 0, 200, 100}, shot));
  EXPECT_EQ(shot.Colour(60, 40), 0x0000FFu) << "raised back window now on top";
  desktop.SetMinimised(back, true);
  ASSERT_TRUE(desktop.Capture({0, 0, 200, 100}, shot));
  EXPECT_EQ(shot.Colour(60, 40), 0x00FF00u) << "a minimised window shows nothing";
  (void)front;
}

TEST(SimDesktop, CaptureOfAnAreaReachingOffScreen) {
  SimDesktop desktop({100, 100});
  desktop.AddWindow(Window("w", {50, 50, 150, 150}), Solid(100, 100, 0x123456));
  // The buffer already has the size of the capture and is filled with 0xAB, so any byte that
  // Capture skips stays visible as a leftover.
  Bitmap shot = Bitmap::Make(40, 40, 32);
  for (auto& byte : shot.pixels) byte = 0xAB;
  ASSERT_TRUE(desktop.Capture({80, 80, 120, 120}, shot));
  // Picture column 5 is screen column 85, inside both the window and the screen. Column 25 is
  // screen column 105, past the last screen column 99, although the window itself reaches that
  // far.
  EXPECT_EQ(shot.Colour(5, 5), 0x123456u);
  EXPECT_EQ(shot.Colour(25, 5), 0u) << "off the screen is black, whatever the buffer held";
  EXPECT_EQ(shot.Row(25)[4 * 25 + 3], 0) << "the unused byte too";
  EXPECT_FALSE(desktop.Capture({5, 5, 5, 10}, shot)) << "an empty area captures nothing";
}

TEST(SimDesktop, CaptureAtTheEdgesOfTheCoordinateRange) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  SimDesktop desktop({100, 100});
  desktop.AddWindow(Window("w", {0, 0, 100, 100}), Solid(100, 100, 0x123456));
  struct Case {
    const char* name;
    WindowRect area;
    bool captured;
    std::int32_t width, height;
  };
  // Widths must be worked out in more than 32 bits: from kMin to kMax is 4294967295, and from kMin
  // to 10 is 2147483658, both above the largest int32. The narrow areas at either end have
  // ordinary sizes, such as 3 by 2, and must be captured even though their coordinates are
  // extreme.
  const Case cases[] = {
      {"the whole range: too large for a picture", {kMin, kMin, kMax, kMax}, false, 0, 0},
      {"inverted", {kMax, kMax, kMin, kMin}, false, 0, 0},
      {"a few pixels far left and up", {kMin, kMin, kMin + 3, kMin + 2}, true, 3, 2},
      {"a few pixels far right and down", {kMax - 3, kMax - 2, kMax, kMax}, true, 3, 2},
      {"far left reaching onto the screen", {kMin, 0, 10, 10}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap shot;
    EXPECT_EQ(desktop.Capture(c.area, shot), c.captured);
    if (!c.captured) continue;
    EXPECT_EQ(shot.width, c.width);
    EXPECT_EQ(shot.height, c.height);
    EXPECT_EQ(shot.Colour(0, 0), 0u) << "off the screen is black";
  }
}

// While the connection is lost, queries give their empty answer and actions report failure, but
// the windows themselves are kept and are listed again afterwards.
TEST(SimDesktop, ALostConnectionFailsEveryCall) {
  SimDesktop desktop({100, 100});
  const WindowId w = desktop.AddWindow(Window("w", {0, 0, 100, 100}), Solid(100, 100, 0x123456));
  desktop.SetForeground(w);
  desktop.SetConnectionLost(true);
  EXPECT_TRUE(desktop.ConnectionLost());
  Bitmap shot;
  EXPECT_TRUE(desktop.TopLevelWindows().empty());
  EXPECT_FALSE(desktop.Describe(w));
  EXPECT_EQ(desktop.WindowAt({5, 5}), kNoWindow);
  EXPECT_EQ(desktop.Foreground(), kNoWindow);
  EXPECT_FALSE(desktop.BringToFront(w));
  EXPECT_FALSE(desktop.Capture({0, 0, 10, 10}, shot));
  EXPECT_FALSE(desktop.CursorPosition());
  EXPECT_FALSE(desktop.MoveCursor({5, 5}));
  EXPECT_FALSE(desktop.SendButton(MouseButton::kLeft, true));
  EXPECT_FALSE(desktop.SendKey(Key::kControl, true));
  EXPECT_EQ(desktop.Screen(), (ScreenSize{0, 0}));
  EXPECT_TRUE(desktop.Events().empty());
  // Counts the calls from TopLevelWindows to Screen. ConnectionLost and Events are not counted, so
  // adding or removing a desktop call above changes this number.
  EXPECT_EQ(desktop.CallsWhileLost(), 11);
  desktop.SetConnectionLost(false);
  EXPECT_FALSE(desktop.ConnectionLost());
  EXPECT_EQ(desktop.TopLevelWindows().size(), 1u);
  EXPECT_EQ(desktop.CallsWhileLost(), 11);
}

TEST(SimDesktop, AWindowMovedPartlyOffTheScreenLeavesNothingBehindInTheBuffer) {
  SimDesktop desktop({300, 200});
  const WindowId w = desktop.AddWindow(Window("w", {20, 20, 120, 100}), Solid(100, 80, 0x00C0FF));
  Bitmap shot;
  ASSERT_TRUE(desktop.Capture({20, 20, 120, 100}, shot));
  ASSERT_EQ(shot.Colour(90, 70), 0x00C0FFu);

  struct Case {
    const char* name;
    WindowRect moved;
    Point offScreen, onScreen;  // window-relative
  };
  // Points are relative to the window, so the moved left and top must be added. In the first case
  // column 70 is screen column 310, beyond the 300 wide screen, and column 50 is 290, still on it.
  // A negative onScreen marks a window with no visible pixel to check.
  const Case cases[] = {
      {"over the right edge", {240, 20, 340, 100}, {70, 10}, {50, 10}},
      {"over the bottom-left corner", {-30, 150, 70, 230}, {10, 60}, {40, 20}},
      {"wholly off the screen", {400, 20, 500, 100}, {0, 0}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.SetRect(w, c.moved);
    ASSERT_TRUE(desktop.Capture(c.moved, shot)) << "into the buffer of the same size";
    EXPECT_EQ(shot.Colour(c.offScreen.x, c.offScreen.y), 0u);
    if (c.onScreen.x >= 0) {
      EXPECT_EQ(shot.Colour(c.onScreen.x, c.onScreen.y), 0x00C0FFu);
    }
    // Puts the window back and captures it whole, so that the buffer is full of the window's
    // colour again before the next case. Without this, a later case could pass on black left by
    // the one before.
    desktop.SetRect(w, {20, 20, 120, 100});
    ASSERT_TRUE(desktop.Capture({20, 20, 120, 100}, shot));
  }
}

TEST(SimDesktop, WindowAtAndForeground) {
  SimDesktop desktop;
  const WindowId a = desktop.AddWindow(Window("a", {0, 0, 500, 500}));
  const WindowId b = desktop.AddWindow(Window("b", {100, 100, 200, 200}));
  // Window b was added second and lies above a, so it wins where the two overlap. Its last column
  // and row are 199, which is why (200, 200) falls through to a.
  EXPECT_EQ(desktop.WindowAt({150, 150}), b);
  EXPECT_EQ(desktop.WindowAt({50, 50}), a);
  EXPECT_EQ(desktop.WindowAt({200, 200}), a) << "right and bottom lie outside the window";
  EXPECT_EQ(desktop.WindowAt({600, 600}), kNoWindow);

  EXPECT_EQ(desktop.Foreground(), kNoWindow);
  // Bringing a window to the front changes both the foreground and the stacking order, and
  // TopLevelWindows lists the topmost window first.
  EXPECT_TRUE(desktop.BringToFront(a));
  EXPECT_EQ(desktop.Foreground(), a);
  EXPECT_EQ(desktop.WindowAt({150, 150}), a);
  EXPECT_EQ(desktop.TopLevelWindows().front().id, a);

  // Removing the foreground window leaves no foreground at all; b does not take its place. The old
  // id stays unusable.
  desktop.RemoveWindow(a);
  EXPECT_EQ(desktop.Foreground(), kNoWindow);
  EXPECT_FALSE(desktop.Describe(a).has_value());
  EXPECT_FALSE(desktop.BringToFront(a));
}

TEST(SimDesktop, RecordsInputWithPositionAndTarget) {
  SimDesktop desktop({300, 300});
  const WindowId w = desktop.AddWindow(Window("w", {100, 100, 200, 200}));
  ASSERT_TRUE(desktop.MoveCursor({150, 160}));
  ASSERT_TRUE(desktop.SendButton(MouseButton::kLeft, true));
  EXPECT_TRUE(desktop.IsButtonHeld(MouseButton::kLeft)) << "a synthesised press holds the button";
  ASSERT_TRUE(desktop.SendButton(MouseButton::kLeft, false));
  EXPECT_FALSE(desktop.IsButtonHeld(MouseButton::kLeft));
  ASSERT_TRUE(desktop.SendKey(Key::kControl, true));
  // A move beyond the screen still succeeds, but the recorded position is limited to the screen:
  // 5000 becomes 299 and -3 becomes 0.
  ASSERT_TRUE(desktop.MoveCursor({5000, -3}));

  const auto& events = desktop.Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, SimDesktop::Event::Kind::kMove);
  EXPECT_EQ(events[1].at, (Point{150, 160}));
  // An event keeps the window under the cursor at that moment, so the press depends on the
  // MoveCursor before it.
  EXPECT_EQ(events[1].window, w);
  EXPECT_TRUE(events[1].down);
  EXPECT_FALSE(events[2].down);
  EXPECT_EQ(events[3].kind, SimDesktop::Event::Kind::kKey);
  EXPECT_EQ(events[4].at, (Point{299, 0})) << "the cursor stays on the screen";

  // HoldButton changes the held state without adding an event, and failed input adds none either.
  // That is why the count is still 5 at the end.
  desktop.HoldButton(MouseButton::kRight, true);
  EXPECT_TRUE(desktop.IsButtonHeld(MouseButton::kRight));
  desktop.SetInputBroken(true);
  EXPECT_FALSE(desktop.MoveCursor({1, 1}));
  EXPECT_FALSE(desktop.SendButton(MouseButton::kLeft, true));
  EXPECT_EQ(desktop.Events().size(), 5u);
}

}  // namespace
}  // namespace kestrel
