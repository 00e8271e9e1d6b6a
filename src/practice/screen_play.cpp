// The screens around the reels: play, spinning, pick, choose-one, refill and
// big win.

#include <algorithm>
#include <array>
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

using art::Symbol;
using canvas::Fill;
using canvas::FillRoundRect;
using canvas::Rgb;
using namespace paint;

// The still reels and the spinning strips share these two shades, so a cell keeps its colouring
// when the reels start to turn.
constexpr std::uint32_t kCellTop = Rgb(255, 250, 238);
constexpr std::uint32_t kCellBottom = Rgb(234, 222, 204);

// Indexed by row first, then column, while ReelCellOffset takes the column first. Swapping the two
// here would put symbols in the wrong cells or read past a row.
constexpr std::array<std::array<Symbol, kReelColumns>, kReelRows> kReelSymbols = {{
    {Symbol::kPlum, Symbol::kBell, Symbol::kSeven, Symbol::kCherries, Symbol::kPumpkin},
    {Symbol::kStar, Symbol::kWild, Symbol::kCoin, Symbol::kPlum, Symbol::kClover},
    {Symbol::kCherries, Symbol::kPumpkin, Symbol::kPlum, Symbol::kSeven, Symbol::kBell},
}};

// Halving is integer division, so the centre lands on a whole pixel.
Point Centre(const Rect& r) {
  return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

// The reel window's gold surround and the plum between the reels.
void ReelWindow(Canvas& c) {
  const Point p = c.Lamp();
  const Rect window = At(p, ReelWindowOffset());
  // The surround is painted from the outside in, each smaller shape covering the middle of the
  // last. The insets of 5, 4, 3 and 1 leave one pixel of ink, one of deep gold, two of gold and
  // one of ink around the window. The corner radius shrinks with the first three so the curves
  // stay parallel.
  FillRoundRect(c.b, {window.left - 5, window.top - 5, window.right + 5, window.bottom + 5}, 6,
                kInk);
  FillRoundRect(c.b, {window.left - 4, window.top - 4, window.right + 4, window.bottom + 4}, 5,
                kGoldDeep);
  FillRoundRect(c.b, {window.left - 3, window.top - 3, window.right + 3, window.bottom + 3}, 4,
                kGold);
  Fill(c.b, {window.left - 1, window.top - 1, window.right + 1, window.bottom + 1}, kInk);
  // This covers the whole window, so cells must be painted after it; whatever they leave bare
  // shows as the plum.
  Fill(c.b, window, kPlumDeep);
}

// Repaints the whole area under the strip, wiping what was there, so the callers run it before
// anything else.
void Main(Canvas& c, std::uint32_t top, std::uint32_t bottom) {
  canvas::VerticalGradient(c.b, c.F(4, kStripBottom + 1, kFrameWidth - 5, kMainBottom), top,
                           bottom);
}

}  // namespace

