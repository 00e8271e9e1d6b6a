#pragma once

#include <cstdint>
#include <functional>

#include "engine/play_types.h"

namespace kestrel {

// The Spins and Coins counters and what they remember between reads.
struct CounterTally {
  bool counting = false;         // the game has been seen busy in front; never cleared
  std::int32_t lastBalance = 0;  // the balance at the previous count; 0 = none yet
  std::int32_t spins = 0;        // start points reached with a moved balance
  std::int32_t coins = 0;        // net change of the balance since counting began

  friend bool operator==(const CounterTally&, const CounterTally&) = default;
};

// Whether the game waits at a start point: SPIN or PLAY AGAIN is offered.
inline bool IsStartPoint(const StateString& state) {
  return Offers(state, ButtonSlot::kSpin) || Offers(state, ButtonSlot::kPlayAgain);
}

// One read of the game, as the counters take it. At a start point, once
// counting has begun: the balance is read (twice when none is remembered
// yet); a balance that moved since the previous count is one spin, unless
// the free-spin mark is shown, and the move is added to the coins. A balance
// of 0 (unreadable) changes nothing. Away from a start point, counting
// begins once the game is seen busy while its window is in front.
//
// `gameForeground`, `readCoins` and `redMarkShown` are asked only when
// needed. True when the
// counter texts are to be written.
bool CountRead(CounterTally& tally, const StateString& state,
               const std::function<bool()>& gameForeground,
               const std::function<std::int32_t()>& readCoins,
               const std::function<bool()>& redMarkShown);

}  // namespace kestrel
