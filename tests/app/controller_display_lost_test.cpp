// The display going away for good: whatever the controller was doing, it
// stops auto-play, says so once in the status line and the log, and asks the
// dead desktop nothing more.
#include <algorithm>

#include "tests/app/controller_fixture.h"

namespace kestrel::testing {
namespace {

// What the controller was doing when the display went.
enum class Moment {
  // The browser window is never added for this value, so the desktop has no game window from the
  // start.
  kNoGameWindow,
  kMonitoring,
  kAutoPlayClicking,
  // The two engine values differ in the timer that polls for the result: kPlayPollTimer here,
  // kHintPollTimer for Show Hint.
  kAutoPlayWaitingForTheEngine,
  kShowHintWaitingForTheEngine,
};

// Runs one test body once for each Moment. BringTo sets the scene and tells whether auto-play was
// on, which decides what the log and the button look must show after the loss.
class DisplayLost : public ControllerTest, public ::testing::WithParamInterface<Moment> {
 protected:
  // A board on which the engine searches for its move, and the search's
  // worker held back until the gate opens.
  void StartWithASearchHeldBack() {
    ShowPlayScreenWithoutSpin();
    PutBoardWithAMove();
    settings_.alwaysHint = false;
    // Closed before Start, so that a worker started later waits in the gate. While it is closed,
    // the fixture also skips joining the worker before each timer firing; a join then would block
    // for good.
    gate_.Close();
    Start();
  }
  // Brings the controller to `moment`; whether auto-play is on then.
  bool BringTo(Moment moment) {
    switch (moment) {
      case Moment::kNoGameWindow:
        Start();
        Run(1000);
        EXPECT_EQ(Controller().Status(), kStatusGameNotFound);
        return false;
      case Moment::kMonitoring:
        ShowMode(kPlayScreen);
        Start();
        EXPECT_TRUE(RunUntilMonitoring());
        return false;
      case Moment::kAutoPlayClicking:
        settings_.playTime = 0;  // one hour: the limit's timer runs too
        ShowMode(kPlayScreen);
        Start();
        StartAutoPlay();
        // The first tick comes 500 ms after the press and the next about 3010 ms later at the
        // default play speed, so 4000 ms covers two ticks.
        Run(4000);
        EXPECT_FALSE(Clicks().empty());
        return true;
      case Moment::kAutoPlayWaitingForTheEngine:
        StartWithASearchHeldBack();
        StartAutoPlay();
        EXPECT_TRUE(RunUntil([this] { return timers_.IsSet(kPlayPollTimer); }, 1000));
        return true;
      case Moment::kShowHintWaitingForTheEngine:
        StartWithASearchHeldBack();
        EXPECT_TRUE(RunUntilMonitoring());
        Controller().ShowHint();
        // ShowHint sets the poll timer within the call itself; no virtual time passes before this
        // check.
        EXPECT_TRUE(timers_.IsSet(kHintPollTimer));
        return false;
    }
    // Every enumerator returns inside the switch; this covers a value that matches no case.
    return false;
  }
  // Whether a timer that asks the desktop something is set.
  bool DesktopTimersRun() const {
    // kClockTimer is not in the list, so a clock that goes on ticking does not count as asking the
    // desktop.
    for (const TimerId id : {kSearchTimer, kAutoPlayTimer, kPlayTimeTimer, kForegroundTimer,
                             kHintPollTimer, kPlayPollTimer}) {
      if (timers_.IsSet(id)) return true;
    }
    return false;
  }
};

TEST_P(DisplayLost, ItStopsAndIsSaidOnce) {
  const bool autoPlaying = BringTo(GetParam());
  // BringTo returns a value, so it can only use EXPECT checks, which do not stop the test. A
  // failed one ends it here.
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Controller().IsAutoPlaying(), autoPlaying);
  const std::size_t clicks = Clicks().size();
  const std::size_t statusLines = LogEvents("status").size();

  desktop_.SetConnectionLost(true);
  // Opened only after the loss, so a held-back search finishes when the desktop is already dead,
  // and its move must not be clicked. For the other moments the gate is open already.
  gate_.Open();
  Run(kSearchTickMs);
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_EQ(Controller().Status(), kStatusDisplayLost);
  EXPECT_EQ(view_.texts[kStatusSlot], kStatusDisplayLost);
  EXPECT_FALSE(DesktopTimersRun()) << "nothing is left to ask the desktop";
  // Calls made up to the moment of noticing are allowed; only a rise of this count during the next
  // hour fails the test.
  const int callsWhenNoticed = desktop_.CallsWhileLost();

