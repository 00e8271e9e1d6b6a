// Auto-play and Play Hint: switching on and off, the tick and its period,
// the stop rules, the foreground watchdog, the engine's result poll, and
// timers served while a handler waits.
#include <algorithm>
#include <cmath>

#include "app/screen_options_of.h"
#include "tests/app/controller_fixture.h"

namespace kestrel::testing {
namespace {

class AutoPlay : public ControllerTest {
 protected:
  // Whether every click so far landed inside `r` (window-relative).
  bool AllClicksIn(const Rect& r) const {
    const std::vector<Point> clicks = Clicks();
    return std::all_of(clicks.begin(), clicks.end(), [&](Point p) {
      return r.Contains({p.x - kBrowserRect.left, p.y - kBrowserRect.top});
    });
  }
  bool AutoPlayTimersRun() const {
    return timers_.IsSet(kAutoPlayTimer) || timers_.IsSet(kClockTimer) ||
           timers_.IsSet(kForegroundTimer) || timers_.IsSet(kPlayTimeTimer);
  }
};

TEST_F(AutoPlay, NothingHappensWhileTheGameCannotBeLocated) {
  WindowInfo info;
  info.title = "News - Chromium";
  info.className = "Chromium";
  info.outer = kBrowserRect;
  info.visible = true;
  browser_ = desktop_.AddWindow(info);
  Start();
  Run(1000);
  Controller().ToggleAutoPlay();
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_FALSE(AutoPlayTimersRun());
  EXPECT_TRUE(view_.looks.empty()) << "the button keeps its AUTOPLAY look";
  EXPECT_EQ(desktop_.CursorPosition(), Point(700, 900)) << "the cursor stays";
  EXPECT_TRUE(LogEvents("autoplay").empty());
  Controller().PlayHint();
  EXPECT_FALSE(Controller().IsAutoPlaying());
}

TEST_F(AutoPlay, OnAndOffWithTheButton) {
  settings_.playTime = 0;
  ShowMode(kPlayScreen);
  Start();
  StartAutoPlay();
  EXPECT_EQ(view_.looks, std::vector<bool>{true});
  EXPECT_EQ(timers_.PeriodOf(kAutoPlayTimer), kFirstAutoPlayTickMs);
  EXPECT_EQ(timers_.PeriodOf(kClockTimer), kClockTickMs);
  EXPECT_EQ(timers_.PeriodOf(kForegroundTimer), kForegroundCheckMs);
  EXPECT_EQ(timers_.PeriodOf(kPlayTimeTimer), 3600000u);
  EXPECT_EQ(desktop_.CursorPosition(), Point(700, 875)) << "moved 25 px up, off the button";
  Run(5000);
  EXPECT_EQ(Controller().Status(), kStatusPlaying);
  EXPECT_FALSE(Clicks().empty());
  EXPECT_TRUE(AllClicksIn(OnTable(practice::kSpinOffset)));

  Controller().ToggleAutoPlay();
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_FALSE(AutoPlayTimersRun());
  EXPECT_EQ(view_.looks, (std::vector<bool>{true, false}));
  EXPECT_EQ(LogEvents("autoplay"),
            (std::vector<std::string>{"autoplay on", "autoplay off reason=button"}));
  const std::size_t clicks = Clicks().size();
  Run(5000);
  EXPECT_EQ(Clicks().size(), clicks);
  EXPECT_EQ(Controller().Status(), kStatusMonitoring);
}

TEST_F(AutoPlay, WithoutATimeLimitTheLimitTimerIsNeverSet) {
  settings_.playTime = 6;
  ShowMode(kPlayScreen);
  Start();
  StartAutoPlay();
  Run(10000);
  Controller().ToggleAutoPlay();
  EXPECT_TRUE(SetTimes(kPlayTimeTimer).empty());
}

TEST_F(AutoPlay, FirstTickAfterHalfASecondThenEveryPlaySpeedSteps) {
  for (const std::int32_t speed : {10, 1, 4}) {
    SCOPED_TRACE(speed);
    settings_.playSpeed = speed;
    ShowMode(kPlayScreen);
    if (!controller_) Start();
    StartAutoPlay();
    timers_.ClearHistory();
    const std::uint64_t pressed = timers_.Now();
    Run(20000);
    Controller().ToggleAutoPlay();

    const std::vector<std::uint64_t> ticks = Firings(kAutoPlayTimer);
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_EQ(ticks[0], pressed + kFirstAutoPlayTickMs);
    // Each tick comes one period after the previous tick set the timer
    // again (a click inside a tick takes a little time of its own).
    std::vector<VirtualTimers::Entry> sets;
    for (const VirtualTimers::Entry& e : timers_.History()) {
      if (e.id == kAutoPlayTimer && e.kind == VirtualTimers::Entry::Kind::kSet) sets.push_back(e);
    }
    ASSERT_EQ(sets.size(), ticks.size()) << "every tick sets the timer again";
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      EXPECT_EQ(sets[i - 1].ms, static_cast<std::uint32_t>(speed) * 301u);
      EXPECT_EQ(ticks[i] - sets[i - 1].at, static_cast<std::uint32_t>(speed) * 301u) << i;
    }
  }
}

TEST_F(AutoPlay, PlayHintLeavesTheCursorWhereItIs) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  Controller().PlayHint();
  EXPECT_TRUE(Controller().IsAutoPlaying());
  EXPECT_TRUE(Controller().IsPlayingHint());
  EXPECT_EQ(desktop_.CursorPosition(), Point(700, 900));
  EXPECT_TRUE(desktop_.Events().empty());
}

