/*
 * Turns the choices, flags and times passed in into decisions. Nothing is remembered here, so the
 * caller must carry the target index, the flag and the last times from one call to the next.
 */
#include "screen/reading_rules.h"

namespace kestrel {

StakeDecision DecideStake(std::int32_t betChoice, bool outOfCoins, std::int32_t targetIndex) {
  // Tested first, so that it overrides a fixed stake as well.
  if (outOfCoins) return {kBetTable[kMinimumStakeIndex], kMinimumStakeIndex};
  const bool fixedStake =
      betChoice > kCurrentBet && betChoice < static_cast<std::int32_t>(kBetTable.size());
  if (fixedStake) return {kBetTable[static_cast<std::size_t>(betChoice)], targetIndex};
  if (betChoice == kRandomBet)
    return {kBetTable[static_cast<std::size_t>(targetIndex)], targetIndex};
  return {std::nullopt, targetIndex};
}

bool RandomStakeDue(std::int32_t betChoice, std::uint32_t now, std::uint32_t lastPick) {
  // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 9984 gives 10000, which
  // is due.
  return betChoice == kRandomBet && now - lastPick >= kRandomStakeIntervalMs;
}

std::optional<ButtonSlot> BetButtonFor(std::int32_t bet, std::int32_t stake) {
  if (bet < stake) return ButtonSlot::kRaiseBet;
  if (bet > stake) return ButtonSlot::kLowerBet;
  return std::nullopt;
}

bool WatchesOutOfCoins(std::int32_t betChoice, bool lowerStakes) {
  return betChoice == kRandomBet || lowerStakes;
}

bool OutOfCoinsAfterRead(bool flag, bool autoPlay, bool signSeen) {
  return signSeen || (flag && autoPlay);
}

bool BucketDue(bool refillBucket, std::uint32_t now, std::uint32_t lastRefillRead) {
  return refillBucket && now - lastRefillRead >= kBucketIntervalMs;
}

bool ContinueTestDue(bool autoPlay, std::uint32_t now, std::uint32_t lastConfirmTest) {
  return !autoPlay || now - lastConfirmTest >= kConfirmIntervalMs;
}

std::int32_t ChooseCreature(std::int32_t creatureChoice, std::int32_t places,
                            std::int32_t randomDraw) {
  if (places <= 0) return -1;
  // With 5 places, choice 3 gives index 2, while 0 or 7 gives the random draw, which is returned
  // unchecked.
  return creatureChoice >= 1 && creatureChoice <= places ? creatureChoice - 1 : randomDraw;
}

}  // namespace kestrel
