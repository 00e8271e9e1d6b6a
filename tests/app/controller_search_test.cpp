// Searching and monitoring: the status line in every mode, the bug-report
// pause, the monitoring step with and without hints, and Show Hint.
#include <algorithm>

#include "app/screen_options_of.h"
#include "tests/app/controller_fixture.h"

namespace kestrel::testing {
namespace {

class SearchAndMonitor : public ControllerTest {};

// Time here is simulated: 499 ms stops one short of the first tick and the next Run(1) lands on
// it. The 2000 ms after that hold four more ticks, at 1000, 1500, 2000 and 2500, which makes five
// writes in all.
TEST_F(SearchAndMonitor, NoGameWindow) {
  Start();
  Run(499);
  EXPECT_TRUE(view_.statusWrites.empty()) << "the status line is empty until the first tick";
  Run(1);
  ASSERT_EQ(view_.statusWrites, std::vector<std::string>{kStatusGameNotFound});
  Run(2000);
  EXPECT_EQ(view_.statusWrites.size(), 5u) << "rewritten at every search tick";
  EXPECT_EQ(LogEvents("status"), std::vector<std::string>{R"(status "Game Not Found")"})
      << "logged once: the text did not change";
}

TEST_F(SearchAndMonitor, GameWindowWithoutTheGame) {
  WindowInfo info;
  info.title = "News - Chromium";
  info.className = "Chromium";
  info.outer = kBrowserRect;
  info.visible = true;
  browser_ = desktop_.AddWindow(info);
  desktop_.SetForeground(browser_);
  Start();
  Run(500);
  EXPECT_EQ(Controller().Status(), kStatusSearchingZoomPending)
      << "the zoom reset is owed to the new window for its first 3 s";
  // The window was first seen at the 500 ms tick, so its 3 s are up at 500 + 3000 = 3500 ms, where
  // this run ends.
  Run(3000);
  EXPECT_EQ(Controller().Status(), kStatusSearching);
  EXPECT_EQ(LogEvents("zoom-reset"), std::vector<std::string>{"zoom-reset 0x400001"});
  const std::vector<std::string> expected = {
      R"(window 0x400001 "News - Chromium")",
  };
  EXPECT_EQ(LogEvents("window"), expected);

  desktop_.RemoveWindow(browser_);
  Run(500);
  EXPECT_EQ(Controller().Status(), kStatusGameNotFound);
  EXPECT_EQ(LogEvents("window").back(), "window none");
}

TEST_F(SearchAndMonitor, LocatedGameIsMonitored) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  const std::size_t reads = view_.states.size();
  Run(2000);
  EXPECT_EQ(view_.states.size(), reads + 4) << "read and shown every 500 ms";
  EXPECT_EQ(view_.states.back(), "............X.........");
  EXPECT_EQ(view_.moves.back(), MoveList{12}) << "alwaysHint is on by default";
  // The balance read is 25000, as the state line below shows, yet both counters stay at 0:
  // counting begins only once the game has been seen busy.
  EXPECT_EQ(view_.texts[kSpinsSlot], "Spins: 0");
  EXPECT_EQ(view_.texts[kCoinsSlot], "Coins: 0");

