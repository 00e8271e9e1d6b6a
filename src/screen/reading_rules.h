#pragma once

// The decisions the reader takes from what it read, the user's preferences
// and the time: plain functions, so each rule can be checked on its own.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/play_types.h"

namespace kestrel {

// Stakes by the bet choice: 0 keeps the current bet, 1..11 name a fixed
// stake, 12 draws one of entries 1..4 at random.
inline constexpr std::array<std::int32_t, 12> kBetTable = {0,    200,  300,  400,  500,  800,
                                                           1100, 1400, 1700, 2000, 2500, 3000};
inline constexpr std::int32_t kCurrentBet = 0;
inline constexpr std::int32_t kRandomBet = 12;
inline constexpr std::int32_t kMinimumStakeIndex = 1;
inline constexpr std::int32_t kRandomStakeChoices = 4;  // a draw of 0..3 aims at entry 1..4
inline constexpr std::uint32_t kRandomStakeIntervalMs = 10000;

// The bucket of free coins is looked for again this long after the refill
// screen was last read.
inline constexpr std::uint32_t kBucketIntervalMs = 14490000;
// While playing, the refill screen's second button is offered at most this often.
inline constexpr std::uint32_t kConfirmIntervalMs = 5000;

// What the stake rule aims at, from the bet choice, the out-of-coins flag and
// the target the random choice drew last (a bet table index).
struct StakeDecision {
  std::optional<std::int32_t> stake;  // the amount the bet is steered to; none: leave it
  std::int32_t targetIndex;           // the random target from now on
};

// A fixed stake is steered to until the out-of-coins sign is seen; from then
// on every choice is steered down to the smallest stake (and the random target
// stays there until the next draw). "Current" leaves the bet alone otherwise.
StakeDecision DecideStake(std::int32_t betChoice, bool outOfCoins, std::int32_t targetIndex);

// Whether the random choice draws a new target now (at most every 10 s).
bool RandomStakeDue(std::int32_t betChoice, std::uint32_t now, std::uint32_t lastPick);

// The bet button to offer: raise below the stake, lower above it, none at it.
std::optional<ButtonSlot> BetButtonFor(std::int32_t bet, std::int32_t stake);

// Whether the out-of-coins sign is looked for at all.
bool WatchesOutOfCoins(std::int32_t betChoice, bool lowerStakes);

// The out-of-coins flag after a read of the play screen: kept while playing,
// cleared otherwise, and set whenever the sign is seen.
bool OutOfCoinsAfterRead(bool flag, bool autoPlay, bool signSeen);

// Whether the play screen looks for the bucket of free coins now.
bool BucketDue(bool refillBucket, std::uint32_t now, std::uint32_t lastRefillRead);

// Whether the refill screen's second button is tested now: always when not
// playing, otherwise at most every 5 s.
bool ContinueTestDue(bool autoPlay, std::uint32_t now, std::uint32_t lastConfirmTest);

// Which of `places` choices the choose-one screen takes: creature choice 1..n
// names the place 1..n, anything else takes `randomDraw` (0..n-1). -1 when
// there is no place.
std::int32_t ChooseCreature(std::int32_t creatureChoice, std::int32_t places,
                            std::int32_t randomDraw);

}  // namespace kestrel
