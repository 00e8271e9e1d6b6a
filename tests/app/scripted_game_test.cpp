// The controller plays the scripted game on the simulated desktop for a
// virtual hour: every click lands on something clickable of the screen then
// showing, the counters agree with the game's own record, and the log reads
// back line by line.
#include <string>

#include "tests/app/controller_fixture.h"
#include "tests/support/event_log_lines.h"

namespace kestrel::testing {
namespace {

// The counting rule applied to the game's own record: the game was first
// seen busy in front (its welcome screen), then each start point it showed,
// with the balance and the free-spin lamp it really showed (a balance of 0
// reads as nothing, as on the screen).
CounterTally CountedFromTheGame(const std::vector<ScriptedGame::StartPoint>& shown) {
  const auto yes = [] { return true; };
  CounterTally t;
  CountRead(
      t, StateTemplate(), yes, [] { return 0; }, yes);
  StateString spinOffered = StateTemplate();
  spinOffered[SlotIndex(ButtonSlot::kSpin)] = 'X';
  for (const ScriptedGame::StartPoint& s : shown) {
    CountRead(
        t, spinOffered, yes, [&] { return static_cast<std::int32_t>(s.balance); },
        [&] { return s.redMark; });
  }
  return t;
}

// The balances of the first and the last start point that showed coins.
std::pair<std::int64_t, std::int64_t> FirstAndLastBalance(
    const std::vector<ScriptedGame::StartPoint>& shown) {
  std::vector<std::int64_t> balances;
  for (const ScriptedGame::StartPoint& s : shown) {
    if (s.balance != 0) balances.push_back(s.balance);
  }
  return {balances.front(), balances.back()};
}

class ScriptedHour : public ControllerTest {};

TEST_F(ScriptedHour, AutoPlayForAnHourWithAnHoursLimit) {
  settings_.playTime = 0;  // one hour
  PlayScriptedGame();
  Start();
  StartAutoPlay();
  Run(3600000);
  EXPECT_FALSE(settings_.alwaysPlayAgain) << "the hour is over";
  // Auto-play goes on to the game's next start point, and stops there.
  const std::int32_t spins = game_->SpinsPlayed();
  ASSERT_TRUE(RunUntil([this] { return !Controller().IsAutoPlaying(); }, 120000));
  EXPECT_EQ(game_->SpinsPlayed(), spins) << "SPIN is not pressed again";
  EXPECT_TRUE(game_->Showing() == kPlayScreen || game_->Showing() == kPlayAgainScreen);
  EXPECT_TRUE(settings_.alwaysPlayAgain) << "back on once auto-play is off";
  Run(2000);  // the monitoring step reads the screen where the game stopped

  // The game went through all its screens, and was played as it asked.
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    EXPECT_GT(game_->Shown().count(static_cast<ScreenMode>(mode)), 0u) << "never showed " << mode;
  }
  EXPECT_GT(game_->SpinsPlayed(), 500);
  EXPECT_EQ(game_->StrayClicks(), 0);
  for (const ScriptedGame::Click& c : game_->Clicks()) {
    if (!c.hit)
      ADD_FAILURE() << "click at " << c.screen.x << "," << c.screen.y << " on screen " << c.shown;
  }
  EXPECT_EQ(timers_.RefusedReentries(), 0u);

  // Counted exactly as the counting rule says: Kestrel read every start
  // point, its balance and its lamp, from the screen.
  const CounterTally expected = CountedFromTheGame(game_->StartPoints());
  EXPECT_EQ(Controller().Tally(), expected);
  const auto [first, last] = FirstAndLastBalance(game_->StartPoints());
  EXPECT_EQ(Controller().Tally().coins, last - first) << "the coins are the balance's whole move";

  EXPECT_EQ(view_.texts[kSpinsSlot], "Spins: " + std::to_string(expected.spins));
  EXPECT_EQ(view_.texts[kCoinsSlot], "Coins: " + std::to_string(expected.coins));

  // The log, line by line.
  std::uint64_t previous = 0;
  std::vector<Point> clicks;
  StateString lastState;
  std::string lastCounters;
  for (const std::string& line : LogLines()) {
    const std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    ASSERT_TRUE(space > 0 && line.find_first_not_of("0123456789") == space) << line;
    const std::uint64_t at = std::stoull(line.substr(0, space));
    EXPECT_GE(at, previous) << line;
    previous = at;
    const std::string event = line.substr(space + 1);
    EXPECT_TRUE(IsEventLine(event)) << line;
    Point p;
    if (std::sscanf(event.c_str(), "click %d,%d", &p.x, &p.y) == 2) clicks.push_back(p);
    if (event.rfind("state ", 0) == 0) {
      EXPECT_NE(event.substr(6, 22), lastState) << "a state is logged when it changes";
      lastState = event.substr(6, 22);
    }
    if (event.rfind("counters ", 0) == 0) lastCounters = event;
  }
  ASSERT_EQ(clicks.size(), game_->Clicks().size()) << "every click is logged";
  for (std::size_t i = 0; i < clicks.size(); ++i) EXPECT_EQ(clicks[i], game_->Clicks()[i].screen);
  EXPECT_EQ(lastCounters, "counters spins=" + std::to_string(expected.spins) +
                              " coins=" + std::to_string(expected.coins));
  EXPECT_EQ(LogEvents("autoplay"),
            (std::vector<std::string>{"autoplay on", "autoplay off reason=time-limit"}));
}

}  // namespace
}  // namespace kestrel::testing
