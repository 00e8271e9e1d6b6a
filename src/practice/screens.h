#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "practice/game_frame.h"
#include "practice/glyph_font.h"
#include "practice/table_state.h"

namespace kestrel::practice::screens {

// What every painter needs: the window picture, the state, where the game
// origin and the game frame lie.
struct Canvas {
  Bitmap& b;
  const TableState& state;
  Point origin;
  Rect frame;
  // The texts written from the state are listed here (when given), and
  // written only when `writeTexts` is set.
  std::vector<TextArea>* texts;
  bool writeTexts;

  // A point given relative to the frame's top-left.
  Point F(std::int32_t x, std::int32_t y) const { return {frame.left + x, frame.top + y}; }
  Rect F(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t bt) const {
    return {frame.left + l, frame.top + t, frame.left + r, frame.top + bt};
  }
  // The status lamp's centre: the origin of the screens that light it.
  Point Lamp() const;
};

// Writes `prefix` and the digits of `field` into `box` as WriteText does,
// and lists it among the canvas's texts.
void WriteField(Canvas& c, const Rect& box, std::int32_t top, GlyphSet set, TextField field,
                std::string_view prefix = "", bool fillPaper = true);

// Frame rows: the header with the logo and the player card, the message strip
// under it, the main area and the bottom bar.
inline constexpr std::int32_t kHeaderBottom = 117;
inline constexpr std::int32_t kStripBottom = 171;
inline constexpr std::int32_t kMainBottom = 525;

// The browser window around the game: tab strip, toolbar and the portal page.
void DrawPage(Canvas& c);
// The game frame's border, drawn last over anything that spilt onto it.
void DrawFrameBorder(Canvas& c);
// The header: logo and the player card with the rank badge.
void DrawHeader(Canvas& c);
// The message strip with the status lamp of `lampMode` (a socket for other
// modes) and a message in the middle.
void DrawStrip(Canvas& c, std::int32_t lampMode, std::string_view message);
// The bottom bar: bucket, coins, bet with plus and minus, SPIN, the FREE SPIN
// lamp and the WIN plaque.
void DrawBottomBar(Canvas& c);
// The backdrop of a full scene below the header (screens without reels).
void DrawSceneBackdrop(Canvas& c, std::uint32_t top, std::uint32_t bottom);

// Painters of the area under the header; each fills its own area (the
// strip and bottom bar are drawn over it afterwards where a screen has them).
void DrawReels(Canvas& c);
void DrawSpinningReels(Canvas& c);
void DrawPickField(Canvas& c);
void DrawPickMarkers(Canvas& c);
void DrawOutOfCoinsSign(Canvas& c);
// Darkens the main area (a dialog's backdrop).
void DimMainArea(Canvas& c);

void DrawWelcome(Canvas& c);
void DrawChooseOne(Canvas& c);
void DrawRefill(Canvas& c);
void DrawLoading(Canvas& c);
void DrawBigWin(Canvas& c);
void DrawPlayAgain(Canvas& c);
void DrawTreasure(Canvas& c);
void DrawRank(Canvas& c);

}  // namespace kestrel::practice::screens
