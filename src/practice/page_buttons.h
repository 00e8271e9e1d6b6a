#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace kestrel::practice {

// Where the practice page takes the player's clicks, in game-frame
// coordinates (both corners included): the buttons by the names the page
// knows them by, each on the one screen that draws it. Each holds the
// rectangle Kestrel clicks in for that button.
//   play (1), bucket, outOfCoins, minus, plus, spin (8), claim, continue (3),
//   playAgain (9), collect (10), great (11)
std::vector<std::pair<std::string, Rect>> PageButtons();

// The choose-one screen's four creatures, in the reader's order: each place
// widened to about the creature drawn there.
std::vector<Rect> PageChoices();

}  // namespace kestrel::practice
