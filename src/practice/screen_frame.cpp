// The browser page around the game, the game's frame, header, message strip
// and bottom bar.

#include <algorithm>
#include <string>
#include <string_view>

#include "practice/art.h"
#include "practice/canvas.h"
#include "practice/glyph_font.h"
#include "practice/layout.h"
#include "practice/paint.h"
#include "practice/screens.h"

namespace kestrel::practice::screens {
namespace {

using canvas::Fill;
using canvas::FillRoundRect;
using canvas::Rgb;
using canvas::Text;
using namespace paint;

// Last rows, window-relative and inclusive, of the tab strip, the toolbar and the portal's bar.
// Each band starts one row below the one before it: 0-35, 36-79 and 80-127.
constexpr std::int32_t kChromeTabsBottom = 35;
constexpr std::int32_t kChromeBottom = 79;
constexpr std::int32_t kPortalBarBottom = 127;

constexpr std::uint32_t kPageTop = Rgb(214, 204, 234);
constexpr std::uint32_t kPageBottom = Rgb(190, 178, 222);

// Paints rows 0 to 79 of the window. The tabs are rounded rectangles that reach a few rows below
// the strip; the toolbar is filled after them and hides their lower corners, so that order
// matters.
void DrawBrowserChrome(Canvas& c) {
  const std::int32_t w = c.b.width;
  Fill(c.b, {0, 0, w - 1, kChromeTabsBottom}, Rgb(52, 54, 60));
  // The active tab, with the game's favicon and title.
  FillRoundRect(c.b, {8, 6, 268, kChromeTabsBottom + 6}, 8, Rgb(226, 228, 234));
  FillRoundRect(c.b, {18, 14, 31, 27}, 3, kPlum);
  canvas::FillEllipse(c.b, {20, 17, 28, 26}, kPlumBright);
  Text(c.b, {40, 17}, "PLUMKIN SLOTS - VANTOR", Rgb(40, 40, 48));
  Text(c.b, {252, 17}, "X", Rgb(110, 110, 120));
  FillRoundRect(c.b, {274, 10, 430, kChromeTabsBottom + 2}, 8, Rgb(70, 72, 80));
  Text(c.b, {286, 17}, "NEWS - PORTAL", Rgb(180, 182, 190));
  Text(c.b, {442, 16}, "+", Rgb(180, 182, 190));
  // Toolbar: back, forward, reload, the address field.
  Fill(c.b, {0, kChromeTabsBottom + 1, w - 1, kChromeBottom}, Rgb(226, 228, 234));
  Fill(c.b, {0, kChromeBottom, w - 1, kChromeBottom}, Rgb(180, 182, 190));
  Text(c.b, {14, 52}, "<", Rgb(90, 92, 100), 2);
  Text(c.b, {40, 52}, ">", Rgb(150, 152, 160), 2);
  canvas::FillEllipse(c.b, {66, 50, 80, 64}, Rgb(90, 92, 100));
  canvas::FillEllipse(c.b, {69, 53, 77, 61}, Rgb(226, 228, 234));
  // The field normally ends 60 pixels before the window's right edge, at 1140 for a width of 1200.
  // Below a width of 260 it stops shrinking at column 200, so its right edge stays right of its
  // left.
  const Rect address{96, 44, std::max(200, w - 60), 72};
  FillRoundRect(c.b, address, 13, Rgb(246, 246, 250));
  FillRoundRect(c.b, {address.left + 12, 53, address.left + 20, 63}, 2, Rgb(90, 140, 90));
  Text(c.b, {address.left + 30, 55}, "HTTPS://VANTOR.EXAMPLE/GAMES/PLUMKIN-SLOTS", Rgb(60, 62, 70));
  Text(c.b, {w - 40, 52}, ":", Rgb(90, 92, 100), 2);
}

// Paints the window from row 80 down, arranged around c.frame. The place of the game itself is
// painted over as well, since RenderScreen pastes the game's picture there afterwards.
void DrawPortal(Canvas& c) {
  const std::int32_t w = c.b.width, h = c.b.height;
  canvas::VerticalGradient(c.b, {0, kChromeBottom + 1, w - 1, h - 1}, kPageTop, kPageBottom);
  Fill(c.b, {0, kChromeBottom + 1, w - 1, kPortalBarBottom}, Rgb(38, 32, 84));
  OutlinedText(c.b, {24, 92}, "VANTOR", Rgb(255, 204, 64), Rgb(20, 16, 50), 3);
  Text(c.b, {24 + canvas::TextWidth("VANTOR", 3) + 10, 106}, "GAMES", Rgb(200, 196, 240), 2);
  std::int32_t x = 250;
  for (const char* item : {"HOME", "SLOTS", "PUZZLES", "CARDS", "LEADERBOARD"}) {
    const bool here = std::string_view(item) == "SLOTS";
    Text(c.b, {x, 101}, item, here ? Rgb(255, 204, 64) : Rgb(210, 206, 240));
    x += canvas::TextWidth(item) + 28;
  }
  // x is now where a further menu item would start; the button is left out when the menu has run
  // into its place.
  if (x < w - 120) {
    FillRoundRect(c.b, {w - 120, 94, w - 24, 114}, 10, Rgb(255, 204, 64));
    CentredText(c.b, w - 72, 101, "SIGN OUT", Rgb(38, 32, 84));
  }

  // The game's title above the frame, and a footer under it.
  const std::int32_t titleTop = c.frame.top - 44;
  // The title needs a frame that starts at row 176 or lower: 176 - 44 = 132 is the first value
  // past 131. Otherwise it would crowd the portal's bar, so title, stars and player count are
  // dropped together.
  if (titleTop > kPortalBarBottom + 4) {
    Text(c.b, {c.frame.left, titleTop}, "PLUMKIN SLOTS", Rgb(72, 30, 104), 3);
    const std::int32_t starsLeft = c.frame.left + canvas::TextWidth("PLUMKIN SLOTS", 3) + 24;
    for (std::int32_t i = 0; i < 5; ++i) {
      Star(c.b, {starsLeft + i * 16, titleTop + 10}, 7, 3, Rgb(240, 176, 40), Rgb(150, 96, 20));
    }
    Text(c.b, {starsLeft + 80, titleTop + 7}, "4.8   1204311 PLAYS", Rgb(120, 96, 150));
  }
  // The footer text covers rows 14 to 20 below the frame, so this leaves a few rows free under it.
  if (c.frame.bottom + 24 < h) {
    CentredText(c.b, (c.frame.left + c.frame.right) / 2, c.frame.bottom + 14,
                "VANTOR GAMES - TERMS - PRIVACY - HELP", Rgb(110, 92, 140));
  }

  // More games down both sides, where there is room.
  struct Card {
    const char* name;
    std::uint32_t colour;
  };
  // The order decides the side: side * 3 + i takes the first three for the left column and the
  // last three for the right.
  const Card cards[] = {{"GEM QUEST", Rgb(60, 140, 200)},  {"FARM FEVER", Rgb(110, 170, 60)},
                        {"CARD CASTLE", Rgb(200, 80, 90)}, {"BINGO BAY", Rgb(60, 170, 170)},
                        {"JEWEL JAM", Rgb(170, 90, 190)},  {"MAHJONG", Rgb(200, 140, 60)}};
  const std::int32_t cardWidth = 180;
  for (std::int32_t side = 0; side < 2; ++side) {
    const std::int32_t left = side == 0 ? c.frame.left - cardWidth - 30 : c.frame.right + 30;
    // A column is drawn only with 10 pixels to spare at the window's edges, and the two are judged
    // separately. For a frame spanning columns 220 to 979, the left one just fits at column 10,
    // and the right one needs a window at least 1199 wide.
    if (left < 10 || left + cardWidth > w - 10) continue;
    Text(c.b, {left, kPortalBarBottom + 20}, side == 0 ? "MORE GAMES" : "PLAYERS LIKE",
         Rgb(72, 30, 104), 2);
    for (std::int32_t i = 0; i < 3; ++i) {
      const Card& card = cards[side * 3 + i];
      const std::int32_t top = kPortalBarBottom + 50 + i * 120;
      // Cards start at rows 177, 297 and 417. Once one comes too near the bottom the later ones
      // would too, so the loop ends.
      if (top + 100 > h - 10) break;
      Panel(c.b, {left, top, left + cardWidth - 1, top + 100}, 8, Rgb(248, 246, 252),
            Rgb(170, 156, 204));
      FillRoundRect(c.b, {left + 10, top + 10, left + 70, top + 70}, 6, card.colour);
      Star(c.b, {left + 40, top + 40}, 16, 7, Rgb(255, 236, 160),
           canvas::Mix(card.colour, kBlack, 80));
      Text(c.b, {left + 80, top + 20}, card.name, Rgb(60, 40, 90));
      Text(c.b, {left + 80, top + 36}, "PLAY FREE", Rgb(120, 100, 150));
      for (std::int32_t k = 0; k < 5; ++k) {
        Star(c.b, {left + 16 + k * 14, top + 86}, 5, 2, Rgb(240, 176, 40), Rgb(150, 96, 20));
      }
    }
  }
}

// With the rank at the right, the picture and name come first and the badge follows; otherwise the
// badge stands at the left and the name starts 10 pixels after it.
void DrawPlayerCard(Canvas& c) {
  const Rect card = c.F(12, 12, 300, 43);
  Panel(c.b, card, 8, Rgb(66, 24, 96), Rgb(146, 100, 190));
  const bool right = c.state.rankPlace == RankPlace::kRight;
  // The badge sits where the rank screen's origin expects it, whatever the
  // screen.
  TableState rankScreen;
  // A fresh state is used because c.state carries the mode of the screen being drawn, and the
  // origin depends on the mode. With c.state the badge would move from screen to screen.
  rankScreen.screenMode = kRankScreen;
  const Point rankOrigin = c.F(OriginInFrame(rankScreen).x, OriginInFrame(rankScreen).y);
  const Rect badge = At(rankOrigin, right ? kRankBadgeRightOffset : kRankBadgeLeftOffset);
  if (right) {
    art::Plumkin(c.b, c.F(32, 29), 26, kPlumBright, kPlum);
    Text(c.b, c.F(54, 24), "PLAYER ONE", Rgb(240, 230, 255));
  } else {
    Text(c.b, {badge.right + 10, badge.top + 4}, "GUEST PLAYER", Rgb(240, 230, 255));
  }
  // A one-pixel brown edge around a face in the paper colour of the kRank glyph set. The colour
  // comes from the set itself, so the digits stand on the ground that belongs to them.
  FillRoundRect(c.b, badge, 5, Rgb(120, 70, 12));
  FillRoundRect(c.b, {badge.left + 1, badge.top + 1, badge.right - 1, badge.bottom - 1}, 4,
                ReadingOf(GlyphSet::kRank).paperColour);
  WriteField(c, {badge.left + 2, badge.top, badge.right - 2, badge.bottom}, 3, GlyphSet::kRank,
             TextField::kBadgeRank, "Rank ", false);
}

void DrawJackpot(Canvas& c) {
  const Rect panel = c.F(12, 54, 300, 104);
  Panel(c.b, panel, 10, Rgb(40, 10, 58), kGoldDeep, 2);
  Fill(c.b, {panel.left + 6, panel.top + 4, panel.right - 6, panel.top + 5}, Rgb(90, 40, 120));
  Text(c.b, {panel.left + 14, panel.top + 10}, "JACKPOT", kLavender);
  OutlinedText(c.b, {panel.left + 14, panel.top + 24}, "1 234 567", kGold, kInk, 3);
  // A coin of radius 8 is 17 columns wide, so a step of 18 leaves one column between neighbours.
  for (std::int32_t i = 0; i < 3; ++i) Coin(c.b, {panel.right - 58 + i * 18, panel.top + 30}, 8);
}

void DrawLogo(Canvas& c) {
  const std::int32_t centre = c.frame.left + 522;
  art::Plumkin(c.b, c.F(334, 60), 56, kPlumBright, kPlum);
  art::Plumkin(c.b, c.F(712, 62), 48, kPumpkin, kPumpkinDeep);
  const std::int32_t top = c.frame.top + 30;
  const std::int32_t width = canvas::TextWidth("PLUMKIN SLOTS", 4);
  // The title is drawn twice: first wholly in ink, three pixels down and right, as a shadow, then
  // in gold over it.
  OutlinedText(c.b, {centre - width / 2 + 3, top + 3}, "PLUMKIN SLOTS", kInk, kInk, 4);
  OutlinedText(c.b, {centre - width / 2, top}, "PLUMKIN SLOTS", kGold, kInk, 4);
  // A light band across the top of the letters.
  for (std::int32_t x = centre - width / 2; x <= centre + width / 2; ++x) {
    for (std::int32_t y = top; y < top + 8; ++y) {
      // Eight rows at scale 4 are the top two rows of the font. Only pixels of exactly kGold
      // change, which spares outline, shadow and background; the letters must therefore be drawn
      // before this, and in that very colour.
      if (c.b.Colour(x, y) == kGold) c.b.SetColour(x, y, kGoldPale);
    }
  }
  CentredText(c.b, centre, top + 42, "20 LINES  -  SPIN  -  WIN  -  SMILE", kLavender);
}

}  // namespace

// The point from which the play screen's offsets in layout.h are counted, here in the coordinates
// of the bitmap being drawn.
Point Canvas::Lamp() const {
  return {frame.left + kLampInFrame.x, frame.top + kLampInFrame.y};
}

// The portal starts at row 80, right below the toolbar's last row, so the two parts don't overlap.
// The game is not drawn here; c.frame only tells the portal where to leave room for it.
void DrawPage(Canvas& c) {
  DrawPortal(c);
  DrawBrowserChrome(c);
}

// Four one-pixel rings, from the frame's edge inwards. They are why the fills in the functions
// below run from 4 to kFrameWidth - 5 and kFrameHeight - 5: of columns 0 to 759, the rings take
// 0-3 and 756-759.
void DrawFrameBorder(Canvas& c) {
  const Rect f = c.frame;
  canvas::Frame(c.b, f, kInk);
  canvas::Frame(c.b, {f.left + 1, f.top + 1, f.right - 1, f.bottom - 1}, kGoldDeep);
  canvas::Frame(c.b, {f.left + 2, f.top + 2, f.right - 2, f.bottom - 2}, kGold);
  canvas::Frame(c.b, {f.left + 3, f.top + 3, f.right - 3, f.bottom - 3}, kInk);
}

// The gradient covers the whole header and so comes first. The twinkles start at column 310, clear
// of the player card and jackpot that end at 300, and go on before the logo so that its letters
// cover them. Their fixed seed keeps them in place between animation frames.
void DrawHeader(Canvas& c) {
  canvas::VerticalGradient(c.b, c.F(4, 4, kFrameWidth - 5, kHeaderBottom - 2), Rgb(50, 14, 76),
                           Rgb(92, 36, 126));
  Twinkles(c.b, c.F(310, 6, kFrameWidth - 8, kHeaderBottom - 4), 60, Rgb(220, 200, 255), 7);
  Fill(c.b, c.F(4, kHeaderBottom - 1, kFrameWidth - 5, kHeaderBottom - 1), kGoldDeep);
  Fill(c.b, c.F(4, kHeaderBottom, kFrameWidth - 5, kHeaderBottom), kGold);
  DrawLogo(c);
  DrawPlayerCard(c);
  DrawJackpot(c);
}

void DrawStrip(Canvas& c, std::int32_t lampMode, std::string_view message) {
  Fill(c.b, c.F(4, kHeaderBottom + 1, kFrameWidth - 5, kStripBottom), kPlumNight);
  // The caller chooses the lamp, not c.state: 0 shows the empty socket, another value that mode's
  // lamp in the current animation frame. On the screens whose origin is the lamp, reference images
  // are cut around this very point.
  if (lampMode == 0) {
    art::LampSocket(c.b, c.Lamp());
  } else {
    art::StatusLamp(c.b, c.Lamp(), lampMode, c.state.frame);
  }
  CentredOutlinedText(c.b, c.frame.left + kFrameWidth / 2, c.frame.top + 138, message, kGold, kInk,
                      2);
  Text(c.b, c.F(660, 142), "20 LINES", kLavender);
}

// Reaches from below the header to the frame's lower border, across the strip and bottom bar too,
// so it has to be called before either of them is drawn.
void DrawSceneBackdrop(Canvas& c, std::uint32_t top, std::uint32_t bottom) {
  canvas::VerticalGradient(c.b, c.F(4, kHeaderBottom + 1, kFrameWidth - 5, kFrameHeight - 5), top,
                           bottom);
}

namespace {

// The bucket of free coins, or its empty socket.
void DrawBucketSlot(Canvas& c, const Rect& bucket) {
  // Reference image 224 is cut from exactly this rectangle with the bucket shown, so a change to
  // the art or its place changes that image as well.
  if (c.state.bucket) {
    art::Bucket(c.b, bucket);
    return;
  }
  canvas::FillEllipse(c.b, {bucket.left + 2, bucket.top + 6, bucket.right - 2, bucket.bottom - 2},
                      Rgb(36, 10, 54));
  canvas::FillEllipse(c.b, {bucket.left + 4, bucket.top + 8, bucket.right - 4, bucket.bottom - 4},
                      Rgb(58, 22, 84));
}

// Coins and bet: near-white digits on black, framed in gold outside the box
// so that the box itself holds nothing but the number.
void DrawNumberBox(Canvas& c, const Rect& box, std::string_view label, std::int32_t labelTop,
                   std::int32_t digitsTop, GlyphSet set, TextField field) {
  // This fill covers the inside of the box too, so WriteField has to come after it. The two frames
  // then leave rings of gold and ink, one pixel each, just outside the box.
  canvas::FillRoundRect(c.b, {box.left - 3, box.top - 3, box.right + 3, box.bottom + 3}, 4,
                        kGoldDeep);
  canvas::Frame(c.b, {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2}, kGold);
  canvas::Frame(c.b, {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}, kInk);
  CentredText(c.b, (box.left + box.right) / 2, box.top - labelTop, label, kGoldPale);
  WriteField(c, box, digitsTop, set, field);
}

// Plus above minus, right of the bet; brighter in the lit look.
void DrawBetKeys(Canvas& c, const Rect& plus, const Rect& minus, bool lit) {
  const std::uint32_t key = lit ? Rgb(112, 60, 150) : Rgb(72, 30, 104);
  const std::uint32_t sign = lit ? Rgb(255, 250, 210) : Rgb(255, 206, 70);
  const std::uint32_t shade = canvas::Mix(key, kBlack, 70);
  for (const Rect& r : {plus, minus}) {
    FillRoundRect(c.b, r, 2, Rgb(20, 6, 30));
    FillRoundRect(c.b, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 2, key);
  }
  // Counted from the lamp, the sign covers columns 270-274 and rows 416-420, which is where
  // reference_cuts.cpp crops it. Moving the sign means moving those crops.
  Fill(c.b, {plus.left + 3, plus.top + 7, plus.left + 7, plus.top + 7}, sign);
  Fill(c.b, {plus.left + 5, plus.top + 5, plus.left + 5, plus.top + 9}, sign);
  // Two bright rows with a darker one beneath, over columns 269-276, the full width of the plain
  // minus crop.
  Fill(c.b, {minus.left + 4, minus.top + 4, minus.left + 11, minus.top + 5}, sign);
  Fill(c.b, {minus.left + 4, minus.top + 6, minus.left + 11, minus.top + 6}, shade);
}

// SPIN: a green button with a glossy bar across its top.
void DrawSpinButton(Canvas& c, const Rect& spin, bool lit) {
  FillRoundRect(c.b, spin, 10, Rgb(12, 60, 24));
  FillRoundRect(c.b, {spin.left + 1, spin.top + 1, spin.right - 1, spin.bottom - 1}, 9,
                Rgb(40, 140, 56));
  canvas::VerticalGradient(c.b, {spin.left + 3, spin.top + 16, spin.right - 3, spin.bottom - 4},
                           Rgb(64, 170, 70), Rgb(26, 110, 42));
  // The bar is the only part that differs between the plain and lit looks, and the reference crop
  // of SPIN takes its upper left end. The label's outline starts at spin.top + 18, well below that
  // crop, so the lettering doesn't affect it.
  const Rect gloss{spin.left + 5, spin.top + 3, spin.right - 5, spin.top + 11};
  FillRoundRect(c.b, gloss, 4, lit ? Rgb(200, 255, 190) : Rgb(140, 226, 130));
  canvas::VerticalGradient(c.b, {gloss.left + 3, gloss.top + 1, gloss.right - 3, gloss.bottom - 1},
                           lit ? Rgb(236, 255, 226) : Rgb(190, 246, 170),
                           lit ? Rgb(170, 246, 160) : Rgb(110, 206, 104));
  CentredOutlinedText(c.b, (spin.left + spin.right) / 2 + 1, spin.top + 20, "SPIN", kWhite,
                      Rgb(12, 70, 28), 2);
}

// FREE SPIN lamp: bright red (the red mark) while free spins run.
void DrawFreeSpinLamp(Canvas& c, const Rect& mark, bool red) {
  Panel(c.b, mark, 6, Rgb(32, 8, 42), Rgb(112, 60, 140));
  const Rect bulb{mark.left + 6, mark.top + 7, mark.left + 19, mark.top + 20};
  canvas::FillEllipse(c.b, bulb, red ? Rgb(150, 0, 0) : Rgb(70, 14, 24));
  // Rgb(255, 1, 1) appears in this box only while `red` is set, in the bulb and in the label, so
  // that colour alone tells the two states apart.
  canvas::FillEllipse(c.b, {bulb.left + 1, bulb.top + 1, bulb.right - 1, bulb.bottom - 1},
                      red ? Rgb(255, 1, 1) : Rgb(120, 30, 40));
  const std::uint32_t shine = red ? Rgb(255, 200, 200) : Rgb(150, 80, 90);
  c.b.SetColour(bulb.left + 4, bulb.top + 3, shine);
  c.b.SetColour(bulb.left + 3, bulb.top + 4, shine);
  const std::uint32_t label = red ? Rgb(255, 1, 1) : Rgb(128, 70, 100);
  Text(c.b, {mark.left + 25, mark.top + 6}, "FREE", label);
  Text(c.b, {mark.left + 25, mark.top + 16}, "SPIN", label);
}

// The WIN plaque with the last win in dark digits.
void DrawWinPlaque(Canvas& c, const Rect& plaque) {
  Panel(c.b, plaque, 6, kCream, kGoldDeep, 2);
  Text(c.b, {plaque.left + 12, plaque.top + 14}, "WIN", kLabelPlum, 2);
  WriteField(c, {plaque.left + 50, plaque.top + 5, plaque.right - 8, plaque.bottom - 5}, 10,
             GlyphSet::kDarkDigits, TextField::kWin);
}

}  // namespace

// Controls hang on the lamp rather than on the screen's own origin, so their places don't depend
// on the mode. PageButtons builds its click rectangles from the same offsets, which keeps picture
// and clicks together. The background comes first because it covers the whole bar.
void DrawBottomBar(Canvas& c) {
  const Point p = c.Lamp();
  canvas::VerticalGradient(c.b, c.F(4, kMainBottom + 1, kFrameWidth - 5, kFrameHeight - 5),
                           Rgb(82, 32, 116), Rgb(42, 14, 64));
  Fill(c.b, c.F(4, kMainBottom + 1, kFrameWidth - 5, kMainBottom + 1), kGold);
  Fill(c.b, c.F(4, kMainBottom + 2, kFrameWidth - 5, kMainBottom + 2), kGoldDeep);
  // There are two looks here, so frame 0 is plain, and frame 1 and later ones are lit.
  const bool lit = LookOf(c.state.frame, 2) == 1;
  DrawBucketSlot(c, At(p, kBucketOffset));
  // The uneven numbers here and for the bet make up for boxes that start a row apart, at 415 and
  // 416: both labels begin at row 402 (415 - 13, 416 - 14), and 415 + 6 and 416 + 5 both give 421
  // for the digits.
  DrawNumberBox(c, At(p, kCoinsOffset), "COINS", 13, 6, GlyphSet::kCoins, TextField::kCoins);
  DrawNumberBox(c, At(p, kBetOffset), "BET", 14, 5, GlyphSet::kBet, TextField::kBet);
  DrawBetKeys(c, At(p, kPlusOffset), At(p, kMinusOffset), lit);
  DrawSpinButton(c, At(p, kSpinOffset), lit);
  DrawFreeSpinLamp(c, At(p, kRedMarkOffset), c.state.redMark);
  DrawWinPlaque(c, At(p, Rect{500, 404, 690, 445}));
}

}  // namespace kestrel::practice::screens
