#include "app/counters.h"

#include <string>

namespace kestrel {

void Counters::Write() {
  view_.SetText(kSpinsSlot, "Spins: " + std::to_string(tally_.spins));
  view_.SetText(kCoinsSlot, "Coins: " + std::to_string(tally_.coins));
  log_.Counters(tally_.spins, tally_.coins);
}

void Counters::Update(const StateString& state) {
  const bool write = CountRead(
      tally_, state, [this] { return screen_.IsGameForeground(); },
      [this] { return screen_.ReadCoins(); }, [this] { return screen_.IsRedMarkShown(); });
  if (write) Write();
}

}  // namespace kestrel
