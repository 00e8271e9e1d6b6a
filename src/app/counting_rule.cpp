/*
 * Turns successive game states into spin and coin totals by comparing the balance at one start
 * point with the balance at the next.
 */
#include "app/counting_rule.h"

namespace kestrel {

bool CountRead(CounterTally& tally, const StateString& state,
               const std::function<bool()>& gameForeground,
               const std::function<std::int32_t()>& readCoins,
               const std::function<bool()>& redMarkShown) {
  if (!IsStartPoint(state)) {
    if (gameForeground()) tally.counting = true;
    return false;
  }
  if (!tally.counting) return false;
  if (tally.lastBalance == 0) tally.lastBalance = readCoins();
  const std::int32_t balance = readCoins();
  if (balance == 0) return false;
  if (balance != tally.lastBalance && !redMarkShown()) ++tally.spins;
  // With 500 remembered, reads of 480 and then 530 add -20 and +50, leaving coins at 30.
  tally.coins += balance - tally.lastBalance;
  tally.lastBalance = balance;
  return true;
}

}  // namespace kestrel
