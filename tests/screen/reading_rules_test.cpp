// The reader's decisions as plain functions: the stake rule, the bucket and
// refill timing, the out-of-coins flag and the creature choice.

#include "screen/reading_rules.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// Choice 0 sets no stake, choices such as 1, 5 and 11 name a fixed one, and 12 takes the stake the
// drawn target points at. Being out of coins overrides them all: the stake becomes 200 and the
// target index 1.
TEST(StakeRule, AimsAtTheChosenStakeUntilCoinsRunOut) {
  struct Case {
    const char* name;
    std::int32_t betChoice;
    bool outOfCoins;
    std::int32_t targetIndex;
    std::optional<std::int32_t> stake;
    std::int32_t targetAfter;
  };
  // Target indexes count like the choices: index 1 goes with 200, and in the random row index 4
  // gives 500. The last two rows sit just outside the valid choices 0 to 12.
  const Case cases[] = {
      {"current bet is left alone", 0, false, 3, std::nullopt, 3},
      {"first fixed stake", 1, false, 3, 200, 3},
      {"a fixed stake", 5, false, 2, 800, 2},
      {"the last fixed stake", 11, false, 2, 3000, 2},
      {"random aims at its drawn target", 12, false, 4, 500, 4},
      {"out of coins: current goes down to 200", 0, true, 3, 200, 1},
      {"out of coins: a fixed stake goes down to 200", 9, true, 4, 200, 1},
      {"out of coins: random goes down and stays there", 12, true, 4, 200, 1},
      {"a choice outside the list leaves the bet alone", 13, false, 2, std::nullopt, 2},
      {"a negative choice leaves the bet alone", -1, false, 2, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StakeDecision d = DecideStake(c.betChoice, c.outOfCoins, c.targetIndex);
    EXPECT_EQ(d.stake, c.stake);
    EXPECT_EQ(d.targetIndex, c.targetAfter);
  }
}

TEST(StakeRule, OffersOneBetButtonTowardsTheStake) {
  struct Case {
    std::int32_t bet, stake;
    std::optional<ButtonSlot> expect;
  };
  // The result gives only the direction of the next click, not the number of clicks, and equal
  // amounts give no button.
  const Case cases[] = {
      {300, 500, ButtonSlot::kRaiseBet},
      {800, 500, ButtonSlot::kLowerBet},
      {500, 500, std::nullopt},
      {0, 200, ButtonSlot::kRaiseBet},  // an unreadable bet reads 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bet << " towards " << c.stake);
    EXPECT_EQ(BetButtonFor(c.bet, c.stake), c.expect);
  }
}

TEST(StakeRule, RandomTargetIsDrawnAtMostEveryTenSeconds) {
  struct Case {
    const char* name;
    std::int32_t betChoice;
    std::uint32_t now, lastPick;
    bool expect;
  };
  // Elapsed time has to be an unsigned difference to survive the wrap. 0xFFFFF000 lies 4096 ms
  // before it, so a now of 5000 means 9096 ms have passed, which is too few, and 9000 means 13096
  // ms, which is enough.
  const Case cases[] = {
      {"9.999 s after the last draw", 12, 19999, 10000, false},
      {"10 s after", 12, 20000, 10000, true},
      {"across the tick counter's wrap", 12, 5000, 0xFFFFF000u, false},
      {"across the wrap, long enough", 12, 9000, 0xFFFFF000u, true},
      {"only for the random choice", 5, 90000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RandomStakeDue(c.betChoice, c.now, c.lastPick), c.expect);
  }
}

TEST(OutOfCoins, WatchedForTheRandomChoiceOrWhenStakesMayBeLowered) {
  EXPECT_TRUE(WatchesOutOfCoins(0, true));
  EXPECT_TRUE(WatchesOutOfCoins(12, false));
  EXPECT_FALSE(WatchesOutOfCoins(5, false));
}

TEST(OutOfCoins, FlagIsKeptWhilePlayingAndSetBySeeingTheSign) {
  struct Case {
    bool flag, autoPlay, signSeen, expect;
  };
  // While playing, the result is the old flag or the sign, so one missed sighting doesn't clear
  // it. While not playing, the old flag is ignored and the sign alone decides, as the third row
  // shows.
  const Case cases[] = {
      {false, false, false, false}, {false, false, true, true},  {true, false, false, false},
      {true, true, false, true},    {false, true, false, false}, {false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "flag " << c.flag << " playing " << c.autoPlay << " sign " << c.signSeen);
    EXPECT_EQ(OutOfCoinsAfterRead(c.flag, c.autoPlay, c.signSeen), c.expect);
  }
}

TEST(Refill, BucketIsLookedForFourHoursAndNinetySecondsAfterTheRefillScreen) {
  struct Case {
    const char* name;
    bool refillBucket;
    std::uint32_t now, lastRead;
    bool expect;
  };
  // Four hours and ninety seconds are 14,400,000 + 90,000 = 14,490,000 ms. In the wrap row
  // lastRead lies exactly one interval before 100, modulo 2^32, so the bucket is just due.
  const Case cases[] = {
      {"just after", true, 1000, 0, false},
      {"a millisecond short", true, kBucketIntervalMs - 1, 0, false},
      {"exactly the interval", true, kBucketIntervalMs, 0, true},
      {"across the wrap", true, 100, 0u - kBucketIntervalMs + 100, true},
      {"off in the settings", false, kBucketIntervalMs * 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BucketDue(c.refillBucket, c.now, c.lastRead), c.expect);
  }
}

TEST(Refill, SecondButtonIsOfferedAtMostEveryFiveSecondsWhilePlaying) {
  struct Case {
    const char* name;
    bool autoPlay;
    std::uint32_t now, lastTest;
    bool expect;
  };
  // The first row asks again after 1 ms, which is allowed because the five seconds only bind while
  // playing.
  const Case cases[] = {
      {"not playing: every read", false, 1000, 999, true},
      {"playing, 4.999 s after", true, 5999, 1000, false},
      {"playing, 5 s after", true, 6000, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ContinueTestDue(c.autoPlay, c.now, c.lastTest), c.expect);
  }
}

TEST(Creature, TheChosenPlaceOrTheRandomDraw) {
  struct Case {
    const char* name;
    std::int32_t choice, places, draw, expect;
  };
  // Choices count from 1 and places from 0, so choice 4 gives place 3. Choice 0, or a choice past
  // the last place, falls back to the draw: choice 5 of 4 places gives the draw 1. With no places
  // even a valid choice gives -1.
  const Case cases[] = {
      {"random", 0, 4, 2, 2},
      {"red is place 0", 1, 4, 2, 0},
      {"green is place 3", 4, 4, 2, 3},
      {"a choice beyond the places", 5, 4, 1, 1},
      {"a choice beyond fewer places", 4, 3, 1, 1},
      {"no places", 2, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseCreature(c.choice, c.places, c.draw), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