  const Point origin = practice::OriginOf(table_);
  const std::vector<std::string> located = LogEvents("located");
  ASSERT_EQ(located.size(), 1u);
  EXPECT_EQ(located[0],
            "located mode=8 origin=" + std::to_string(origin.x) + "," + std::to_string(origin.y));
  EXPECT_EQ(LogEvents("state"),
            std::vector<std::string>{"state ............X......... bet=200 coins=25000"})
      << "a state is logged when it differs from the previous read";
  // The X stands at index 12 of the 22 characters, counted from 0. The move list, the button table
  // and the hint event use the same number.
  const Rect spin = Screen().Buttons()[12];
  // The hint is the middle of the button in whole pixels: a button from 10 to 21 would give 10 +
  // 11 / 2 = 15. OnScreen then turns the game's coordinates into those that the log writes.
  const Point hint =
      OnScreen({spin.left + (spin.right - spin.left) / 2, spin.top + (spin.bottom - spin.top) / 2});
  EXPECT_EQ(LogEvents("hint"), std::vector<std::string>{"hint 12 " + std::to_string(hint.x) + "," +
                                                        std::to_string(hint.y)});
}

TEST_F(SearchAndMonitor, BackToSearchingWhenTheGameGoes) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  // Without this wait the window could still be in its first 3 s, and the status after the loss
  // would be the zoom-pending text instead of the one compared below.
  Run(3000);  // past the browser's zoom reset
  // The window stays and keeps its size; only its picture goes. That is why the status falls back
  // to searching and not to the text for a missing window.
  desktop_.SetPixels(browser_, Bitmap::Make(kBrowserRect.Width(), kBrowserRect.Height(), 24));
  Run(1000);
  EXPECT_EQ(Controller().Status(), kStatusSearching);
  // A read that no longer finds the game still shows a state, the empty template, so the X of the
  // play screen does not linger on the display.
  EXPECT_EQ(view_.states.back(), StateTemplate()) << "the read that lost it";
  ShowMode(kRankScreen);
  ASSERT_TRUE(RunUntilMonitoring());
  EXPECT_EQ(view_.states.back(), "..............X.......");
}

TEST_F(SearchAndMonitor, ThinkingWhileTheWorkerRuns) {
  ShowMode(kSpinningScreen);  // nothing to press: the engine searches the board
  // The closed gate holds the engine's worker, so the thinking status lasts until the test opens
  // it again.
  gate_.Close();
  Start();
  ASSERT_TRUE(RunUntil([this] { return Controller().Status() == kStatusThinking; }, 10000));
  EXPECT_TRUE(view_.moves.back().empty()) << "the monitoring step never waits for the search";
  // Four more ticks read the same board while the worker is held. If each of them asked afresh,
  // the count below would be 5 and not 1.
  Run(2000);
  EXPECT_EQ(Controller().Status(), kStatusThinking);
  EXPECT_EQ(gate_.Started(), 1) << "one search for one state";
  gate_.Open();
  Run(500);
  EXPECT_EQ(Controller().Status(), kStatusMonitoring);
}

// Six ticks fall into the 3000 ms, and each has to end before it reads or writes while a window
// with both the title and the class is there. The timer is not stopped, so the first tick after
// the title changes reads the game again.
TEST_F(SearchAndMonitor, BugReportWindowPausesTheSearchTick) {
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  WindowInfo report;
  report.title = kBugReportWindowTitle;
  report.className = kBugReportWindowClass;
  report.outer = {1200, 200, 1600, 500};
  report.visible = true;
  const WindowId dialog = desktop_.AddWindow(report);
  const std::size_t reads = view_.states.size();
  const std::size_t writes = view_.statusWrites.size();
  Run(3000);
  EXPECT_EQ(view_.states.size(), reads) << "not read";
  EXPECT_EQ(view_.statusWrites.size(), writes) << "status not written";
  EXPECT_TRUE(timers_.IsSet(kSearchTimer)) << "the search tick keeps running";

  // A window with only the title, or only the class, is someone else's.
  desktop_.SetTitle(dialog, "Send Bug Report - Notes");
  Run(500);
  EXPECT_EQ(view_.states.size(), reads + 1);
}

TEST_F(SearchAndMonitor, BugReportWindowLeavesAutoPlayRunning) {
  ShowMode(kPlayScreen);
  Start();
  StartAutoPlay();
  WindowInfo report;
  report.title = kBugReportWindowTitle;
  report.className = kBugReportWindowClass;
  report.outer = {1200, 200, 1600, 500};
  report.visible = true;
  desktop_.AddWindow(report);
  // The report window was added last. Raising the browser keeps it from lying over the game, since
  // a click on a point covered by another window can be skipped.
  desktop_.Raise(browser_);
  Run(5000);
  EXPECT_TRUE(Controller().IsAutoPlaying());
  EXPECT_FALSE(Clicks().empty()) << "the auto-play tick still plays";
}

