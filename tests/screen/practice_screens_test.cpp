// Kestrel's game screen reading on the practice table's screens: every
// screen located as itself, its buttons offered, its numbers read back with
// the built-in glyph table.

#include <gtest/gtest.h>

#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/sim/sim_desktop.h"
#include "practice/layout.h"
#include "practice/render.h"
#include "screen/game_screen.h"
#include "screen/screen_options.h"

namespace kestrel {
namespace {

// Each Show builds a new desktop, play state and game screen, so nothing found on one table
// carries over to the next; the clock, the options and the reference images last for the whole
// test. A test sets up a table and `options_`, calls Show, then reads through `screen_` and looks
// at the results there and in `state_`. Changing the table or the options afterwards needs another
// Show to take effect.
class PracticeScreens : public ::testing::Test {
 protected:
  // Shows `table`'s screen in a browser window at (40, 30) and returns the
  // screen mode found within six calls (0 for none).
  std::int32_t Show(const practice::TableState& table) {
    WindowInfo info;
    info.title = "Plumkin Slots - Vantor Games - Chromium";
    info.className = "Chromium";
    info.outer = {40, 30, 40 + table.windowWidth, 30 + table.windowHeight};
    info.visible = true;
    desktop_ = std::make_unique<SimDesktop>(ScreenSize{1920, 1080});
    const WindowId browser = desktop_->AddWindow(info, practice::RenderScreen(table));
    desktop_->SetForeground(browser);
    state_ = std::make_unique<PlayState>();
    // Built last, because it is given the desktop and the play state made just above.
    screen_ = std::make_unique<GameScreen>(*desktop_, clock_, *state_, references_,
                                           std::filesystem::path{});
    screen_->SetOptions(options_);
    // Finding the game may take more than one call, so a false answer is not yet a failure. The
    // loop stops at the first success, leaving the screen as it was when found.
    for (int call = 0; call < 6; ++call) {
      if (screen_->LocateGameArea()) return state_->screenMode;
    }
    return 0;
  }

  VirtualClock clock_;
  ScreenOptions options_;
  ReferenceImages references_;
  std::unique_ptr<SimDesktop> desktop_;
  std::unique_ptr<PlayState> state_;
  // Declared after the objects it is given, so it is destroyed before them.
  std::unique_ptr<GameScreen> screen_;
};

TEST_F(PracticeScreens, EveryScreenIsReadAsItself) {
  struct Case {
    std::int32_t mode;
    const char* state;
  };
  // An X marks what is offered, by position: mode 8 has one at index 12, counted from 0. Modes 2,
  // 4, 5, 6 and 7 share a string without any X, so only the mode checks tell them apart.
  const Case cases[] = {
      {1, ".X...................."},  {2, "......................"},  {3, "...X...X.............."},
      {4, "......................"},  {5, "......................"},  {6, "......................"},
      {7, "......................"},  {8, "............X........."},  {9, "...............X......"},
      {10, "X....................."}, {11, "..............X......."},
  };
  for (const Case& c : cases) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " frame " << frame);
      practice::TableState table = practice::DefaultTableState(c.mode);
      table.frame = frame;
      ASSERT_EQ(Show(table), c.mode);
      EXPECT_EQ(screen_->GameOrigin(), practice::OriginOf(table));
      EXPECT_EQ(screen_->ReadState(), c.state);
      // Checked again because ReadState works on the same play state and must leave the located
      // mode as it was.
      EXPECT_EQ(state_->screenMode, c.mode);
    }
  }
}

TEST_F(PracticeScreens, PlayScreenExtras) {
  practice::TableState table = practice::DefaultTableState(8);
  table.bucket = true;
  table.outOfCoins = true;
  table.bet = 300;
  // The table shows a bet of 300 while this choice asks for 200, so the state must offer a change
  // of bet. Compared with the plain mode 8 string, index 12 stays and 2, 4 and 5 are added.
  options_.betChoice = 0;
  ASSERT_EQ(Show(table), 8);
  EXPECT_EQ(screen_->ReadState(), "..X.XX......X.........")
      << "bucket, out-of-coins sign, and the bet steered down to 200";
  table.redMark = true;
  ASSERT_EQ(Show(table), 8);
  screen_->ReadState();
  EXPECT_TRUE(screen_->IsRedMarkShown());

  // Going back to the default table drops the bucket, the sign and the red mark, so the picks are
  // its only change.
  table = practice::DefaultTableState(8);
  table.picks = 3;
  ASSERT_EQ(Show(table), 8);
  EXPECT_EQ(screen_->ReadState(), StateTemplate()) << "three markers: a pick";
  EXPECT_EQ(state_->pickList.size(), 3u);
}