TEST_F(AutoPlay, PlayHintPlaysOneMoveThatTheEngineAnswersAtOnce) {
  ShowMode(kRefillScreen);  // CLAIM (3) and CONTINUE (7): the lower one
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  Controller().PlayHint();
  const std::uint64_t pressed = timers_.Now();
  Run(500);
  EXPECT_FALSE(Controller().IsAutoPlaying()) << "off in the step that played";
  EXPECT_FALSE(Controller().IsPlayingHint());
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_TRUE(AllClicksIn(Screen().Buttons()[3]));
  EXPECT_TRUE(practice::At(practice::At(practice::OriginOf(table_), practice::kClaimOffset),
                           practice::kClaimBody)
                  .Contains({Clicks()[0].x - kBrowserRect.left, Clicks()[0].y - kBrowserRect.top}))
      << "on CLAIM as drawn";
  EXPECT_EQ(Firings(kAutoPlayTimer).size(), 1u) << "one tick";
  const std::vector<std::string> events = LogLines();
  const auto click = std::find_if(events.begin(), events.end(), [](const std::string& l) {
    return l.find(" click ") != std::string::npos;
  });
  ASSERT_NE(click, events.end());
  EXPECT_EQ(std::next(click)->substr(std::next(click)->find(' ') + 1),
            "autoplay off reason=play-hint-done")
      << "switched off right after the click";
  EXPECT_GE(*LogTimeOf("autoplay off reason=play-hint-done"), pressed + 500);
}