// Paints from back to front: area, window, cell, symbol. DrawRefill and DrawBigWin also call it
// for the backdrop that they then dim.
void DrawReels(Canvas& c) {
  Main(c, kPlumDeep, kPlum);
  ReelWindow(c);
  const Point p = c.Lamp();
  for (std::int32_t row = 0; row < kReelRows; ++row) {
    for (std::int32_t column = 0; column < kReelColumns; ++column) {
      const Rect cell = At(p, ReelCellOffset(column, row));
      canvas::VerticalGradient(c.b, cell, kCellTop, kCellBottom);
      art::ReelSymbol(
          c.b, Centre(cell),
          kReelSymbols[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    }
  }
}

// Builds one tall off-screen strip for each column, draws symbols down it, blurs it vertically and
// pastes it over the window. Working off screen keeps the surround and the neighbouring reels out
// of the blur.
void DrawSpinningReels(Canvas& c) {
  Main(c, kPlumDeep, kPlum);
  ReelWindow(c);
  const Point p = c.Lamp();
  constexpr std::int32_t kBlurRows = 15;  // each way
  for (std::int32_t column = 0; column < kReelColumns; ++column) {
    const Rect top = At(p, ReelCellOffset(column, 0));
    const Rect bottom = At(p, ReelCellOffset(column, kReelRows - 1));
    // Spans from the top of the first row to the bottom of the last, gaps between cells included,
    // so the smear runs unbroken.
    const Rect reel{top.left, top.top, top.right, bottom.bottom};
    // The reel's symbols, each reel caught at its own point of the turn...
    Bitmap strip = canvas::Filled(reel.Width(), reel.Height(), kCellTop);
    canvas::VerticalGradient(strip, {0, 0, strip.width - 1, strip.height - 1}, kCellTop,
                             kCellBottom);
    // Offsets the reels against one another by less than one symbol pitch of 115: columns 0 to 4
    // get 0, 37, 74, 111 and 33.
    const std::int32_t shift = (column * 37) % 115;
    constexpr Symbol kRushing[] = {Symbol::kPlum,  Symbol::kBell,  Symbol::kCherries,
                                   Symbol::kSeven, Symbol::kCoin,  Symbol::kPumpkin,
                                   Symbol::kStar,  Symbol::kClover};
    // Starts one symbol early because the shift pushes them all down. In column 3, with a shift of
    // 111, symbol -1 is centred at 55 - 115 + 111 = 51 and fills what would be a bare top.
    for (std::int32_t k = -1; k <= kReelRows; ++k) {
      // Adding 8 keeps the index from going negative: column 0 with k = -1 gives 7, the clover,
      // where -1 % 8 would stay -1 and turn into a huge index. The factor of 3 starts neighbouring
      // reels on different symbols.
      art::ReelSymbol(strip, {strip.width / 2, 55 + k * 115 + shift},
                      kRushing[static_cast<std::size_t>((column * 3 + k + 8) % 8)]);
    }
    // ...smeared along the direction of travel.
    Bitmap blurred = strip;
    // Reads come from strip and writes go to blurred. Blurring in place would feed averaged pixels
    // into the rows below.
    for (std::int32_t x = 0; x < strip.width; ++x) {
      for (std::int32_t y = 0; y < strip.height; ++y) {
        std::int32_t r = 0, g = 0, bl = 0, n = 0;
        // Averages 31 pixels of the column, 15 each way. Clamping repeats the edge pixel instead
        // of reading outside the bitmap, so n is 31 even at the ends; at y = 0 the top pixel
        // counts 16 times.
        for (std::int32_t d = -kBlurRows; d <= kBlurRows; ++d) {
          const std::uint32_t colour = strip.Colour(x, std::clamp(y + d, 0, strip.height - 1));
          r += static_cast<std::int32_t>(canvas::Red(colour));
          g += static_cast<std::int32_t>(canvas::Green(colour));
          bl += static_cast<std::int32_t>(canvas::Blue(colour));
          ++n;
        }
        blurred.SetColour(x, y,
                          Rgb(static_cast<std::uint32_t>(r / n), static_cast<std::uint32_t>(g / n),
                              static_cast<std::uint32_t>(bl / n)));
      }
    }
    canvas::Paste(c.b, blurred, {reel.left, reel.top});
  }
}

// Reuses the reel window and its cell grid, so the pumpkins stand where the symbols did. The
// markers are left to DrawPickMarkers, which paints no background and so has to come after this.
void DrawPickField(Canvas& c) {
  Main(c, kPlumDeep, kPlum);
  ReelWindow(c);
  const Point p = c.Lamp();
  const Rect window = At(p, ReelWindowOffset());
  // Covers the plum that ReelWindow laid inside the frame and leaves the gold surround showing.
  canvas::VerticalGradient(c.b, window, Rgb(30, 20, 70), Rgb(40, 70, 60));
  Twinkles(c.b, {window.left, window.top, window.right, window.top + 100}, 50, Rgb(230, 220, 255),
           3);
  for (std::int32_t row = 0; row < kReelRows; ++row) {
    for (std::int32_t column = 0; column < kReelColumns; ++column) {
      const Point centre = Centre(At(p, ReelCellOffset(column, row)));
      // A dark mound with a smaller, lighter one inside it leaves a shaded rim. The pumpkin comes
      // last so that it sits on the grass.
      canvas::FillEllipse(c.b, {centre.x - 46, centre.y + 22, centre.x + 46, centre.y + 46},
                          Rgb(36, 96, 50));
      canvas::FillEllipse(c.b, {centre.x - 40, centre.y + 26, centre.x + 40, centre.y + 42},
                          Rgb(56, 124, 62));
      art::MysteryPumpkin(c.b, centre);
    }
  }
}

void DrawPickMarkers(Canvas& c) {
  // Places are measured from the origin, unlike the field, which hangs from the lamp. With no
  // places in the state, nothing is drawn.
  for (const Point& place : PickPlacesOf(c.state)) art::PickMarker(c.b, At(c.origin, place));
}

void DrawOutOfCoinsSign(Canvas& c) {
  // Look 1 is the bright one; it changes the rim and the two large lines of text together.
  const bool lit = LookOf(c.state.frame, 2) == 1;
  const Rect area = At(c.Lamp(), kOutOfCoinsOffset);
  const Rect sign{area.left + 3, area.top + 3, area.right - 3, area.bottom - 3};
  FillRoundRect(c.b, sign, 5, Rgb(16, 4, 24));
  // The purple face starts two pixels further in, so this colour survives as a two-pixel rim.
  FillRoundRect(c.b, {sign.left + 1, sign.top + 1, sign.right - 1, sign.bottom - 1}, 4,
                lit ? Rgb(255, 226, 120) : Rgb(214, 150, 30));
  FillRoundRect(c.b, {sign.left + 3, sign.top + 3, sign.right - 3, sign.bottom - 3}, 3,
                Rgb(58, 14, 78));
  Fill(c.b, {sign.left + 4, sign.top + 4, sign.right - 4, sign.top + 5}, Rgb(84, 30, 108));
  const std::uint32_t text = lit ? Rgb(255, 240, 170) : Rgb(252, 196, 60);
  // These two lines sit six pixels right of the middle to make room for the coin on the left. TAP
  // HERE runs below the coin and uses the true middle.
  CentredText(c.b, (sign.left + sign.right) / 2 + 6, sign.top + 11, "OUT OF", text);
  CentredText(c.b, (sign.left + sign.right) / 2 + 6, sign.top + 23, "COINS!", text);
  Coin(c.b, {sign.left + 12, sign.top + 18}, 5);
  CentredText(c.b, (sign.left + sign.right) / 2, sign.top + 36, "TAP HERE", Rgb(196, 160, 228));
}

// Blends the pixels already on the canvas towards dark plum, so it must follow the backdrop and
// come before the dialog or banner, which would otherwise be dimmed too.
void DimMainArea(Canvas& c) {
  const Rect area = c.F(4, kStripBottom + 1, kFrameWidth - 5, kMainBottom);
  for (std::int32_t y = area.top; y <= area.bottom; ++y) {
    for (std::int32_t x = area.left; x <= area.right; ++x) {
      c.b.SetColour(x, y, canvas::Mix(c.b.Colour(x, y), Rgb(24, 6, 36), 170));
    }
  }
}

void DrawChooseOne(Canvas& c) {
  const Rect area = c.F(4, kStripBottom + 1, kFrameWidth - 5, kMainBottom);
  canvas::VerticalGradient(c.b, area, Rgb(34, 30, 96), Rgb(104, 70, 160));
  Twinkles(c.b, {area.left, area.top, area.right, area.top + 120}, 80, Rgb(240, 236, 255), 11);
  canvas::FillEllipse(c.b, c.F(640, 186, 690, 236), Rgb(255, 246, 200));
  // A sky-coloured disc laid up and to the right of the pale one bites into it and leaves a
  // crescent at the lower left.
  canvas::FillEllipse(c.b, c.F(654, 180, 700, 228), Rgb(44, 38, 104));
  // Rolling hills.
  canvas::FillEllipse(c.b, c.F(-120, 330, 420, 700), Rgb(52, 120, 64));
  canvas::FillEllipse(c.b, c.F(300, 300, 900, 720), Rgb(66, 144, 72));
  canvas::FillEllipse(c.b, c.F(120, 400, 640, 760), Rgb(84, 164, 80));
  // Same green as the nearest hill, so the two merge into one stretch of ground that fills the
  // corners the ellipse leaves open.
  canvas::Fill(c.b, c.F(4, 500, kFrameWidth - 5, kMainBottom), Rgb(84, 164, 80));
  // The four plumkins, each standing where its place is clicked.
  struct Creature {
    std::int32_t size;
    std::uint32_t body, deep;
  };
  // Matched by index with kChoiceOffsets, so the two must keep the same order, and there must be
  // an entry here for every offset.
  constexpr Creature kCreatures[] = {{96, Rgb(226, 56, 66), Rgb(160, 24, 44)},
                                     {64, Rgb(70, 120, 236), Rgb(34, 64, 166)},
                                     {58, Rgb(252, 212, 56), Rgb(204, 150, 20)},
                                     {72, Rgb(84, 196, 84), Rgb(40, 124, 52)}};
  for (std::size_t i = 0; i < kChoiceOffsets.size(); ++i) {
    const Rect place = At(c.origin, kChoiceOffsets[i]);
    const Point centre{place.left + place.Width() / 2, place.top + place.Height() / 2};
    const Creature& k = kCreatures[i];
    // The shadow scales with the creature: size 96 gives 96 * 7 / 20 = 33 to 48 pixels below the
    // centre and 48 to either side. It goes down first so the creature covers its upper part.
    canvas::FillEllipse(c.b,
                        {centre.x - k.size / 2, centre.y + k.size * 7 / 20, centre.x + k.size / 2,
                         centre.y + k.size / 2},
                        Rgb(40, 96, 50));
    art::Plumkin(c.b, centre, k.size, k.body, k.deep);
  }
}

void DrawRefill(Canvas& c) {
  DrawReels(c);
  DimMainArea(c);
  const Rect dialog = c.F(140, 192, 620, 512);
  Panel(c.b, dialog, 14, kPlum, kInk, 1);
  // Inset by one pixel, so the ink of the first panel remains as a thin line outside the gold.
  Panel(c.b, {dialog.left + 1, dialog.top + 1, dialog.right - 1, dialog.bottom - 1}, 13, kPlum,
        kGold, 3);
  // The gradient ends in the panel's own plum, so the heading band fades out without a lower edge.
  canvas::VerticalGradient(c.b,
                           {dialog.left + 8, dialog.top + 8, dialog.right - 8, dialog.top + 60},
                           Rgb(120, 56, 160), kPlum);
  CentredOutlinedText(c.b, (dialog.left + dialog.right) / 2, dialog.top + 20, "FREE COINS!", kGold,
                      kInk, 4);
  canvas::Text(c.b, {dialog.left + 30, dialog.top + 80}, "YOUR DAILY REFILL IS READY.", kWhite);
  canvas::Text(c.b, {dialog.left + 30, dialog.top + 96}, "CLAIM IT NOW AND KEEP SPINNING!",
               kLavender);
  // A pile of coins on the right.
  for (std::int32_t row = 0; row < 4; ++row) {
    for (std::int32_t i = 0; i <= row; ++i) {
      // Row r holds r + 1 coins, 26 apart, and starts 13 further left than the row above, which
      // keeps the pile centred on 390. Row 3 puts them at 351, 377, 403 and 429.
      Coin(c.b, {dialog.left + 390 - row * 13 + i * 26, dialog.top + 130 + row * 22}, 13);
    }
  }
  const Point claim = At(c.origin, kClaimOffset);
  GoldButton(c.b, At(claim, kClaimBody), LookOf(c.state.frame, 2), "CLAIM", claim.x + 18);
  Coin(c.b, claim, 6);
  const Point next = At(c.origin, kContinueOffset);
  GoldButton(c.b, At(next, kContinueBody), LookOf(c.state.frame, 2), "CONTINUE", next.x + 8);
  // A tick before the label.
  for (std::int32_t i = 0; i < 3; ++i) {
    // The two strokes are repeated three times, one pixel lower each time, to thicken the tick.
    canvas::Line(c.b, {next.x - 19, next.y - 1 + i}, {next.x - 15, next.y + 4 + i}, kLeafDeep);
    canvas::Line(c.b, {next.x - 15, next.y + 4 + i}, {next.x - 7, next.y - 6 + i}, kLeafDeep);
  }
}

void DrawBigWin(Canvas& c) {
  DrawReels(c);
  DimMainArea(c);
  const Point centre = c.origin;
  // Rays behind the banner.
  for (std::int32_t i = 0; i < 16; ++i) {
    // Sixteen steps of an eighth of pi make a full turn. Each ray is 0.12 radians wide, about 7
    // degrees out of every 22.5.
    const double a = i * 3.14159265358979323846 / 8;
    const double b = a + 0.12;
    const std::int32_t r = 300;
    canvas::FillPolygon(c.b,
                        {{centre.x, centre.y + 60},
                         {centre.x + static_cast<std::int32_t>(r * std::cos(a)),
                          centre.y + 60 + static_cast<std::int32_t>(r * std::sin(a))},
                         {centre.x + static_cast<std::int32_t>(r * std::cos(b)),
                          centre.y + 60 + static_cast<std::int32_t>(r * std::sin(b))}},
                        Rgb(110, 50, 120));
  }
  // Reaches from 18 above the origin to 108 below, so it hides the point 60 below where the rays
  // meet.
  const Rect banner{centre.x - 190, centre.y - 18, centre.x + 190, centre.y + 108};
  Panel(c.b, banner, 18, Rgb(70, 20, 96), kGold, 3);
  art::BigWinGem(c.b, centre);
  CentredOutlinedText(c.b, centre.x, centre.y + 20, "BIG WIN!", kGold, kInk, 5);
  const Rect plaque{centre.x - 80, centre.y + 66, centre.x + 80, centre.y + 98};
  Panel(c.b, plaque, 6, kCream, kGoldDeep, 2);
  WriteField(c, {plaque.left + 6, plaque.top + 3, plaque.right - 6, plaque.bottom - 3}, 12,
             GlyphSet::kDarkDigits, TextField::kWin);
  for (std::int32_t i = 0; i < 14; ++i) {
    // The remainders scatter the coins without random numbers, so the picture repeats exactly.
    // Coins 1, 2 and 3 fall 37, 74 and 1 pixels below the 140 line, in sizes 11, 13 and 9.
    Coin(c.b, {centre.x - 300 + i * 46 + (i % 3) * 7, centre.y + 140 + (i * 37) % 110},
         9 + i % 3 * 2);
  }
}

}  // namespace kestrel::practice::screens