TEST_F(PracticeScreens, PickAndChooseOneScreens) {
  practice::TableState pick = practice::DefaultTableState(7);
  ASSERT_EQ(Show(pick), 7);
  screen_->ReadState();
  EXPECT_EQ(static_cast<std::int32_t>(state_->pickList.size()), pick.picks);

  // Set before Show, which hands the options to the new screen. A choice of 2 comes back as index
  // 1 in the list of four.
  options_.creatureChoice = 2;
  ASSERT_EQ(Show(practice::DefaultTableState(2)), 2);
  screen_->ReadState();
  EXPECT_EQ(state_->choiceList.size(), 4u);
  EXPECT_EQ(state_->chosenIndex, 1);
}

TEST_F(PracticeScreens, RankBadgeFromBothPlaces) {
  for (practice::RankPlace place : {practice::RankPlace::kRight, practice::RankPlace::kLeft}) {
    practice::TableState table = practice::DefaultTableState(11);
    table.rankPlace = place;
    ASSERT_EQ(Show(table), 11);
    screen_->ReadState();
    const Point o = screen_->GameOrigin();
    // Both places are 62 x 16 pixels, ends included, and the left one lies 124 pixels further
    // left. With the origin at (1000, 500) the right badge spans (816, 233) to (877, 248).
    const Rect badge = place == practice::RankPlace::kRight
                           ? Rect{o.x - 184, o.y - 267, o.x - 123, o.y - 252}
                           : Rect{o.x - 308, o.y - 267, o.x - 247, o.y - 252};
    // The expected pixels come from the same screen's own picture, so this checks where the badge
    // is taken from, not how it is drawn.
    const Bitmap expected = screen_->Pixels().CaptureRegion(badge);
    EXPECT_EQ(state_->rankImage.pixels, expected.pixels);
  }
}

TEST_F(PracticeScreens, BetAndCoinsAreReadBackExactly) {
  struct Case {
    std::int32_t bet;
    std::int64_t coins;
  };
  // The coins run from one digit to seven, and the amounts use all ten digits between them, with
  // repeated digits and zeros at the end. With three frames each, the 11 cases make 33 screens.
  const Case cases[] = {{200, 0},      {300, 5000}, {3000, 25000},   {2500, 1234567},
                        {1100, 98765}, {500, 7},    {1400, 9999999}, {800, 1000000},
                        {0, 3000},     {1700, 42},  {2000, 6543210}};
  for (const Case& c : cases) {
    for (std::int32_t frame = 0; frame <= 2; ++frame) {
      SCOPED_TRACE(::testing::Message()
                   << "bet " << c.bet << " coins " << c.coins << " frame " << frame);
      practice::TableState table = practice::DefaultTableState(8);
      table.bet = c.bet;
      table.coins = c.coins;
      table.frame = frame;
      ASSERT_EQ(Show(table), 8);
      screen_->ReadState();
      EXPECT_EQ(screen_->ReadBet(), c.bet);
      EXPECT_EQ(screen_->ReadCoins(), c.coins);
    }
  }
}

TEST_F(PracticeScreens, GameFoundWhereverItSitsInTheWindow) {
  for (const Point origin : {Point{420, 330}, Point{900, 700}, Point{1200, 350}}) {
    SCOPED_TRACE(::testing::Message() << origin.x << "," << origin.y);
    practice::TableState table = practice::DefaultTableState(8);
    table.windowWidth = 1600;
    table.windowHeight = 1000;
    table.origin = origin;
    ASSERT_EQ(Show(table), 8);
    // The origin counts from the window's corner, not the screen's: with the window at (40, 30), a
    // game at (420, 330) sits at (460, 360) on the screen but must still be reported as (420,
    // 330).
    EXPECT_EQ(screen_->GameOrigin(), origin);
  }
}

}  // namespace
}  // namespace kestrel