TEST_F(AutoPlay, PlayHintWithoutAMoveGivesUpAfterThreeSeconds) {
  settings_.playSpeed = 1;
  ShowMode(kSpinningScreen);
  Start();
  // The monitoring step has searched this state already: no new search.
  ASSERT_TRUE(RunUntilMonitoring());
  Run(1000);
  const int searches = gate_.Started();
  Controller().PlayHint();
  const std::uint64_t pressed = timers_.Now();
  ASSERT_TRUE(RunUntil([this] { return !Controller().IsAutoPlaying(); }, 10000));
  EXPECT_EQ(gate_.Started(), searches);
  // Ticks at 500, 801, ... ms: the first at 3000 ms or more is 500 + 9 x 301.
  EXPECT_EQ(LogTimeOf("autoplay off reason=play-hint-timeout"), pressed + 500 + 9 * 301);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(AutoPlay, PlayHintPlaysTheSearchResultThroughTimer112) {
  ShowPlayScreenWithoutSpin();
  PutBoardWithAMove();
  settings_.alwaysHint = false;
  gate_.Close();
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  Controller().PlayHint();
  ASSERT_TRUE(RunUntil([this] { return timers_.IsSet(kPlayPollTimer); }, 1000));
  EXPECT_FALSE(Controller().IsStepReady());
  Run(3000);
  EXPECT_TRUE(Controller().IsAutoPlaying()) << "waits for the search, however long";
  EXPECT_TRUE(Clicks().empty());
  gate_.Open();
  Run(20);
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_TRUE(Controller().IsStepReady());
  EXPECT_FALSE(timers_.IsSet(kAutoPlayTimer));
  // Move 21 clicks near the first hint point, then near the second.
  const std::vector<Point> clicks = Clicks();
  ASSERT_EQ(clicks.size(), 2u);
  const Point first = OnScreen(state_.firstHint.load());
  const Point second = OnScreen(state_.secondHint.load());
  EXPECT_LE(std::abs(clicks[0].x - first.x), 3);
  EXPECT_LE(std::abs(clicks[0].y - first.y), 3);
  EXPECT_LE(std::abs(clicks[1].x - second.x), 3);
  EXPECT_LE(std::abs(clicks[1].y - second.y), 3);
  EXPECT_TRUE(LogTimeOf("autoplay off reason=play-hint-done").has_value());
}

TEST_F(AutoPlay, APlayHintThatCannotStartLeavesNoTrace) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  // The page changes just before the press: the game is no longer there.
  desktop_.SetPixels(browser_, Bitmap::Make(kBrowserRect.Width(), kBrowserRect.Height(), 24));
  ASSERT_TRUE(Screen().IsReady());
  Controller().PlayHint();
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_FALSE(Controller().IsPlayingHint());
  // The next AutoPlay is a whole auto-play, not a Play Hint.
  ShowMode(kPlayScreen);
  StartAutoPlay();
  EXPECT_EQ(desktop_.CursorPosition(), Point(700, 875));
  Run(10000);
  EXPECT_TRUE(Controller().IsAutoPlaying());
  EXPECT_GT(Clicks().size(), 2u);
}

TEST_F(AutoPlay, PlayHintRefuses) {
  ShowMode(kPlayScreen);
  Start();
  Controller().PlayHint();
  EXPECT_FALSE(Controller().IsAutoPlaying()) << "before the game area is located";
  StartAutoPlay();
  Controller().PlayHint();
  EXPECT_FALSE(Controller().IsPlayingHint()) << "while auto-play runs";
}