TEST_F(SearchAndMonitor, AlwaysHintOffNeverAsksTheEngine) {
  settings_.alwaysHint = false;
  // The three screens stand for the three sources of a hint: a button to press, a board to search
  // and the pick rule. Each leaves its own trace, and the checks after the loop look for all of
  // them.
  for (const std::int32_t mode : {kPlayScreen, kSpinningScreen, kPickScreen}) {
    SCOPED_TRACE(mode);
    ShowMode(mode);
    // The controller starts in the first pass only, once a screen is up; the later screens are
    // shown to the same running controller.
    if (!controller_) Start();
    const std::size_t reads = view_.states.size();
    Run(3000);
    EXPECT_GT(view_.states.size(), reads) << "the game is still read and shown";
  }
  EXPECT_TRUE(view_.moves.empty());
  EXPECT_EQ(gate_.Started(), 0);
  EXPECT_EQ(state_.firstHint.load(), kNoPoint) << "not even the pick rule ran";
}

TEST_F(SearchAndMonitor, AMoveFoundByOneStepIsShownByALaterOne) {
  ShowPlayScreenWithoutSpin();
  PutBoardWithAMove();
  gate_.Close();
  Start();
  ASSERT_TRUE(RunUntil([this] { return Controller().Status() == kStatusThinking; }, 10000));
  EXPECT_TRUE(view_.moves.back().empty());
  gate_.Open();
  Run(500);
  // The list holds no button number here but kActOnHintPoints: the place to act on is the point in
  // state_.movePoint, which must also have become the first hint.
  EXPECT_EQ(view_.moves.back(), MoveList{kActOnHintPoints});
  EXPECT_EQ(state_.firstHint.load(), state_.movePoint);
}

TEST_F(SearchAndMonitor, ShowHintAnswersAtOnceWhenTheEngineDoes) {
  // With alwaysHint off the monitoring steps add nothing to view_.moves, so whatever is in it came
  // from ShowHint and the whole list can be compared.
  settings_.alwaysHint = false;
  ShowMode(kPlayScreen);
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  const std::size_t states = view_.states.size();
  Controller().ShowHint();
  EXPECT_EQ(view_.states.size(), states + 1);
  EXPECT_EQ(view_.moves, std::vector<MoveList>{MoveList{12}});
  EXPECT_FALSE(timers_.IsSet(kHintPollTimer));
}

TEST_F(SearchAndMonitor, ShowHintWaitsForASearchThroughTimer110) {
  settings_.alwaysHint = false;
  ShowPlayScreenWithoutSpin();
  PutBoardWithAMove();
  gate_.Close();
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  Controller().ShowHint();
  EXPECT_TRUE(view_.moves.empty()) << "nothing yet: the search runs";
  EXPECT_EQ(timers_.PeriodOf(kHintPollTimer), kEnginePollMs);
  // Search ticks show states too, every 500 ms. The 200 + 20 ms run from here are kept shorter
  // than that, because a longer wait would mix their states into the count.
  const std::size_t states = view_.states.size();
  Run(200);
  EXPECT_TRUE(timers_.IsSet(kHintPollTimer)) << "polls on while the worker runs";
  gate_.Open();
  Run(20);
  EXPECT_FALSE(timers_.IsSet(kHintPollTimer));
  EXPECT_EQ(view_.moves, std::vector<MoveList>{MoveList{kActOnHintPoints}});
  EXPECT_EQ(view_.states.size(), states + 1) << "with a fresh state";
}

// PutBoardWithAMove is left out, so the search ends without a move. The poll must stop its timer
// all the same, and it adds neither a move nor a state to the display.
TEST_F(SearchAndMonitor, ShowHintShowsNothingWhenTheSearchFindsNoMove) {
  settings_.alwaysHint = false;
  ShowPlayScreenWithoutSpin();
  gate_.Close();
  Start();
  ASSERT_TRUE(RunUntilMonitoring());
  Controller().ShowHint();
  ASSERT_TRUE(timers_.IsSet(kHintPollTimer));
  const std::size_t states = view_.states.size();
  gate_.Open();
  Run(20);
  EXPECT_FALSE(timers_.IsSet(kHintPollTimer));
  EXPECT_TRUE(view_.moves.empty());
  EXPECT_EQ(view_.states.size(), states);
}

