// Once the game is found, a pass captures only the part of the window that
// it and the reads after it look at. Everything read must be what a capture
// of the whole window gives: checked on every practice screen and on random
// windows, some of them partly off the screen.

#include <gtest/gtest.h>

#include <random>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "screen/game_screen.h"
#include "screen/read_reach.h"
#include "tests/practice/screens_to_look_at.h"

namespace kestrel {
namespace {

// A simulated desktop that remembers the rectangles it captured.
class WatchedDesktop : public SimDesktop {
 public:
  using SimDesktop::SimDesktop;
  bool Capture(const WindowRect& area, Bitmap& into) override {
    areas.push_back(area);
    return SimDesktop::Capture(area, into);
  }
  std::vector<WindowRect> areas;
};

// Everything a tick makes known about the game.
struct Reading {
  std::int32_t mode = 0;
  Point origin;
  StateString state;
  std::int32_t bet = 0;
  std::int32_t coins = 0;
  bool redMark = false;
  ButtonTable buttons{};
  std::vector<Point> picks;
  std::vector<Point> choices;
  std::int32_t chosen = -1;
  Rect displayRegion;
  std::vector<std::uint8_t> display;
  std::vector<std::uint8_t> rank;
  std::vector<std::vector<std::uint8_t>> buttonPictures;
  std::vector<WindowRect> captured;  // the rectangles captured, last pass last
};

// Shows `table`'s screen in a window at `outer` (its size the table's),
// finds the game, and reads it in two more ticks.
Reading Watch(const practice::TableState& table, const WindowRect& outer, bool wholeWindow) {
  WatchedDesktop desktop({1920, 1080});
  WindowInfo info;
  info.title = "Plumkin Slots - Chromium";
  info.className = "Chromium";
  info.outer = outer;
  info.visible = true;
  desktop.SetForeground(desktop.AddWindow(info, practice::RenderScreen(table)));
  VirtualClock clock;
  PlayState state;
  ReferenceImages references;
  GameScreen screen(desktop, clock, state, references, {});
  screen.SetWholeWindowCapture(wholeWindow);
  for (int call = 0; call < 6 && !screen.LocateGameArea(); ++call) clock.Advance(500);

  Reading r;
  for (int tick = 0; tick < 2; ++tick) {
    clock.Advance(500);
    r.state = screen.ReadState();
  }
  r.mode = state.screenMode;
  r.origin = screen.GameOrigin();
  r.bet = screen.ReadBet();
  r.coins = screen.ReadCoins();
  r.redMark = screen.IsRedMarkShown();
  r.buttons = screen.Buttons();
  r.picks = state.pickList;
  r.choices = state.choiceList;
  r.chosen = state.chosenIndex;
  r.displayRegion = state.displayRegion;
  r.display = state.displayImage.pixels;
  r.rank = state.rankImage.pixels;
  for (const Bitmap& b : state.buttonImageCache) r.buttonPictures.push_back(b.pixels);
  r.captured = desktop.areas;
  return r;
}

// Whether the last pass captured less than the whole window.
bool LastCaptureWasPart(const Reading& r, const WindowRect& outer) {
  return !r.captured.empty() && !(r.captured.back() == outer);
}

void ExpectSameReading(const Reading& part, const Reading& whole) {
  EXPECT_EQ(part.mode, whole.mode);
  EXPECT_EQ(part.origin, whole.origin);
  EXPECT_EQ(part.state, whole.state);
  EXPECT_EQ(part.bet, whole.bet);
  EXPECT_EQ(part.coins, whole.coins);
  EXPECT_EQ(part.redMark, whole.redMark);
  EXPECT_EQ(part.buttons, whole.buttons);
  EXPECT_EQ(part.picks, whole.picks);
  EXPECT_EQ(part.choices, whole.choices);
  EXPECT_EQ(part.chosen, whole.chosen);
  EXPECT_EQ(part.displayRegion, whole.displayRegion);
  EXPECT_EQ(part.display, whole.display) << "the picture of the display";
  EXPECT_EQ(part.rank, whole.rank) << "the rank badge";
  EXPECT_EQ(part.buttonPictures, whole.buttonPictures) << "the pictures of the buttons";
}

TEST(PartCapture, EveryPracticeScreenReadsAsFromTheWholeWindow) {
  for (const practice::Screen& s : practice::AllScreens()) {
    SCOPED_TRACE(s.name);
    const WindowRect outer{40, 30, 40 + s.state.windowWidth, 30 + s.state.windowHeight};
    const Reading whole = Watch(s.state, outer, true);
    const Reading part = Watch(s.state, outer, false);
    ASSERT_EQ(whole.mode, s.state.screenMode) << "the screen is found";
    ExpectSameReading(part, whole);
    EXPECT_TRUE(LastCaptureWasPart(part, outer)) << "the stable pass captured a part";
    EXPECT_FALSE(LastCaptureWasPart(whole, outer));
  }
}

TEST(PartCapture, RandomWindowsReadAsFromTheWholeWindow) {
  std::mt19937 random(20261213);
  auto between = [&](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  int partsSeen = 0;
  for (int i = 0; i < 40; ++i) {
    practice::TableState table = practice::DefaultTableState(between(1, 11));
    table.frame = between(0, 2);
    table.windowWidth = between(1000, 1920);
    table.windowHeight = between(760, 1080);
    table.bucket = between(0, 1) == 1;
    table.redMark = between(0, 1) == 1;
    table.bet = between(0, 1) == 1 ? 3000 : 200;
    // The game anywhere its frame fits in the window, or centred.
    if (between(0, 2) > 0) {
      const Point usual = practice::OriginOf(table);
      table.origin = Point{usual.x + between(-120, 120), usual.y + between(-70, 70)};
    }
    // Windows partly off the screen on any side, or wholly on it.
    const std::int32_t left = between(-400, 1920 - table.windowWidth + 400);
    const std::int32_t top = between(-300, 1080 - table.windowHeight + 300);
    const WindowRect outer{left, top, left + table.windowWidth, top + table.windowHeight};
    SCOPED_TRACE(::testing::Message() << practice::NameOf(table) << " in " << table.windowWidth
                                      << "x" << table.windowHeight << " at " << left << "," << top);
    const Reading whole = Watch(table, outer, true);
    const Reading part = Watch(table, outer, false);
    ExpectSameReading(part, whole);
    if (LastCaptureWasPart(part, outer)) ++partsSeen;
  }
  EXPECT_GT(partsSeen, 20) << "most windows were watched through a part";
}

TEST(PartCapture, StableAreaHoldsTheReadsAroundTheAnchor) {
  // The numbers, the pick area and the rank badges of any screen found in
  // the 51 x 51 square, and the play-again buttons up to 621 pixels left.
  const Rect area = StableReadArea({1000, 500});
  const Rect mustHold[] = {
      {1000 - 25 - 308, 500 - 25 - 267, 1000 - 25 - 247, 500 - 25 - 252},  // left rank badge
      {1000 + 25 - 5, 500 + 25 + 22, 1000 + 25 + 690, 500 + 25 + 365},     // pick area
      {1000 + 25 + 306, 500 + 25 + 404, 1000 + 25 + 378, 500 + 25 + 445},  // spin button
      {1000 - 25 - 596, 500 - 25 + 118, 1000 - 25 - 435, 500 - 25 + 164},  // further play-again
  };
  for (const Rect& r : mustHold) {
    EXPECT_TRUE(area.Contains({r.left, r.top}) && area.Contains({r.right, r.bottom}));
  }
  EXPECT_LT(static_cast<std::int64_t>(area.Width()) * area.Height(), 1920 * 1080 * 2 / 3)
      << "well below a large window";
}

}  // namespace
}  // namespace kestrel