TEST_F(AutoPlay, PlayAgainOffStopsAtAStartPointWithoutPlaying) {
  settings_.alwaysPlayAgain = false;
  settings_.playTime = 6;
  for (const std::int32_t mode : {kPlayScreen, kPlayAgainScreen}) {
    SCOPED_TRACE(mode);
    desktop_.ClearEvents();
    ShowMode(mode);
    if (!controller_) Start();
    StartAutoPlay();
    Run(500);
    EXPECT_FALSE(Controller().IsAutoPlaying());
    EXPECT_TRUE(Clicks().empty());
    EXPECT_EQ(LogEvents("autoplay").back(), "autoplay off reason=play-again-off");
    EXPECT_FALSE(settings_.alwaysPlayAgain) << "without a time limit it stays the user's choice";
  }
  // Other screens are played as usual.
  ShowMode(kRankScreen);
  StartAutoPlay();
  Run(500);
  EXPECT_TRUE(Controller().IsAutoPlaying());
  EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(AutoPlay, TheTimeLimitStopsAtTheNextStartPoint) {
  settings_.playTime = 0;  // one hour
  ShowMode(kSpinningScreen);
  Start();
  StartAutoPlay();
  const std::uint64_t pressed = timers_.Now();
  EXPECT_EQ(Screen().Options(), ScreenOptionsOf(settings_));
  Run(1000);
  // Most of the hour in one step, as if the program had been held up; the
  // timers that came due meanwhile fire late, once each. (The scripted
  // game's test plays through a whole hour.)
  clock_.Advance(3600000 - 2000);
  Run(999);
  EXPECT_TRUE(settings_.alwaysPlayAgain);
  Run(1);
  EXPECT_FALSE(settings_.alwaysPlayAgain) << "switched off in memory when the hour is over";
  EXPECT_FALSE(Screen().Options().alwaysPlayAgain) << "and the game screen follows";
  EXPECT_EQ(Firings(kPlayTimeTimer), std::vector<std::uint64_t>{pressed + 3600000});

  // Auto-play goes on through a pick screen...
  ShowMode(kPickScreen);
  Run(10000);
  EXPECT_TRUE(Controller().IsAutoPlaying());
  EXPECT_FALSE(Clicks().empty()) << "the pumpkins are picked";
  // ...and stops at the play screen, without pressing SPIN.
  desktop_.ClearEvents();
  ShowMode(kPlayScreen);
  Run(3010);
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(LogEvents("autoplay").back(), "autoplay off reason=time-limit");
  EXPECT_TRUE(settings_.alwaysPlayAgain) << "back on once auto-play is off";
  EXPECT_TRUE(Screen().Options().alwaysPlayAgain);
}

TEST_F(AutoPlay, HoldingTheMouseStillForThreeSecondsStops) {
  settings_.playSpeed = 1;
  ShowMode(kSpinningScreen);
  Start();
  StartAutoPlay();
  Run(2000);
  desktop_.SetCursor({300, 300});
  desktop_.HoldButton(MouseButton::kLeft, true);
  timers_.ClearHistory();
  const std::uint64_t held = timers_.Now();
  ASSERT_TRUE(RunUntil([this] { return !Controller().IsAutoPlaying(); }, 10000));
  // The first tick that sees the button held takes the cursor's place; the
  // tick 3000 ms or more after it stops auto-play.
  const std::uint64_t firstHeldTick = Firings(kAutoPlayTimer).front();
  EXPECT_LT(firstHeldTick, held + 301);
  EXPECT_EQ(LogTimeOf("autoplay off reason=mouse-held"), firstHeldTick + 10 * 301);
}

TEST_F(AutoPlay, NoClickGoesOutWhileTheUserHoldsTheButton) {
  settings_.playSpeed = 1;
  ShowMode(kPlayScreen);
  Start();
  StartAutoPlay();
  ASSERT_TRUE(RunUntil([this] { return !Clicks().empty(); }, 10000));
  desktop_.SetCursor({300, 300});
  desktop_.HoldButton(MouseButton::kLeft, true);
  const std::size_t before = Clicks().size();
  ASSERT_TRUE(RunUntil([this] { return !Controller().IsAutoPlaying(); }, 10000));
  EXPECT_EQ(Clicks().size(), before) << "SPIN was on offer all along";
  EXPECT_EQ(LogEvents("autoplay").back(), "autoplay off reason=mouse-held");
}

TEST_F(AutoPlay, HoldingTheMouseWhileDraggingOrOverAutoPlayGoesOn) {
  settings_.playSpeed = 1;
  ShowMode(kSpinningScreen);
  Start();
  StartAutoPlay();
  desktop_.HoldButton(MouseButton::kLeft, true);
  for (int step = 0; step < 30; ++step) {  // dragging: 20 px every 301 ms
    desktop_.SetCursor({300 + 20 * step, 300});
    Run(301);
  }
  EXPECT_TRUE(Controller().IsAutoPlaying()) << "a drag is no hold";
  desktop_.SetCursor({view_.autoPlayButton.left + 10, view_.autoPlayButton.top + 10});
  Run(10000);
  EXPECT_TRUE(Controller().IsAutoPlaying()) << "held over the AutoPlay button itself";
  desktop_.SetCursor({view_.autoPlayButton.left - 30, view_.autoPlayButton.top + 10});
  Run(3500);
  EXPECT_FALSE(Controller().IsAutoPlaying()) << "held still beside it";
}

TEST_F(AutoPlay, TheGameWindowGoingAwayStops) {
  ShowMode(kPlayScreen);
  Start();
  StartAutoPlay();
  Run(1000);
  desktop_.RemoveWindow(browser_);
  Run(3010);
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_EQ(LogEvents("autoplay").back(), "autoplay off reason=window-gone");
  EXPECT_EQ(LogEvents("window").back(), "window none");
  Run(500);
  EXPECT_EQ(Controller().Status(), kStatusGameNotFound);
}

TEST_F(AutoPlay, TheWatchdogBringsTheGameBackAfterItsGrace) {
  ShowMode(kSpinningScreen);
  Start();
  StartAutoPlay();
  const WindowId editor = AddEditorWindow();
  Run(1000);
  // Just after a check the editor takes the focus.
  ASSERT_TRUE(RunUntil([this] { return !Firings(kForegroundTimer).empty(); }, 1000));
  timers_.ClearHistory();
  desktop_.SetForeground(editor);
  const std::uint64_t lost = timers_.Now();
  Run(500);  // the first check that sees the loss grants the grace
  EXPECT_EQ(timers_.PeriodOf(kForegroundTimer), kForegroundGraceMs);
  Run(2999);
  EXPECT_EQ(desktop_.Foreground(), editor);
  Run(1);
  EXPECT_EQ(desktop_.Foreground(), browser_) << "brought back 3000 ms after the first check";
  EXPECT_EQ(timers_.Now(), lost + 3500);
  EXPECT_EQ(timers_.PeriodOf(kForegroundTimer), kForegroundCheckMs);

  // The game regains the focus by itself during a grace: the grace stays
  // granted, and the next loss is corrected at the first check that sees it.
  desktop_.SetForeground(editor);
  Run(500);
  ASSERT_EQ(timers_.PeriodOf(kForegroundTimer), kForegroundGraceMs);
  desktop_.SetForeground(browser_);
  Run(3000);
  desktop_.SetForeground(editor);
  Run(500);
  EXPECT_EQ(desktop_.Foreground(), browser_);
}

TEST_F(AutoPlay, TheWatchdogNeverPullsWhileTheUserHoldsTheMouse) {
  ShowMode(kSpinningScreen);
  Start();
  StartAutoPlay();
  const WindowId editor = AddEditorWindow();
  // Held over the AutoPlay button, so the hold does not stop auto-play.
  desktop_.SetCursor({view_.autoPlayButton.left + 5, view_.autoPlayButton.top + 5});
  desktop_.HoldButton(MouseButton::kLeft, true);
  desktop_.SetForeground(editor);
  Run(20000);
  EXPECT_TRUE(Controller().IsAutoPlaying());
  EXPECT_EQ(desktop_.Foreground(), editor);
  desktop_.HoldButton(MouseButton::kLeft, false);
  Run(4000);
  EXPECT_EQ(desktop_.Foreground(), browser_);
}

TEST_F(AutoPlay, SwitchingOffWhileTimer112Polls) {
  ShowPlayScreenWithoutSpin();
  PutBoardWithAMove();
  settings_.alwaysHint = false;
  gate_.Close();
  Start();
  StartAutoPlay();
  ASSERT_TRUE(RunUntil([this] { return timers_.IsSet(kPlayPollTimer); }, 1000));
  Run(1000);
  EXPECT_TRUE(timers_.IsSet(kAutoPlayTimer)) << "the tick and its stop rules go on";
  Controller().ToggleAutoPlay();
  EXPECT_FALSE(Controller().IsAutoPlaying());
  EXPECT_TRUE(timers_.IsSet(kPlayPollTimer)) << "the poll completes on its own";

  // Show Hint and Play Hint wait for it.
  const std::size_t states = view_.states.size();
  Controller().ShowHint();
  Controller().PlayHint();
  EXPECT_EQ(view_.states.size(), states);
  EXPECT_FALSE(Controller().IsAutoPlaying());

  gate_.Open();
  Run(20);
  EXPECT_FALSE(timers_.IsSet(kPlayPollTimer));
  EXPECT_TRUE(Controller().IsStepReady());
  EXPECT_FALSE(timers_.IsSet(kAutoPlayTimer));
  EXPECT_TRUE(Clicks().empty()) << "the move found is not played";
  EXPECT_NE(state_.firstHint.load(), kNoPoint);
  Controller().ShowHint();
  EXPECT_EQ(view_.states.size(), states + 1) << "Show Hint works again";
}

TEST_F(AutoPlay, TheSearchResultIsPlayedAndTheTickPeriodRestarts) {
  ShowPlayScreenWithoutSpin();
  PutBoardWithAMove();
  settings_.alwaysHint = false;
  gate_.Close();
  Start();
  StartAutoPlay();
  ASSERT_TRUE(RunUntil([this] { return timers_.IsSet(kPlayPollTimer); }, 1000));
  Run(5000);
  EXPECT_TRUE(Clicks().empty()) << "no second step while the first waits";
  timers_.ClearHistory();
  gate_.Open();
  Run(20);
  EXPECT_EQ(Clicks().size(), 2u) << "both hint points";
  EXPECT_TRUE(Controller().IsAutoPlaying());
  EXPECT_EQ(SetTimes(kAutoPlayTimer), std::vector<std::uint64_t>{timers_.Now()})
      << "the poll sets the tick again from now";
  EXPECT_EQ(timers_.PeriodOf(kAutoPlayTimer), 3010u);
}

TEST_F(AutoPlay, HandlersServedInsideAWaitNeverRunInsideThemselves) {
  // Every repaint of the display serves the event loop for a second, so
  // that the handlers run inside one another wherever they show a state.
  bool pumping = false;
  view_.duringShowState = [&] {
    if (pumping) return;
    pumping = true;
    timers_.WaitPumping(1000);
    pumping = false;
  };
  settings_.playSpeed = 1;
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  Run(5000);
  ShowPlayScreenWithoutSpin();
  PutBoardWithAMove();
  Controller().ShowHint();
  Run(5000);
  ShowMode(kPlayScreen);
  Controller().ToggleAutoPlay();
  Run(20000);
  EXPECT_GT(Clicks().size(), 5u);
  EXPECT_TRUE(AllClicksIn(OnTable(practice::kSpinOffset)));
  Controller().ToggleAutoPlay();
  EXPECT_EQ(timers_.RefusedReentries(), 0u);

  // A move list of two entries waits between them while the timers run.
  Controller().ToggleAutoPlay();
  desktop_.ClearEvents();
  Screen().PlayMoves({12, 12});
  EXPECT_GE(Clicks().size(), 3u) << "the two entries, and the ticks served in between";
  EXPECT_EQ(timers_.RefusedReentries(), 0u);
}

TEST_F(AutoPlay, FromSearchingStraightToAutoPlay) {
  ShowMode(kPlayScreen);
  Start();
  // Pressed before the first search tick: AutoPlay locates the game itself
  // (the game lies in the part of the window searched first).
  Controller().ToggleAutoPlay();
  ASSERT_TRUE(Controller().IsAutoPlaying());
  EXPECT_TRUE(view_.statusWrites.empty());
  Run(600);
  EXPECT_EQ(Controller().Status(), kStatusPlaying);
}

TEST_F(AutoPlay, StoppingWhenTheGameAreaIsGoneLeadsToSearching) {
  ShowMode(kPlayScreen);
  Start();
  StartAutoPlay();
  Run(1000);
  // The page shows something else; auto-play is stopped by hand.
  desktop_.SetPixels(browser_, Bitmap::Make(kBrowserRect.Width(), kBrowserRect.Height(), 24));
  Run(4000);
  Controller().ToggleAutoPlay();
  Run(500);
  EXPECT_EQ(Controller().Status(), kStatusSearching);
}

}  // namespace
}  // namespace kestrel::testing