TEST_F(SearchAndMonitor, ShowHintWaitsForASearchStartedEarlier) {
  // The monitoring step starts a search on the dark screen; then SPIN
  // lights up and the user asks for a hint while the search still runs.
  ShowPlayScreenWithoutSpin();
  PutBoardWithAMove();
  gate_.Close();
  Start();
  ASSERT_TRUE(RunUntil([this] { return Controller().Status() == kStatusThinking; }, 10000));
  // The steps so far ran with hints on and have already put lists into view_.moves. Turning hints
  // off leaves ShowHint as the only source from here, and the test compares with the count taken
  // before the call.
  settings_.alwaysHint = false;
  ShowMode(kPlayScreen);
  const std::size_t shown = view_.moves.size();
  // With no search under way this screen would answer at once with move 12. The running search
  // takes precedence: the call shows the fresh state, sets the poll timer and leaves the hint to
  // the search's result.
  Controller().ShowHint();
  EXPECT_EQ(view_.states.back(), "............X.........");
  EXPECT_EQ(view_.moves.size(), shown) << "SPIN is not shown while the search runs";
  ASSERT_TRUE(timers_.IsSet(kHintPollTimer));
  gate_.Open();
  Run(20);
  EXPECT_EQ(view_.moves.back(), MoveList{kActOnHintPoints}) << "the search's move is shown";
}

TEST_F(SearchAndMonitor, ShowHintIsUsableOnlyWhileTheDisplayShowsAndAutoPlayIsOff) {
  ShowMode(kPlayScreen);
  Start();
  Controller().DisplayShown(false);
  EXPECT_FALSE(view_.showHintEnabled);
  Controller().DisplayShown(true);
  EXPECT_TRUE(view_.showHintEnabled);
  StartAutoPlay();
  // Expanding the display must not simply switch the button on; auto-play has to be looked at
  // again each time.
  Controller().DisplayShown(false);
  Controller().DisplayShown(true);
  EXPECT_FALSE(view_.showHintEnabled) << "collapsed and expanded again while auto-play runs";
}

TEST_F(SearchAndMonitor, TheGameScreenFollowsTheSettings) {
  settings_.playSpeed = 3;
  settings_.betChoice = 5;
  settings_.creatureChoice = 2;
  settings_.refillBucket = false;
  ShowMode(kPlayScreen);
  Start();
  EXPECT_EQ(Screen().Options(), ScreenOptionsOf(settings_)) << "from the start";
  settings_.lowerStakes = false;
  // Had the options been taken at the start alone, the screen would still hold speed 3 where 7 is
  // expected now.
  settings_.playSpeed = 7;
  Controller().SettingsChanged();
  EXPECT_EQ(Screen().Options(), ScreenOptionsOf(settings_)) << "after the options dialog";
}

TEST_F(SearchAndMonitor, ShowHintRefuses) {
  ShowMode(kPlayScreen);
  Start();
  // No time has run since Start, so no tick has located the game yet.
  Controller().ShowHint();
  EXPECT_TRUE(view_.states.empty()) << "before the game area is located";

  StartAutoPlay();
  std::size_t states = view_.states.size();
  Controller().ShowHint();
  EXPECT_EQ(view_.states.size(), states) << "while auto-play runs";

  // Switched off while an auto-play step waits for the engine.
  ShowPlayScreenWithoutSpin();
  gate_.Close();
  // The play poll timer is set while a step waits for the engine, and the closed gate keeps it
  // waiting. Switching auto-play off does not finish that step, so ShowHint has to look at
  // IsStepReady as well as at auto-play.
  ASSERT_TRUE(RunUntil([this] { return timers_.IsSet(kPlayPollTimer); }, 10000));
  Controller().ToggleAutoPlay();
  ASSERT_FALSE(Controller().IsStepReady());
  states = view_.states.size();
  Controller().ShowHint();
  EXPECT_EQ(view_.states.size(), states) << "while the step waits for the engine";
}

}  // namespace
}  // namespace kestrel::testing
