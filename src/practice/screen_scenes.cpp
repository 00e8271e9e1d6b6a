// The full scenes: welcome, loading, round over, treasure and rank up.

#include <algorithm>
#include <cmath>
#include <string>

#include "practice/art.h"
#include "practice/canvas.h"
#include "practice/glyph_font.h"
#include "practice/layout.h"
#include "practice/paint.h"
#include "practice/screens.h"

namespace kestrel::practice::screens {
namespace {

using canvas::Fill;
using canvas::FillEllipse;
using canvas::Rgb;
using canvas::Text;
using namespace paint;

constexpr double kPi = 3.14159265358979323846;

// Alternating rays from `centre` over `area`.
void Sunburst(Canvas& c, const Rect& area, Point centre, std::uint32_t a, std::uint32_t b) {
  // Colours each pixel by the wedge its angle falls in. There are 24 wedges of 15 degrees, and the
  // even count lets the two colours still alternate where the last wedge meets the first.
  for (std::int32_t y = area.top; y <= area.bottom; ++y) {
    for (std::int32_t x = area.left; x <= area.right; ++x) {
      double angle =
          std::atan2(static_cast<double>(y - centre.y), static_cast<double>(x - centre.x));
      // atan2 gives -pi to pi. Without this shift, truncation towards zero would put the angles
      // just either side of zero into wedge 0 and make it twice as wide. An angle of -pi/16
      // becomes 31/32 of a turn, which is 23.25 and so wedge 23, colour b.
      if (angle < 0) angle += 2 * kPi;
      const std::int32_t ray = static_cast<std::int32_t>(angle / (2 * kPi) * 24);
      c.b.SetColour(x, y, ray % 2 == 0 ? a : b);
    }
  }
}

// Confetti flecks in the game's colours.
void Confetti(Canvas& c, const Rect& area, std::uint32_t seed) {
  const std::uint32_t colours[] = {kGold, kPumpkin, kLeafPale, kLavender, Rgb(255, 120, 160)};
  std::uint32_t s = seed;
  for (std::int32_t i = 0; i < 70; ++i) {
    // A linear congruential step that relies on unsigned wrap-around. The same seed gives the same
    // flecks, so the confetti does not jump between frames.
    s = s * 1103515245u + 12345u;
    // The low eight bits are dropped because they repeat quickly in this kind of generator. Taking
    // 4 off the width leaves room for the long side of a fleck; the area must be more than 4
    // pixels wide and high, or the remainder has no valid divisor.
    const std::int32_t x = area.left + static_cast<std::int32_t>(
                                           (s >> 8) % static_cast<std::uint32_t>(area.Width() - 4));
    s = s * 1103515245u + 12345u;
    const std::int32_t y = area.top + static_cast<std::int32_t>(
                                          (s >> 8) % static_cast<std::uint32_t>(area.Height() - 4));
    // Colour and direction come from higher bits of the number that gave y, so a fleck costs two
    // steps. The 5 must match the length of colours.
    const std::uint32_t colour = colours[(s >> 20) % 5];
    // Even values lay the fleck flat and odd ones stand it upright.
    if ((s >> 24) % 2 == 0) {
      Fill(c.b, {x, y, x + 3, y + 1}, colour);
    } else {
      Fill(c.b, {x, y, x + 1, y + 3}, colour);
    }
  }
}

// The backdrop area for the scenes that leave the header in place. DrawLoading does not use it, as
// it paints over the header as well.
Rect Below(const Canvas& c) {
  return c.F(4, kHeaderBottom + 1, kFrameWidth - 5, kFrameHeight - 5);
}

}  // namespace

void DrawWelcome(Canvas& c) {
  const Rect area = Below(c);
  // The rays spread from just behind the large plumkin, which is drawn later at 606, 372.
  Sunburst(c, area, c.F(600, 360), Rgb(86, 34, 122), Rgb(104, 46, 142));
  CentredOutlinedText(c.b, c.frame.left + 380, c.frame.top + 150, "WELCOME BACK!", kGold, kInk, 4);
  CentredText(c.b, c.frame.left + 380, c.frame.top + 190, "THE PLUMKINS MISSED YOU", kLavender, 2);
  // The daily bonus line, led by the medallion at the origin.
  art::WelcomeMedallion(c.b, c.origin);
  OutlinedText(c.b, {c.origin.x + 20, c.origin.y - 7}, "DAILY BONUS:", kWhite, kInk, 2);
  // The amount starts where the label ends, measured with its trailing space at the same scale of
  // 2. A change to the label's wording or scale has to be made here too.
  OutlinedText(c.b, {c.origin.x + 20 + canvas::TextWidth("DAILY BONUS: ", 2), c.origin.y - 7},
               "500 COINS", kGold, kInk, 2);
  for (std::int32_t i = 0; i < 5; ++i) Coin(c.b, {c.origin.x + 30 + i * 22, c.origin.y + 40}, 8);
  art::Plumkin(c.b, c.F(606, 372), 170, kPlumBright, kPlum);
  art::Plumkin(c.b, c.F(500, 470), 70, kPumpkin, kPumpkinDeep);
  const Point play = At(c.origin, kWelcomePlayOffset);
  // PLAY does not glow: Kestrel knows it by one look only.
  GoldButton(c.b, At(play, kWelcomePlayBody), 0, "PLAY", play.x + 36);
  // The icon is painted over the finished button. The leaf disc is one pixel smaller all round,
  // which leaves the deeper green as a rim for the white triangle's disc.
  FillEllipse(c.b, {play.x - 10, play.y - 10, play.x + 10, play.y + 10}, kLeafDeep);
  FillEllipse(c.b, {play.x - 9, play.y - 9, play.x + 9, play.y + 9}, kLeaf);
  canvas::FillPolygon(
      c.b, {{play.x - 3, play.y - 6}, {play.x + 6, play.y}, {play.x - 3, play.y + 6}}, kWhite);
  CentredText(c.b, c.frame.left + 380, c.frame.top + 560, "TAP PLAY TO START SPINNING", kLavender);
}

// Fills the frame from its top edge inwards, header included. The title and plumkin are placed by
// the frame, while the spinner, caption, bar and tip hang from the origin and move with it.
void DrawLoading(Canvas& c) {
  canvas::VerticalGradient(c.b, c.F(4, 4, kFrameWidth - 5, kFrameHeight - 5), Rgb(24, 6, 38),
                           Rgb(58, 20, 86));
  Twinkles(c.b, c.F(8, 8, kFrameWidth - 9, 300), 90, Rgb(200, 190, 240), 5);
  art::Plumkin(c.b, c.F(380, 140), 120, kPlumBright, kPlum);
  CentredOutlinedText(c.b, c.frame.left + 380, c.frame.top + 226, "PLUMKIN SLOTS", kGold, kInk, 4);
  art::LoadingSpinner(c.b, c.origin);
  CentredText(c.b, c.origin.x, c.origin.y + 24, "LOADING...", kLavender, 2);
  const Rect bar{c.origin.x - 150, c.origin.y + 52, c.origin.x + 150, c.origin.y + 64};
  Panel(c.b, bar, 6, Rgb(30, 8, 44), kGoldDeep);
  // The fill always ends 180 pixels along a bar that spans 300, so it reads as about three fifths
  // done and does not follow the state.
  canvas::FillRoundRect(c.b, {bar.left + 2, bar.top + 2, bar.left + 180, bar.bottom - 2}, 4, kGold);
  CentredText(c.b, c.origin.x, c.origin.y + 100, "TIP: THE BUCKET FILLS UP EVERY FOUR HOURS",
              Rgb(170, 150, 210));
}

void DrawPlayAgain(Canvas& c) {
  const Rect area = Below(c);
  canvas::VerticalGradient(c.b, area, Rgb(70, 24, 102), Rgb(36, 10, 58));
  Confetti(c, area, 42);
  CentredOutlinedText(c.b, c.frame.left + 380, c.frame.top + 138, "ROUND OVER!", kGold, kInk, 4);
  CentredText(c.b, c.frame.left + 380, c.frame.top + 184, "YOU WON", kWhite, 2);
  const Rect plaque = c.F(290, 206, 470, 242);
  Panel(c.b, plaque, 6, kCream, kGoldDeep, 2);
  // Inset from the plaque so that the digits stay clear of its border.
  WriteField(c, {plaque.left + 6, plaque.top + 4, plaque.right - 6, plaque.bottom - 4}, 12,
             GlyphSet::kDarkDigits, TextField::kWin);
  // Taken once and passed to both buttons, so PLAY AGAIN and SHARE change look together.
  const std::int32_t look = LookOf(c.state.frame, 3);
  RoundOverButton(c.b, c.origin, look, "PLAY AGAIN");
  // The layout decides where SHARE goes, and the plumkins are placed to suit: one to each side for
  // kNear, a single one in the middle for kFar.
  switch (c.state.playAgain) {
    case PlayAgainLayout::kNear:
      RoundOverButton(c.b, At(c.origin, kShareNearOffset), look, "SHARE");
      art::Plumkin(c.b, c.F(140, 340), 110, kPlumBright, kPlum);
      art::Plumkin(c.b, c.F(640, 470), 80, kPumpkin, kPumpkinDeep);
      break;
    case PlayAgainLayout::kFar:
      RoundOverButton(c.b, At(c.origin, kShareFarOffset), look, "SHARE");
      art::Plumkin(c.b, c.F(380, 370), 120, kPlumBright, kPlum);
      break;
    case PlayAgainLayout::kAlone:
      // No SHARE button in this layout; the two plumkins stand level on either side.
      art::Plumkin(c.b, c.F(150, 360), 110, kPlumBright, kPlum);
      art::Plumkin(c.b, c.F(620, 360), 110, kPumpkin, kPumpkinDeep);
      break;
  }
}

void DrawTreasure(Canvas& c) {
  const Rect area = Below(c);
  canvas::VerticalGradient(c.b, area, Rgb(22, 58, 84), Rgb(44, 26, 80));
  Twinkles(c.b, area, 80, Rgb(200, 240, 255), 9);
  // An open chest spilling light and coins.
  const Point chest = c.F(380, 272);
  for (std::int32_t i = 0; i < 9; ++i) {
    // Nine rays fan over the upper half, since y grows downwards and angles from pi to 2 pi point
    // up. Adding 0.5 centres them in their ninths: ray 0 points to 190 degrees, ray 4 straight up
    // at 270 and ray 8 to 350.
    const double a = kPi + kPi * (i + 0.5) / 9;
    canvas::FillPolygon(c.b,
                        {{chest.x, chest.y - 20},
                         {chest.x + static_cast<std::int32_t>(110 * std::cos(a - 0.08)),
                          chest.y - 20 + static_cast<std::int32_t>(110 * std::sin(a - 0.08))},
                         {chest.x + static_cast<std::int32_t>(110 * std::cos(a + 0.08)),
                          chest.y - 20 + static_cast<std::int32_t>(110 * std::sin(a + 0.08))}},
                        Rgb(58, 96, 120));
  }
  CentredOutlinedText(c.b, c.frame.left + 380, c.frame.top + 136, "TREASURE FOUND!", kGold, kInk,
                      4);
  // The open lid, drawn over the point where the rays meet. The ink shape is two pixels larger
  // than the wood on every side and shows as its outline.
  canvas::FillRoundRect(c.b, {chest.x - 72, chest.y - 62, chest.x + 72, chest.y - 18}, 10, kInk);
  canvas::FillRoundRect(c.b, {chest.x - 70, chest.y - 60, chest.x + 70, chest.y - 20}, 9,
                        Rgb(120, 64, 26));
  Fill(c.b, {chest.x - 70, chest.y - 30, chest.x + 70, chest.y - 24}, kGold);
  // The coins go in after the lid and before the body, so the body hides their lower parts and
  // they seem to lie inside. Odd coins sit six pixels higher than even ones to make the heap
  // uneven.
  for (std::int32_t i = 0; i < 7; ++i)
    Coin(c.b, {chest.x - 54 + i * 18, chest.y - 16 - (i % 2) * 6}, 9);
  canvas::FillRoundRect(c.b, {chest.x - 72, chest.y - 12, chest.x + 72, chest.y + 46}, 6, kInk);
  canvas::FillRoundRect(c.b, {chest.x - 70, chest.y - 10, chest.x + 70, chest.y + 44}, 5,
                        Rgb(160, 90, 36));
  Fill(c.b, {chest.x - 70, chest.y - 10, chest.x + 70, chest.y - 4}, kGold);
  Fill(c.b, {chest.x - 70, chest.y + 30, chest.x + 70, chest.y + 35}, kGold);
  canvas::FillRoundRect(c.b, {chest.x - 9, chest.y - 4, chest.x + 9, chest.y + 16}, 3, kGold);
  // The keyhole, drawn last on the gold lock plate.
  Fill(c.b, {chest.x - 1, chest.y + 3, chest.x + 1, chest.y + 10}, kInk);
  // The prize line: the plate at the origin, the amount beside it.
  art::TreasurePlate(c.b, c.origin, LookOf(c.state.frame, 2));
  const Rect plaque{c.origin.x + 16, c.origin.y - 12, c.origin.x + 108, c.origin.y + 12};
  Panel(c.b, plaque, 5, kCream, kGoldDeep, 2);
  // A fixed amount written with WriteText; the won and rank amounts elsewhere go through
  // WriteField, which is given the canvas and a field to show.
  WriteText(c.b, {plaque.left + 3, plaque.top + 2, plaque.right - 3, plaque.bottom - 2}, 5,
            GlyphSet::kDarkDigits, "2500");
  const Rect body = At(c.origin, kCollectBodyOffset);
  // Chosen with 3 where the plate above uses 2, so the button and the plate need not change look
  // together.
  GoldButton(c.b, body, LookOf(c.state.frame, 3), "COLLECT", c.origin.x + 14);
  // A little plum before the label.
  const Point plum = At(c.origin, kCollectIconOffset);
  // Built up in layers at icon size: an ink disc, a plum one pixel smaller, a single light pixel
  // towards the upper left, then a leaf on top.
  FillEllipse(c.b, {plum.x - 4, plum.y - 3, plum.x + 4, plum.y + 4}, kInk);
  FillEllipse(c.b, {plum.x - 3, plum.y - 2, plum.x + 3, plum.y + 3}, kPlumBright);
  c.b.SetColour(plum.x - 1, plum.y - 1, kLavender);
  Fill(c.b, {plum.x, plum.y - 5, plum.x + 2, plum.y - 4}, kLeaf);
}

void DrawRank(Canvas& c) {
  const Rect area = Below(c);
  Sunburst(c, area, c.F(380, 214), Rgb(74, 26, 108), Rgb(92, 38, 128));
  CentredOutlinedText(c.b, c.frame.left + 380, c.frame.top + 128, "RANK UP!", kGold, kInk, 4);
  const Point star = c.F(380, 212);
  Star(c.b, star, 52, 24, kGold, kInk);
  // The smaller pale star leaves the first one showing as a broad gold border.
  Star(c.b, star, 40, 18, kGoldPale, kGold);
  // The disc reaches 14 up and 16 down, so it sits one pixel below the star's centre. Its cream
  // face gives the dark rank digits a plain ground.
  FillEllipse(c.b, {star.x - 17, star.y - 14, star.x + 17, star.y + 16}, kGoldDeep);
  FillEllipse(c.b, {star.x - 16, star.y - 13, star.x + 16, star.y + 15}, kCream);
  WriteField(c, {star.x - 16, star.y - 8, star.x + 16, star.y + 10}, 3, GlyphSet::kDarkDigits,
             TextField::kRank, "", false);
  // GREAT, with a plum star at its left end.
  GoldButton(c.b, At(c.origin, kRankButtonBody), LookOf(c.state.frame, 2), "GREAT",
             c.origin.x + 14);
  // Drawn after the button so that it lies on top of it, left of the label that starts 14 pixels
  // from the origin.
  Star(c.b, {c.origin.x + 3, c.origin.y}, 6, 3, kPlumBright, kInk);
  // Progress towards the next rank.
  const Rect panel = c.F(170, 322, 590, 446);
  Panel(c.b, panel, 10, kCream, kGoldDeep, 2);
  Text(c.b, {panel.left + 18, panel.top + 16}, "XP", kLabelPlum, 2);
  // The points and the goal are separate fields, with OF set in the gap between them from 160 to
  // 200. Widening either one would run into that word.
  WriteField(c, {panel.left + 50, panel.top + 10, panel.left + 160, panel.top + 36}, 4,
             GlyphSet::kDarkDigits, TextField::kPoints, "", false);
  Text(c.b, {panel.left + 170, panel.top + 16}, "OF", kLabelPlum, 2);
  WriteField(c, {panel.left + 200, panel.top + 10, panel.left + 320, panel.top + 36}, 4,
             GlyphSet::kDarkDigits, TextField::kGoal, "", false);
  const Rect bar{panel.left + 18, panel.top + 46, panel.right - 18, panel.top + 60};
  canvas::FillRoundRect(c.b, bar, 6, Rgb(200, 180, 150));
  // Multiplying before dividing keeps the integer result close to five eighths; 5 / 8 on its own
  // would be 0. The share is fixed and is not worked out from the points written above.
  canvas::FillRoundRect(c.b, {bar.left, bar.top, bar.left + bar.Width() * 5 / 8, bar.bottom}, 6,
                        kLeaf);
  const Rect strip{panel.left + 18, panel.top + 72, panel.right - 18, panel.top + 110};
  // The strip takes its gold from the paper colour of the kRank glyph set, the same set that
  // writes both fields on it, so text and strip stay matched if that colour changes.
  const std::uint32_t gold = ReadingOf(GlyphSet::kRank).paperColour;
  canvas::FillRoundRect(c.b, strip, 8, Rgb(120, 70, 12));
  canvas::FillRoundRect(c.b, {strip.left + 1, strip.top + 1, strip.right - 1, strip.bottom - 1}, 7,
                        gold);
  // The current rank, 10 pixels in from the left end and 140 wide. The next rank mirrors it at the
  // right end, which leaves the middle free for the arrow.
  WriteField(c, {strip.left + 10, strip.top + 4, strip.left + 150, strip.bottom - 4}, 10,
             GlyphSet::kRank, TextField::kRank, "rank ", false);
  const Point arrow{(strip.left + strip.right) / 2, (strip.top + strip.bottom) / 2};
  // Shaft and head meet at x + 4, and together they reach 14 pixels either side of the strip's
  // middle.
  Fill(c.b, {arrow.x - 14, arrow.y - 2, arrow.x + 4, arrow.y + 2}, kLabelPlum);
  canvas::FillPolygon(
      c.b, {{arrow.x + 4, arrow.y - 8}, {arrow.x + 14, arrow.y}, {arrow.x + 4, arrow.y + 8}},
      kLabelPlum);
  WriteField(c, {strip.right - 150, strip.top + 4, strip.right - 10, strip.bottom - 4}, 10,
             GlyphSet::kRank, TextField::kNextRank, "rank ", false);
}

}  // namespace kestrel::practice::screens
