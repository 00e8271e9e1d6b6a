// The controller's pure rules, as tables: the counting rule, the running
// time, the mouse-hold rule, the play-time limit, and the log's quoting.
#include <gtest/gtest.h>

#include <vector>

#include "app/counting_rule.h"
#include "app/event_log.h"
#include "app/mouse_hold.h"
#include "app/play_time.h"
#include "app/running_time.h"
#include "app/stop_reason.h"

namespace kestrel {
namespace {

// One character for each button slot, 22 in all, with X where a button is offered: SPIN is at
// index 12 and Play Again at index 15, counting from zero. Either one makes a start point.
const StateString kSpinOffered = "............X.........";
const StateString kPlayAgainOffered = "...............X......";
const StateString kBusy = "......................";

// One read as the counters see it.
struct Read {
  StateString state;
  bool foreground;
  std::vector<std::int32_t> balances;  // what the coin reads answer, in turn
  bool redMark;
};

struct CountingCase {
  const char* name;
  std::vector<Read> reads;
  // In order: whether counting has begun, the last balance read, the spins, and the coins won or
  // lost since the first balance.
  CounterTally expect;
  // Needs exactly one entry per read, because it is indexed without a check.
  std::vector<bool> writes;  // whether each read writes the texts
};

TEST(CountingRule, Sequences) {
  // A spin is counted when the balance has moved since the last start point and the free-spin mark
  // is off. The coins follow each move: 5000 then 5600 under the mark gives +600 and no spin. The
  // last case shows that no busy read is needed between two start points: 7000 then 7300 is one
  // spin and +300.
  const CountingCase cases[] = {
      {"start points before the game was seen busy in front change nothing",
       {{kSpinOffered, true, {}, false},
        {kBusy, false, {}, false},
        {kPlayAgainOffered, true, {}, false}},
       {false, 0, 0, 0},
       {false, false, false}},
      {"the first count reads the balance twice and counts no spin",
       {{kBusy, true, {}, false}, {kSpinOffered, true, {5000, 5000}, false}},
       {true, 5000, 0, 0},
       {false, true}},
      {"5000 then 4800: one spin, 200 lost",
       {{kBusy, true, {}, false},
        {kSpinOffered, true, {5000, 5000}, false},
        {kBusy, true, {}, false},
        {kSpinOffered, true, {4800}, false}},
       {true, 4800, 1, -200},
       {false, true, false, true}},
      {"the free-spin mark: the coins move, the spins do not",
       {{kBusy, true, {}, false},
        {kSpinOffered, true, {5000, 5000}, false},
        {kSpinOffered, true, {5600}, true}},
       {true, 5600, 0, 600},
       {false, true, true}},
      {"an unchanged balance adds nothing, but the texts are written again",
       {{kBusy, true, {}, false},
        {kSpinOffered, true, {5000, 5000}, false},
        {kPlayAgainOffered, true, {5000}, false}},
       {true, 5000, 0, 0},
       {false, true, true}},
      {"an unreadable balance (0) changes nothing and writes nothing",
       {{kBusy, true, {}, false},
        {kSpinOffered, true, {5000, 5000}, false},
        {kSpinOffered, true, {0}, false}},
       {true, 5000, 0, 0},
       {false, true, false}},
      {"busy while another window is in front does not start counting",
       {{kBusy, false, {}, false}, {kSpinOffered, true, {}, false}},
       {false, 0, 0, 0},
       {false, false}},
      {"counting, once begun, goes on when the game is behind",
       {{kBusy, true, {}, false},
        {kBusy, false, {}, false},
        {kSpinOffered, false, {7000, 7000}, false},
        {kSpinOffered, false, {7300}, false}},
       {true, 7300, 1, 300},
       {false, false, true, true}},
  };
  for (const CountingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case but kept across its reads, since the rule depends on what earlier reads
    // left in it.
    CounterTally tally;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      const Read& r = c.reads[i];
      // Starts again with each read, because every read lists its own coin answers.
      std::size_t next = 0;
      // The rule gets functions instead of values, so it asks only for what it needs. That lets
      // the test check how often the coins are read as well as the result.
      const bool wrote = CountRead(
          tally, r.state, [&] { return r.foreground; },
          [&] {
            EXPECT_LT(next, r.balances.size()) << "read " << i << " reads the coins once more";
            // A read too many has already failed above; returning 0 keeps the index inside the
            // list so the remaining cases still run.
            return next < r.balances.size() ? r.balances[next++] : 0;
          },
          [&] { return r.redMark; });
      EXPECT_EQ(wrote, c.writes[i]) << "read " << i;
      // The other half of the check above, catching reads that never happened. An empty list
      // therefore demands that the coins are not read at all.
      EXPECT_EQ(next, r.balances.size()) << "read " << i << " reads the coins fewer times";
    }
    EXPECT_EQ(tally, c.expect);
  }
}

TEST(RunningTime, IsATimeOfDay) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // Whole days are dropped: 25 * 3600 + 180 is 90180, less 86400 leaves 3780, which is 01:03:00.
  // Negative input wraps backwards, so -1 becomes 86399; a plain C++ remainder would stay at -1.
  const Case cases[] = {
      {0, "00:00:00"},
      {50, "00:00:50"},
      {3599, "00:59:59"},
      {3600, "01:00:00"},
      {86399, "23:59:59"},
      {86400, "00:00:00"},
      {25 * 3600 + 180, "01:03:00"},
      {-1, "23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FormatRunningTime(c.seconds), c.text);
  }
}

TEST(MouseHold, StopsAfterThreeSecondsHeldStill) {
  // Ticks every 1000 ms from tick 10000; each row is one tick.
  struct Tick {
    bool held;
    bool autoPlay;
    Point cursor;
    bool stop;
  };
  struct Case {
    const char* name;
    std::vector<Tick> ticks;
  };
  // Distance is measured in a straight line: (100, 100) to (109, 112) is 9 across and 12 down,
  // exactly 15, and does not count as a move. With the jump to 516 at tick 13000, the stop comes
  // at 16000. After a release at tick 12000 it comes at 15000, so the wait runs from the last tick
  // seen released and not from the next press.
  const Case cases[] = {
      {"held still: the first held tick counts as a move away from (0, 0); stops 3000 ms later",
       {{false, true, {0, 0}, false},
        {true, true, {500, 500}, false},
        {true, true, {505, 505}, false},
        {true, true, {510, 500}, false},
        {true, true, {500, 500}, true}}},
      {"a move of more than 15 px restarts the wait",
       {{false, true, {0, 0}, false},
        {true, true, {500, 500}, false},
        {true, true, {500, 500}, false},
        {true, true, {516, 500}, false},
        {true, true, {516, 500}, false},
        {true, true, {516, 500}, false},
        {true, true, {516, 500}, true}}},
      {"exactly 15 px is not a move",
       {{false, true, {0, 0}, false},
        {true, true, {100, 100}, false},
        {true, true, {109, 112}, false},
        {true, true, {100, 100}, false},
        {true, true, {100, 100}, true}}},
      {"letting go restarts the wait",
       {{true, true, {0, 0}, false},
        {true, true, {0, 0}, false},
        {false, true, {0, 0}, false},
        {true, true, {0, 0}, false},
        {true, true, {0, 0}, false},
        {true, true, {0, 0}, true}}},
      {"without auto-play nothing is watched",
       {{true, false, {0, 0}, false},
        {true, false, {0, 0}, false},
        {true, false, {0, 0}, false},
        {true, false, {0, 0}, false},
        {true, false, {0, 0}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Carries the wait from tick to tick, so each case needs its own, and each tick must be passed
    // in exactly once and in order.
    MouseHoldWatch watch;
    std::uint32_t now = 10000;
    for (std::size_t i = 0; i < c.ticks.size(); ++i, now += 1000) {
      const Tick& t = c.ticks[i];
      EXPECT_EQ(MouseHeldStill(watch, t.held, t.autoPlay, t.cursor, now), t.stop) << "tick " << i;
    }
  }
}

// The tick counter is 32 bits wide and wraps to zero. Unsigned subtraction still gives the right
// span: 0x00000400 - 0xFFFFF800 is 0xC00, or 3072. From the first held tick it would be only 2048,
// so this also pins the start of the wait to the last released tick. That tick needs no cursor
// position.
TEST(MouseHold, TickArithmeticWrapsAround) {
  MouseHoldWatch watch;
  EXPECT_FALSE(MouseHeldStill(watch, false, true, std::nullopt, 0xFFFFF800u));
  EXPECT_FALSE(MouseHeldStill(watch, true, true, Point{0, 0}, 0xFFFFFC00u));
  EXPECT_TRUE(MouseHeldStill(watch, true, true, Point{0, 0}, 0x00000400u)) << "3072 ms later";
}

TEST(PlayTime, Limits) {
  using Action = PlayTimeLimit::Action;
  struct Case {
    std::int32_t playTime;
    PlayTimeLimit limit;
  };
  // The settings 0 to 5 stand for 1, 2, 4, 8, 16 and 24 hours in milliseconds; the last step
  // breaks the doubling. 6 removes the limit, and values outside the range, on either side, leave
  // the timer as it is.
  const Case cases[] = {
      {0, {Action::kSet, 3600000}},  {1, {Action::kSet, 7200000}},  {2, {Action::kSet, 14400000}},
      {3, {Action::kSet, 28800000}}, {4, {Action::kSet, 57600000}}, {5, {Action::kSet, 86400000}},
      {6, {Action::kKill, 0}},       {7, {Action::kLeave, 0}},      {-1, {Action::kLeave, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playTime);
    EXPECT_EQ(PlayTimeLimitOf(c.playTime), c.limit);
  }
}

TEST(EventLogText, QuotesKeepALineOneLine) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  // On the left \n is a real line break; in the raw strings on the right it is a backslash and an
  // n. Backslashes and quotes are escaped too, so the text can be read back without doubt. Bytes
  // of UTF-8 characters such as the dash pass through unchanged.
  const Case cases[] = {
      {"Monitoring game...", R"("Monitoring game...")"},
      {"", R"("")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(C:\games)", R"("C:\\games")"},
      {"two\nlines\r\tend", R"("two\nlines\r\tend")"},
      {"bell\x07", R"("bell\x07")"},
      {"Plumkin – Chromium", "\"Plumkin – Chromium\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QuoteForLog(c.text), c.quoted);
  }
}

TEST(EventLogText, StopReasons) {
  struct Case {
    StopReason reason;
    const char* name;
  };
  // These words appear in the log after "reason=", as in "autoplay off reason=time-limit", so
  // changing one changes the log's format.
  const Case cases[] = {
      {StopReason::kButton, "button"},
      {StopReason::kPlayHintDone, "play-hint-done"},
      {StopReason::kPlayHintTimeout, "play-hint-timeout"},
      {StopReason::kMouseHeld, "mouse-held"},
      {StopReason::kWindowGone, "window-gone"},
      {StopReason::kTimeLimit, "time-limit"},
      {StopReason::kPlayAgainOff, "play-again-off"},
      {StopReason::kDisplayLost, "display-lost"},
  };
  for (const Case& c : cases) EXPECT_EQ(StopReasonName(c.reason), c.name);
}

}  // namespace
}  // namespace kestrel
