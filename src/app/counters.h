#pragma once

#include <optional>
#include <utility>

#include "app/counting_rule.h"
#include "app/event_log.h"
#include "app/play_view.h"
#include "screen/game_screen.h"

namespace kestrel {

// The Spins and Coins lines of the main window, kept from the states the
// controller reads.
class Counters {
 public:
  Counters(GameScreen& screen, PlayView& view, EventLog& log)
      : screen_(screen), view_(view), log_(log) {}

  // Writes the counters as they stand ("Spins: 0" and "Coins: 0" at first).
  void Write();
  // Takes one state read from the game; writes the texts when they count.
  void Update(const StateString& state);
  const CounterTally& Tally() const { return tally_; }

 private:
  GameScreen& screen_;
  PlayView& view_;
  EventLog& log_;
  CounterTally tally_;
  std::optional<std::pair<std::int32_t, std::int32_t>> logged_;  // spins, coins last logged
};

}  // namespace kestrel
