#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "screen/screen_mode.h"

namespace kestrel::practice {

// Where the player card puts the rank badge: after the player's name (right)
// or at the start of the card (left).
enum class RankPlace { kRight, kLeft };

// Where the round-over screen puts its second yellow button (SHARE) relative
// to PLAY AGAIN: up and to the right near it, up and far to the right, or
// nowhere.
enum class PlayAgainLayout { kNear, kFar, kAlone };

// Everything the practice table shows. Positions are window-relative pixels.
struct TableState {
  std::int32_t screenMode = kPlayScreen;
  // The game's glow animation: buttons and lamps pulse through up to three
  // looks (0, 1, 2); things with fewer looks keep their last one.
  std::int32_t frame = 0;

  std::int64_t coins = 25000;
  std::int32_t bet = 200;
  std::int32_t win = 0;     // last win, on the play screen's WIN plaque
  bool bucket = false;      // the free-coin bucket on the play screen
  bool outOfCoins = false;  // the OUT OF COINS sign over the reels
  bool redMark = false;     // the FREE SPIN lamp lit
  // Pick markers on the play and pick screens: the first `picks` of
  // `pickPlaces`, or of the default places when `pickPlaces` is empty.
  std::int32_t picks = 0;
  std::vector<Point> pickPlaces;  // marker centres, relative to the game origin

  RankPlace rankPlace = RankPlace::kRight;
  std::int32_t rank = 7;
  PlayAgainLayout playAgain = PlayAgainLayout::kNear;

  std::int32_t windowWidth = 1280;
  std::int32_t windowHeight = 900;
  // The game origin as Kestrel finds it: the centre of the screen's own
  // reference image. Unset: the game frame is centred in the window.
  std::optional<Point> origin;
};

// The state with its mode's usual extras: five pick markers on the pick
// screen, everything else as TableState's defaults.
TableState DefaultTableState(std::int32_t screenMode);

}  // namespace kestrel::practice
