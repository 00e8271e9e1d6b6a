// The virtual timers that the controller's tests run on: time order,
// restarts, kills, timers served inside a wait, and re-entry refused.
#include "platform/virtual_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pumping_clock.h"

namespace kestrel {
namespace {

class VirtualTimersTest : public ::testing::Test {
 protected:
  VirtualTimersTest() {
    timers_.SetHandler([this](TimerId id) {
      fired_.push_back({timers_.Now(), id});
      if (auto it = work_.find(id); it != work_.end()) it->second();
    });
  }

  struct Fired {
    std::uint64_t at;
    TimerId id;
    friend bool operator==(const Fired&, const Fired&) = default;
    friend void PrintTo(const Fired& f, std::ostream* out) { *out << f.id << "@" << f.at; }
  };

  VirtualClock clock_;
  VirtualTimers timers_{clock_};
  std::vector<Fired> fired_;
  std::map<TimerId, std::function<void()>> work_;
};

TEST_F(VirtualTimersTest, FireInTimeOrderAndKeepTheirPeriod) {
  timers_.Set(1, 300);
  timers_.Set(2, 200);
  timers_.Set(3, 600);
  const std::uint32_t startTick = clock_.TickCount();
  timers_.RunFor(600);
  // At 600 ms three are due at once: they fire in the order they were set.
  const std::vector<Fired> expected = {{200, 2}, {300, 1}, {400, 2}, {600, 1}, {600, 2}, {600, 3}};
  EXPECT_EQ(fired_, expected);
  EXPECT_EQ(clock_.TickCount() - startTick, 600u);
}

TEST_F(VirtualTimersTest, SettingAgainRestartsThePeriodAndKillStops) {
  timers_.Set(7, 500);
  timers_.RunFor(400);
  timers_.Set(7, 500);  // restarts: next at 900, not 500
  timers_.RunFor(600);
  timers_.Kill(7);
  timers_.Kill(7);  // killing a stopped timer does nothing
  timers_.RunFor(2000);
  EXPECT_EQ(fired_, (std::vector<Fired>{{900, 7}}));
  EXPECT_FALSE(timers_.IsSet(7));
}

TEST_F(VirtualTimersTest, AHandlerKillingItsTimerFirstIsAOneShot) {
  work_[4] = [this] {
    timers_.Kill(4);
    if (fired_.size() < 3) timers_.Set(4, 250);
  };
  timers_.Set(4, 100);
  timers_.RunFor(5000);
  EXPECT_EQ(fired_, (std::vector<Fired>{{100, 4}, {350, 4}, {600, 4}}));
}

TEST_F(VirtualTimersTest, TimersComeDueInsideAWaitInTimeOrder) {
  // Timer 5's handler waits 1000 ms, serving the others meanwhile.
  work_[5] = [this] {
    timers_.Kill(5);
    timers_.WaitPumping(1000);
    fired_.push_back({timers_.Now(), -5});  // the wait is over
  };
  timers_.Set(5, 100);
  timers_.Set(6, 400);
  timers_.Set(8, 750);
  timers_.RunFor(1200);
  const std::vector<Fired> expected = {{100, 5}, {400, 6},   {750, 8},
                                       {800, 6}, {1100, -5}, {1200, 6}};
  EXPECT_EQ(fired_, expected);
  EXPECT_EQ(timers_.RefusedReentries(), 0u);
}

TEST_F(VirtualTimersTest, AHandlerIsNeverEnteredInsideItself) {
  // A 20 ms poll that waits without killing its timer first: the fault the
  // controller's handlers avoid. Its own firings during the wait are refused.
  int depth = 0, deepest = 0;
  work_[9] = [&] {
    deepest = std::max(deepest, ++depth);
    if (fired_.size() == 1) timers_.WaitPumping(100);
    --depth;
  };
  timers_.Set(9, 20);
  timers_.RunFor(200);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(timers_.RefusedReentries(), 5u) << "due at 40, 60, 80, 100, 120 while waiting";
  // After the wait it fires every 20 ms again.
  EXPECT_EQ(fired_.back(), (Fired{200, 9}));
}

TEST_F(VirtualTimersTest, SleepsOfHandlersMoveTimeToo) {
  work_[1] = [this] {
    timers_.Kill(1);
    clock_.Sleep(700);  // blocks: nothing is served meanwhile
  };
  timers_.Set(1, 100);
  timers_.Set(2, 500);
  timers_.RunFor(1000);
  // Timer 2 was due at 500 while timer 1's handler slept: it fires late, once.
  EXPECT_EQ(fired_, (std::vector<Fired>{{100, 1}, {800, 2}}));
}

TEST_F(VirtualTimersTest, RunUntilStopsAtTheFiringThatDidIt) {
  timers_.Set(3, 250);
  EXPECT_TRUE(timers_.RunUntil([this] { return fired_.size() == 2; }, 10000));
  EXPECT_EQ(timers_.Now(), 500u);
  EXPECT_FALSE(timers_.RunUntil([] { return false; }, 1000));
  EXPECT_EQ(timers_.Now(), 1500u);
  EXPECT_EQ(fired_.size(), 6u) << "a timer due at the limit itself fires";
  EXPECT_EQ(timers_.DueIn(3), 250u);
}

TEST_F(VirtualTimersTest, APumpingClockServesTheTimersWhileItWaits) {
  PumpingClock clock(clock_, timers_);
  timers_.Set(2, 300);
  clock.WaitPumping(1000);
  clock.Sleep(1000);
  EXPECT_EQ(fired_, (std::vector<Fired>{{300, 2}, {600, 2}, {900, 2}}));
  EXPECT_EQ(timers_.Now(), 2000u);
}

}  // namespace
}  // namespace kestrel
