#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace kestrel {

// One character per game button: 'X' where the button is on screen and can be
// pressed, '.' everywhere else. The position is also the button's priority.
using StateString = std::string;
inline constexpr std::size_t kStateLength = 22;

// The state every read starts from, and what a read returns when the game
// cannot be located: 22 dots.
inline StateString StateTemplate() {
  return StateString(kStateLength, '.');
}

// The game buttons by their place in the state string (and in the button
// table). The place is also the button's priority: the lowest pressable one
// is pressed first. Places 8..11, 13 and 16..21 are never offered.
enum class ButtonSlot : std::int32_t {
  kCollect = 0,      // the treasure screen's COLLECT
  kWelcomePlay = 1,  // the welcome screen's PLAY
  kBucket = 2,       // the play screen's bucket of free coins
  kClaim = 3,        // the refill screen's first button
  kOutOfCoins = 4,   // the OUT OF COINS sign over the reels
  kLowerBet = 5,     // the minus of the bet
  kRaiseBet = 6,     // the plus of the bet
  kContinue = 7,     // the refill screen's second button
  kSpin = 12,        // the play screen's SPIN, pressed when nothing else needs doing
  kRankOk = 14,      // the rank screen's GREAT
  kPlayAgain = 15,   // the round-over screen's PLAY AGAIN
};

// The slot's index into a state string or a button table.
constexpr std::size_t SlotIndex(ButtonSlot slot) {
  return static_cast<std::size_t>(slot);
}
// The move that presses the button of that slot.
constexpr std::int32_t MoveOf(ButtonSlot slot) {
  return static_cast<std::int32_t>(slot);
}
// Whether `state` offers the button of that slot (false for a string too
// short to hold it).
inline bool Offers(const StateString& state, ButtonSlot slot) {
  return SlotIndex(slot) < state.size() && state[SlotIndex(slot)] == 'X';
}

// Entries 0..20 press that game button; kActOnHintPoints acts on the two hint
// points. Empty means "no move yet".
using MoveList = std::vector<std::int32_t>;
inline constexpr std::int32_t kActOnHintPoints = 21;

// One cell of the board: a symbol at a window-relative position.
class mainType {
 public:
  mainType() = default;
  mainType(std::int32_t symbolCode, std::int32_t cellX, std::int32_t cellY)
      : symbol(symbolCode), x(cellX), y(cellY) {}
  mainType(const mainType&) = default;
  mainType& operator=(const mainType&) = default;
  virtual ~mainType() = default;

  Point Position() const { return {x, y}; }

  friend bool operator==(const mainType& a, const mainType& b) {
    return a.symbol == b.symbol && a.x == b.x && a.y == b.y;
  }

  std::int32_t symbol = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

using BoardList = std::vector<mainType>;

}  // namespace kestrel
