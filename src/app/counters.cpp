#include "app/counters.h"

#include <string>
#include <utility>

namespace kestrel {

void Counters::Write() {
  view_.SetText(kSpinsSlot, "Spins: " + std::to_string(tally_.spins));
  view_.SetText(kCoinsSlot, "Coins: " + std::to_string(tally_.coins));
  // The log hears of a change only: at a start point the texts are written
  // at every read, which would fill the log twice a second.
  const std::pair<std::int32_t, std::int32_t> now{tally_.spins, tally_.coins};
  if (logged_ == now) return;
  logged_ = now;
  log_.Counters(tally_.spins, tally_.coins);
}

void Counters::Update(const StateString& state) {
  const bool write = CountRead(
      tally_, state, [this] { return screen_.IsGameForeground(); },
      [this] { return screen_.ReadCoins(); }, [this] { return screen_.IsRedMarkShown(); });
  if (write) Write();
}

}  // namespace kestrel
