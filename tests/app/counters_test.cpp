// The Spins and Coins counters as the controller keeps them from what it
// reads on the practice screens, and the running-time clock.
#include "tests/app/controller_fixture.h"

namespace kestrel::testing {
namespace {

class CountersAndClock : public ControllerTest {
 protected:
  // With hints off no monitoring step asks the engine, so the counters depend on the reads alone.
  CountersAndClock() { settings_.alwaysHint = false; }

  // Shows the play screen with this balance and lets a monitoring step read it.
  void ShowBalance(std::int64_t coins, bool redMark = false) {
    // Each call starts from the default table, so a red mark set by one call does not carry over
    // to the next.
    practice::TableState table = practice::DefaultTableState(kPlayScreen);
    table.coins = coins;
    table.redMark = redMark;
    ShowTable(table);
    Run(500);
  }
  void ShowBusy() {
    ShowMode(kSpinningScreen);
    Run(1500);  // the game moved: the next ticks find it again
  }
  std::pair<std::string, std::string> Texts() const {
    return {view_.texts[kSpinsSlot], view_.texts[kCoinsSlot]};
  }
  using Texts_ = std::pair<std::string, std::string>;
};

TEST_F(CountersAndClock, InitialTexts) {
  Start();
  EXPECT_EQ(Texts(), Texts_("Spins: 0", "Coins: 0"));
  EXPECT_EQ(LogEvents("counters"), std::vector<std::string>{"counters spins=0 coins=0"});
}

TEST_F(CountersAndClock, FiveThousandThenFourThousandEightHundred) {
  ShowBalance(5000);
  Start();
  Run(3000);
  EXPECT_FALSE(Controller().Tally().counting) << "start points before the game was seen busy";
  EXPECT_EQ(LogEvents("counters").size(), 1u);

  ShowBusy();
  EXPECT_TRUE(Controller().Tally().counting);
  ShowBalance(5000);
  // The first balance read after the busy screen becomes the starting point: it is stored as 5000
  // and counts neither a spin nor coins.
  EXPECT_EQ(Controller().Tally(), (CounterTally{true, 5000, 0, 0}));
  EXPECT_EQ(Texts(), Texts_("Spins: 0", "Coins: 0"));

  ShowBusy();
  ShowBalance(4800);
  EXPECT_EQ(Controller().Tally(), (CounterTally{true, 4800, 1, -200}));
  EXPECT_EQ(Texts(), Texts_("Spins: 1", "Coins: -200"));
  Run(2000);
  EXPECT_EQ(Controller().Tally().spins, 1) << "an unchanged balance counts nothing";

  ShowBusy();
  // The balance rises by 5400 - 4800 = 600, so the coins go from -200 to 400. The red mark is what
  // keeps the spins at 1.
  ShowBalance(5400, /*redMark=*/true);
  EXPECT_EQ(Texts(), Texts_("Spins: 1", "Coins: 400")) << "a free spin moves the coins only";
  EXPECT_EQ(LogEvents("counters").back(), "counters spins=1 coins=400");
}

TEST_F(CountersAndClock, BusyBehindAnotherWindowDoesNotStartCounting) {
  ShowBusy();
  // The editor stays in the foreground to the end, so the same balances that count a spin in the
  // test above leave the tally untouched here.
  const WindowId editor = AddEditorWindow();
  desktop_.SetForeground(editor);
  Start();
  Run(3000);
  ShowBalance(5000);
  ShowBusy();
  ShowBalance(4800);
  EXPECT_FALSE(Controller().Tally().counting);
  EXPECT_EQ(Texts(), Texts_("Spins: 0", "Coins: 0"));
}

TEST_F(CountersAndClock, TheClockShowsFromAMinuteAfterStart) {
  ShowMode(kSpinningScreen);
  Start();
  Run(10000);
  StartAutoPlay();
  const std::uint64_t pressed = timers_.Now();
  const std::time_t pressedSeconds = clock_.CalendarSeconds();
  ASSERT_LT(pressed, 60000u);
  // Two starting points are in play: the clock is armed 60 s after Start but counts from the
  // moment auto-play began. This run stops at 59999 ms. With auto-play begun near 10 s, the
  // reading at 61 s is about 51 s, and whole seconds can make it 50.
  Run(static_cast<std::uint32_t>(60000 - pressed - 1));
  EXPECT_FALSE(Controller().IsClockArmed());
  EXPECT_EQ(view_.texts[kClockSlot], "") << "nothing shown in the first minute";
  Run(1);
  EXPECT_TRUE(Controller().IsClockArmed());
  Run(1000);
  const std::string shown = view_.texts[kClockSlot];
  EXPECT_TRUE(shown == "00:00:50" || shown == "00:00:51") << shown;
  EXPECT_EQ(shown, FormatRunningTime(clock_.CalendarSeconds() - pressedSeconds));

  // The hours wrap at 24: 25 h 3 min read 01:03:00.
  clock_.Advance(static_cast<std::uint32_t>(
      (25 * 3600 + 180 - (clock_.CalendarSeconds() - pressedSeconds)) * 1000 - 1000));
  // The advance stopped 1000 ms short of the target, and this run covers them. 25 * 3600 + 180 =
  // 90180 s, less the 86400 s of a day, leaves 3780 s, or 1 h 3 min.
  Run(1000);
  EXPECT_EQ(view_.texts[kClockSlot], "01:03:00");

  Controller().ToggleAutoPlay();
  Run(5000);
  EXPECT_EQ(view_.texts[kClockSlot], "01:03:00") << "keeps its last text once stopped";
  EXPECT_TRUE(Firings(kClockArmTimer).size() == 1u) << "armed once";
}

TEST_F(CountersAndClock, AutoPlayCountsTheSpinsItPlays) {
  // The busy screen has to be read before the balance of 5000, or counting would not be on. The
  // drop to 4900 then gives one spin and -100 coins.
  ShowBusy();
  Start();
  Run(1000);
  ShowBalance(5000);
  StartAutoPlay();
  Run(500);  // presses SPIN
  ShowBusy();
  ShowBalance(4900);
  Run(3010);
  EXPECT_EQ(Controller().Tally(), (CounterTally{true, 4900, 1, -100}));
}

}  // namespace
}  // namespace kestrel::testing
