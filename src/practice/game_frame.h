#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "practice/glyph_font.h"
#include "practice/table_state.h"

namespace kestrel::practice {

// The values the game prints from its state in the glyph fonts.
enum class TextField : std::int32_t {
  kCoins,      // the coin balance (0 when negative)
  kBet,        // the bet (0 when negative)
  kWin,        // the last win (0 when negative)
  kBadgeRank,  // the rank on the player card's badge, as it is
  kRank,       // the rank on the rank screen (0 when negative)
  kNextRank,   // the rank after it
  kPoints,     // the points of the rank reached
  kGoal,       // the points the next rank needs
};

// The digits of `field` as the game prints them for `state`.
std::string FieldText(const TableState& state, TextField field);

// One text the game writes with WriteText from its state: `prefix` and then
// the field's digits, centred in `box` with glyph tops `top` rows below it.
// The box is in game-frame coordinates.
struct TextArea {
  TextField field = TextField::kCoins;
  std::string prefix;
  Rect box;
  std::int32_t top = 0;
  GlyphSet set = GlyphSet::kCoins;
  bool fillPaper = true;  // the box is filled with the set's paper colour first

  friend bool operator==(const TextArea&, const TextArea&) = default;
};

// The text that `area` shows for `state`.
std::string TextOf(const TableState& state, const TextArea& area);

struct GameFrameOptions {
  // Paint the state's texts (the coin, bet and win numbers, the ranks); when
  // off, their boxes are painted as they look before the writer runs (filled
  // with paper where the writer fills them) and nothing is written in them.
  bool writeTexts = true;
};

// The game frame alone (kFrameWidth x kFrameHeight, 24 bits) and the texts
// written on it, in the order they are written.
struct GameFrame {
  Bitmap picture;
  std::vector<TextArea> texts;
};

// The game's own frame as RenderScreen pastes it into the browser window:
// the screen's origin lies at OriginInFrame(state). An empty picture (and no
// texts) when the screen mode is not 1 to 11.
GameFrame RenderGameFrame(const TableState& state, const GameFrameOptions& options = {});

}  // namespace kestrel::practice
