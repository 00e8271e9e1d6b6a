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
inline StateString StateTemplate() { return StateString(kStateLength, '.'); }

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
