/*
 * Drives Engine::FindMove over a PlayState that the test fills in and the engine answers into. An
 * X at a button position decides first, then the chosen entry of the choice list, then a draw from
 * the pick list, and last the hint points left by a background search. Move 21 goes with a point
 * in firstHint. Some tests hand the engine a starter that holds the job, so they control when a
 * search ends; those that check a real worker's result first wait for the thinking flag to clear.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kestrel {
namespace {

using namespace std::chrono_literals;

// A starter that keeps each job instead of running it, so a test decides when
// the "worker" runs and can count how many searches were started.
struct HeldJobs {
  std::vector<std::function<void()>> jobs;

  // The returned starter points back to this object, so HeldJobs must outlive the engine: tests
  // declare it first.
  WorkerStarter Starter() {
    return [this](std::function<void()> job) -> std::optional<std::thread> {
      jobs.push_back(std::move(job));
      return std::thread{};  // nothing to join: the test runs the job itself
    };
  }
  // The job stays in the list after it runs, so jobs.size() keeps counting the searches started.
  // At least one job must be held.
  void RunLast() { jobs.back()(); }
};

WorkerStarter FailingStarter(int* attempts) {
  return [attempts](std::function<void()>) -> std::optional<std::thread> {
    ++*attempts;
    return std::nullopt;
  };
}

StateString WithX(std::initializer_list<std::size_t> positions) {
  StateString s = StateTemplate();
  for (std::size_t p : positions) s[p] = 'X';
  return s;
}

// Waits (bounded) for a real worker to clear the thinking flag.
bool WaitIdle(const PlayState& state) {
  // Gives up after five seconds, so a worker that never clears the flag fails the caller's
  // assertion. The acquire load pairs with a releasing clear, which makes hint points written
  // before it visible to the caller.
  constexpr auto kWaitBound = 5s;
  const auto deadline = std::chrono::steady_clock::now() + kWaitBound;
  while (state.thinking.load(std::memory_order_acquire)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Ten cells, rows of five: the triple 5..7 holds a move whose odd cell is 5.
BoardList BoardWithMove() {
  // Cell 5 is B, cells 6 and 7 are A, and so is cell 0 above it. Cell 5 sits at (40 + 30 * 0, 200
  // + 30 * 1) = (40, 230), the second hint point the worker tests expect.
  const char symbols[] = "ACDEFBAACD";
  BoardList board;
  for (int k = 0; k < 10; ++k)
    board.emplace_back(symbols[k], 40 + 30 * (k % 5), 200 + 30 * (k / 5));
  return board;
}

TEST(Engine, ConstructionClearsBothHintPoints) {
  PlayState state;
  state.firstHint = Point{3, 4};
  state.secondHint = Point{5, 6};
  Engine engine(state);
  EXPECT_EQ(state.firstHint.load(), kNoPoint);
  EXPECT_EQ(state.secondHint.load(), kNoPoint);
}

TEST(Engine, RulesInOrderOfPrecedence) {
  struct Case {
    const char* name;
    StateString state;
    std::vector<Point> choices;
    std::int32_t chosen;
    std::vector<Point> picks;
    MoveList expect;
    Point expectFirst;
  };
  const std::vector<Point> choices{{10, 10}, {20, 20}, {30, 30}, {40, 40}};
  const std::vector<Point> onePick{{77, 88}};
  // Buttons are positions 0 to 15, so the cases at 15 and 16 test both sides of the limit. With
  // four choices, index 2 gives (30, 30), while 4 is the first index past the end.
  const Case cases[] = {
      {"lowest button wins over everything", WithX({7, 3}), choices, 2, onePick, {3}, kNoPoint},
      {"button 0", WithX({0, 15}), {}, -1, {}, {0}, kNoPoint},
      {"button 15", WithX({15}), choices, 1, {}, {15}, kNoPoint},
      {"X at 16 and later is not a move", WithX({16, 21}), {}, -1, {}, {}, kNoPoint},
      {"lower-case x is not a mark", "...x..................", {}, -1, {}, {}, kNoPoint},
      {"chosen point of the choice list", StateTemplate(), choices, 2, onePick, {21}, {30, 30}},
      {"no choice made: the pick rule", StateTemplate(), choices, -1, onePick, {21}, {77, 88}},
      {"choice index past the list: the pick rule",
       StateTemplate(),
       choices,
       4,
       onePick,
       {21},
       {77, 88}},
      {"nothing at all: no move yet", StateTemplate(), {}, -1, {}, {}, kNoPoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayState state;
    HeldJobs held;
    // A new state and engine per case keep out earlier hints and searches, and a held search never
    // runs, so it cannot alter firstHint.
    Engine engine(state, held.Starter());
    state.choiceList = c.choices;
    state.chosenIndex = c.chosen;
    state.pickList = c.picks;
    EXPECT_EQ(engine.FindMove(c.state), c.expect);
    EXPECT_EQ(state.firstHint.load(), c.expectFirst);
  }
}

TEST(Engine, ButtonRuleClearsHintsAndMakesTheNextCallAChange) {
  PlayState state;
  HeldJobs held;
  Engine engine(state, held.Starter());

  engine.FindMove(StateTemplate());
  held.RunLast();
  ASSERT_EQ(held.jobs.size(), 1u);
  engine.FindMove(StateTemplate());
  ASSERT_EQ(held.jobs.size(), 1u) << "same state, no change, no search";

  state.firstHint = Point{1, 1};
  state.secondHint = Point{2, 2};
  EXPECT_EQ(engine.FindMove(WithX({3, 7})), MoveList{3});
  EXPECT_EQ(state.firstHint.load(), kNoPoint);
  EXPECT_EQ(state.secondHint.load(), kNoPoint);

  // Back to the very state that was searched before: it counts as a change.
  engine.FindMove(StateTemplate());
  EXPECT_EQ(held.jobs.size(), 2u);
}

TEST(Engine, SearchStartsOncePerChange) {
  PlayState state;
  HeldJobs held;
  Engine engine(state, held.Starter());

  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{}) << "a fresh search answers nothing yet";
  EXPECT_TRUE(state.thinking.load());
  ASSERT_EQ(held.jobs.size(), 1u);

  // While it runs, the same or another state starts nothing.
  StateString other = StateTemplate();
  other[20] = 'X';  // a change outside the button positions still counts
  engine.FindMove(other);
  EXPECT_EQ(held.jobs.size(), 1u);

  held.RunLast();
  EXPECT_FALSE(state.thinking.load());
  // The earlier call with this state came while a search ran and did not count as searched, so the
  // state is still new here.
  engine.FindMove(other);
  EXPECT_EQ(held.jobs.size(), 2u) << "the state changed while the search ran";
  held.RunLast();

  engine.FindMove(other);
  engine.FindMove(other);
  EXPECT_EQ(held.jobs.size(), 2u);

  // The engine must take this flag down itself when it starts the search; left up, it would make
  // later calls search again.
  state.optionsChanged = true;
  engine.FindMove(other);
  EXPECT_EQ(held.jobs.size(), 3u) << "confirmed options count as a change";
  EXPECT_FALSE(state.optionsChanged);
  held.RunLast();
  engine.FindMove(other);
  EXPECT_EQ(held.jobs.size(), 3u);

  state.boardList = BoardWithMove();
  engine.FindMove(other);
  EXPECT_EQ(held.jobs.size(), 4u) << "a new board counts as a change";
}

TEST(Engine, ChoiceRuleAnswersWhileASearchRuns) {
  PlayState state;
  HeldJobs held;
  Engine engine(state, held.Starter());
  engine.FindMove(StateTemplate());
  ASSERT_TRUE(state.thinking.load());

  state.choiceList = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  state.chosenIndex = 2;
  state.secondHint = Point{9, 9};
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{21});
  EXPECT_EQ(state.firstHint.load(), (Point{5, 6}));
  EXPECT_EQ(state.secondHint.load(), (Point{9, 9})) << "the second hint point is left alone";
}

TEST(Engine, PickRuleDrawsWithTheCLibraryGenerator) {
  PlayState state;
  HeldJobs held;
  Engine engine(state, held.Starter());
  state.pickList = {{100, 1}, {200, 2}, {300, 3}};

  for (unsigned seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    // Takes the first value after seeding, then seeds again so that FindMove draws the same one;
    // an extra draw before the pick would break the match. For r = 4 the index is 4 % 3 = 1, the
    // point (200, 2).
    std::srand(seed);
    const int r = std::rand();
    std::srand(seed);
    EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{21});
    EXPECT_EQ(state.firstHint.load(), state.pickList[static_cast<std::size_t>(r) % 3]);
  }
  state.pickList = {{55, 66}};
  for (int i = 0; i < 5; ++i) {
    engine.FindMove(StateTemplate());
    EXPECT_EQ(state.firstHint.load(), (Point{55, 66}));
  }
}

TEST(Engine, WorkerPublishesTheMovePointAndTheOddCell) {
  PlayState state;
  state.movePoint = {511, 16};
  state.boardList = BoardWithMove();
  Engine engine(state);

  // The call that starts a search answers empty, however fast the worker is; a later call gives
  // the move.
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{});
  ASSERT_TRUE(WaitIdle(state));
  EXPECT_EQ(state.firstHint.load(std::memory_order_acquire), (Point{511, 16}));
  EXPECT_EQ(state.secondHint.load(std::memory_order_acquire), (Point{40, 230}));
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{21}) << "answered from the hint points";
}

TEST(Engine, EmptyBoardSearchPublishesNoMoveAndIsNotRepeated) {
  PlayState state;
  int started = 0;
  Engine engine(state, [&started](std::function<void()> job) {
    ++started;
    return StartWorkerThread()(std::move(job));
  });
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{});
  ASSERT_TRUE(WaitIdle(state));
  EXPECT_EQ(state.firstHint.load(), kNoPoint);
  EXPECT_EQ(state.secondHint.load(), kNoPoint);
  // In the hint points, a search that found nothing looks the same as no search at all. The engine
  // has to remember what it searched, or each call would start another.
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{});
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{});
  EXPECT_EQ(started, 1);
}

TEST(Engine, MovePointNotYetKnownHidesTheMove) {
  PlayState state;
  state.boardList = BoardWithMove();  // move point still (-1, -1)
  Engine engine(state);
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{});
  ASSERT_TRUE(WaitIdle(state));
  // The odd cell is published even so, but without a first hint point FindMove has no move to
  // give.
  EXPECT_EQ(state.firstHint.load(), kNoPoint);
  EXPECT_EQ(state.secondHint.load(), (Point{40, 230}));
  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{});
}

TEST(Engine, ThreadCreationFailureLeavesTheEngineIdle) {
  PlayState state;
  int attempts = 0;
  Engine engine(state, FailingStarter(&attempts));
  // Set after construction, which would have cleared it, so the failed start must do the clearing.
  state.firstHint = Point{4, 4};

  EXPECT_EQ(engine.FindMove(StateTemplate()), MoveList{});
  // A flag left up here would block later searches, since none starts while one seems to run.
  EXPECT_FALSE(state.thinking.load());
  EXPECT_EQ(state.firstHint.load(), kNoPoint);
  EXPECT_EQ(attempts, 1);

  engine.FindMove(StateTemplate());
  EXPECT_EQ(attempts, 1) << "the failed search still counts as started for this state";
  // Position 20 is past the buttons, so this is a change of state and not a button move.
  engine.FindMove(WithX({20}));
  EXPECT_EQ(attempts, 2) << "a further change tries again";
}

TEST(Engine, ShortStateStrings) {
  PlayState state;
  HeldJobs held;
  Engine engine(state, held.Starter());
  // With 15 characters, index 15 is the string's terminating null, which may be read; with 14 it
  // would lie beyond that, so the call throws. In "..X" the scan ends at 2, before the length
  // matters.
  EXPECT_NO_THROW(engine.FindMove(std::string(15, '.'))) << "position 15 reads as the end";
  EXPECT_EQ(engine.FindMove("..X"), MoveList{2}) << "an X inside the string is found first";
  EXPECT_THROW(engine.FindMove(std::string(14, '.')), std::invalid_argument);
  EXPECT_THROW(engine.FindMove(""), std::invalid_argument);
}

TEST(Engine, WorkerNeverOutlivesTheState) {
  // A slow worker still running when engine and state go away must be waited
  // for, not left writing into freed memory (AddressSanitizer checks this).
  for (int round = 0; round < 20; ++round) {
    auto state = std::make_unique<PlayState>();
    state->boardList = BoardWithMove();
    state->movePoint = {1, 1};
    auto engine = std::make_unique<Engine>(*state, [](std::function<void()> job) {
      return StartWorkerThread()([job = std::move(job)] {
        std::this_thread::sleep_for(1ms);
        job();
      });
    });
    engine->FindMove(StateTemplate());
    // Even rounds destroy the engine first. Odd rounds destroy the state while the engine still
    // exists, so the wait cannot depend on the engine's destructor alone, and that destructor then
    // runs with the state already gone.
    if (round % 2 == 0) engine.reset();
    state.reset();
  }
}

TEST(Engine, PublicationOrderSeenFromTheUiThread) {
  // Many searches on real threads. The UI side reads the hint points only once
  // the thinking flag is clear, and must then see the finished result; the
  // thread sanitizer watches every access.
  PlayState state;
  state.movePoint = {600, 20};
  Engine engine(state);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const bool withMove = round % 2 == 0;
    // The board changes from round to round, so each call starts a search, and a result left from
    // the round before has the wrong points.
    state.boardList = withMove ? BoardWithMove() : BoardList{};
    // Keep the board list still while a search runs, as the reader does.
    engine.FindMove(StateTemplate());
    // The flag must already be up when FindMove returns, or this wait could end before the search
    // began.
    ASSERT_TRUE(WaitIdle(state));
    const Point first = state.firstHint.load(std::memory_order_acquire);
    const Point second = state.secondHint.load(std::memory_order_acquire);
    EXPECT_EQ(first, (withMove ? Point{600, 20} : kNoPoint));
    EXPECT_EQ(second, (withMove ? Point{40, 230} : kNoPoint));
  }
}

}  // namespace
}  // namespace kestrel