  // An hour later nothing more has been asked, shown or logged.
  timers_.ClearHistory();
  // As long as the play-time limit set for kAutoPlayClicking (3600000 ms), so that timer would
  // come due in this stretch if it were still set.
  Run(3600 * 1000);
  EXPECT_EQ(desktop_.CallsWhileLost(), callsWhenNoticed) << "no call on the dead desktop";
  EXPECT_TRUE(Firings(kSearchTimer).empty());
  EXPECT_TRUE(Firings(kAutoPlayTimer).empty());
  EXPECT_EQ(Clicks().size(), clicks) << "no click after the loss";
  EXPECT_EQ(view_.statusWrites.back(), kStatusDisplayLost);
  EXPECT_EQ(LogEvents("display"), std::vector<std::string>{"display lost"});
  const std::vector<std::string> statuses = LogEvents("status");
  ASSERT_EQ(statuses.size(), statusLines + 1) << "the status line changed once";
  EXPECT_EQ(statuses.back(), R"(status "Display lost")");
  const std::vector<std::string> autoPlay = LogEvents("autoplay");
  const std::string stopped = "autoplay off reason=display-lost";
  if (autoPlaying) {
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(autoPlay.empty());
    EXPECT_EQ(autoPlay.back(), stopped);
    EXPECT_FALSE(view_.looks.back()) << "the AutoPlay button shows AUTOPLAY again";
  } else {
    EXPECT_EQ(std::count(autoPlay.begin(), autoPlay.end(), stopped), 0);
  }
}

// Turns the parameter into the last part of the test's name, so kMonitoring (value 1) gives
// "Monitoring". The names are indexed by the enumerator's value and must keep the order of Moment,
// one for each.
std::string MomentName(const ::testing::TestParamInfo<Moment>& info) {
  constexpr const char* kNames[] = {"NoGameWindow", "Monitoring", "AutoPlayClicking",
                                    "AutoPlayWaitingForTheEngine", "ShowHintWaitingForTheEngine"};
  return kNames[static_cast<std::size_t>(info.param)];
}

// A new Moment is tested only once it is listed here as well.
INSTANTIATE_TEST_SUITE_P(Controller, DisplayLost,
                         ::testing::Values(Moment::kNoGameWindow, Moment::kMonitoring,
                                           Moment::kAutoPlayClicking,
                                           Moment::kAutoPlayWaitingForTheEngine,
                                           Moment::kShowHintWaitingForTheEngine),
                         MomentName);

class DisplayLostButtons : public ControllerTest {};

TEST_F(DisplayLostButtons, DoNothingAfterwards) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  desktop_.SetConnectionLost(true);
  Run(kSearchTickMs);
  ASSERT_EQ(Controller().Status(), kStatusDisplayLost);
  // The whole log is kept, not just some events, so a line of whatever kind written after the
  // presses fails the comparison.
  const std::vector<std::string> lines = LogLines();
  const int calls = desktop_.CallsWhileLost();
  const std::size_t states = view_.states.size();

  Controller().ToggleAutoPlay();
  Controller().PlayHint();
  Controller().ShowHint();
  Run(10000);
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_FALSE(Controller().IsPlayingHint());
  EXPECT_EQ(view_.states.size(), states) << "no read for Show Hint";
  EXPECT_EQ(LogLines(), lines);
  EXPECT_EQ(desktop_.CallsWhileLost(), calls);
}

TEST_F(DisplayLostButtons, AutoPlayPressedBeforeAnyTickNoticedTheLoss) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  desktop_.SetConnectionLost(true);
  // No virtual time runs between the loss and this press, so no timer handler can have noticed it
  // first.
  Controller().ToggleAutoPlay();
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_EQ(Controller().Status(), kStatusDisplayLost) << "the press finds out at once";
  EXPECT_TRUE(LogEvents("autoplay").empty()) << "auto-play never went on";
  EXPECT_EQ(LogEvents("display"), std::vector<std::string>{"display lost"});
}

}  // namespace
}  // namespace kestrel::testing
