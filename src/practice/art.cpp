/*
 * Paints small pictures into the caller's bitmap in two ways: layers of ellipses, polygons and
 * lines, or a grid of characters in which each letter stands for a colour. Layers go down back to
 * front, so the order of calls within a function is part of the drawing: outlines and shadows come
 * first, highlights last. ReelSymbol picks a picture by symbol and StatusLamp by screen mode; both
 * pass the work on to the helpers above them or to shared shapes. Positions are pixel offsets from
 * a given point, with y growing downwards. Nothing is kept between calls, so the same arguments
 * give the same picture.
 */
#include "practice/art.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "practice/canvas.h"
#include "practice/paint.h"
#include "practice/table_state.h"

namespace kestrel::practice::art {
namespace {

using canvas::FillEllipse;
using canvas::FillPolygon;
using canvas::Rgb;
using namespace paint;

constexpr double kPi = 3.14159265358979323846;

// Box reaching rx and ry pixels from c on each side. For c = (50, 50), rx = 5, ry = 9 it runs from
// (45, 41) to (55, 59). Negative radii are not checked and would swap the edges.
Rect Around(Point c, std::int32_t rx, std::int32_t ry) {
  return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
}

// An ellipse with an outline `o` pixels thick.
void OutlinedEllipse(Bitmap& b, Point c, std::int32_t rx, std::int32_t ry, std::uint32_t fill,
                     std::uint32_t outline, std::int32_t o = 2) {
  // The outline is a full ellipse, larger by o, painted first. The fill then covers all of it but
  // the rim; in the other order the outline would hide the fill.
  FillEllipse(b, Around(c, rx + o, ry + o), outline);
  FillEllipse(b, Around(c, rx, ry), fill);
}

// Takes the points by value and moves that copy, so Bell and Seven can shift one shape again and
// again and still fill the unmoved original at the end.
std::vector<Point> Offset(std::vector<Point> points, Point by) {
  for (Point& p : points) {
    p.x += by.x;
    p.y += by.y;
  }
  return points;
}

// A thick line: a run of small discs.
void ThickLine(Bitmap& b, Point from, Point to, std::int32_t radius, std::uint32_t colour) {
  // One step per pixel along the longer axis, so neighbouring discs are at most a pixel apart on
  // either axis and the line has no gaps. The first cherry stem goes 16 across and 36 up: 36
  // steps, 37 discs.
  const std::int32_t steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  for (std::int32_t i = 0; i <= steps; ++i) {
    // Multiplying before dividing keeps the fraction in whole numbers: halfway along that stem, 16
    // * 18 / 36 gives 8. When both ends coincide steps is 0; max(1, steps) then avoids a division
    // by zero and a single disc is drawn.
    const Point p{from.x + (to.x - from.x) * i / std::max(1, steps),
                  from.y + (to.y - from.y) * i / std::max(1, steps)};
    FillEllipse(b, Around(p, radius, radius), colour);
  }
}

// Grows sideways from base, its tip length pixels out and length / 4 up. s mirrors the x offsets,
// and since integer division truncates towards zero, a left leaf is an exact mirror of a right
// one. With length 24 the inner tip is at (24, -6) from the base and the outline's tip at (26,
// -6).
void Leaf(Bitmap& b, Point base, std::int32_t length, bool right, std::uint32_t fill) {
  const std::int32_t s = right ? 1 : -1;
  const std::vector<Point> outline = {{base.x, base.y + 1},
                                      {base.x + s * length / 2, base.y - length / 3 - 2},
                                      {base.x + s * (length + 2), base.y - length / 4},
                                      {base.x + s * length / 2, base.y + length / 5 + 2}};
  // The deep shape is one or two pixels larger and must come before the inner one, which leaves it
  // showing only as an edge. The vein goes on top of both.
  FillPolygon(b, outline, kLeafDeep);
  const std::vector<Point> inner = {{base.x + s, base.y},
                                    {base.x + s * length / 2, base.y - length / 3},
                                    {base.x + s * length, base.y - length / 4},
                                    {base.x + s * length / 2, base.y + length / 5}};
  FillPolygon(b, inner, fill);
  canvas::Line(b, {base.x + s * 2, base.y - 1}, {base.x + s * (length - 2), base.y - length / 4},
               kLeafDeep);
}

// Fixed in size: with its outline the body reaches from 32 above c to 40 below. The stem starts 30
// above, so it is painted first and the body hides its foot.
void Plum(Bitmap& b, Point c) {
  canvas::Line(b, {c.x + 1, c.y - 30}, {c.x + 5, c.y - 40}, Rgb(90, 50, 20));
  canvas::Line(b, {c.x + 2, c.y - 30}, {c.x + 6, c.y - 40}, Rgb(90, 50, 20));
  OutlinedEllipse(b, {c.x, c.y + 4}, 31, 34, Rgb(118, 44, 160), kInk);
  FillEllipse(b, Around({c.x + 8, c.y + 8}, 20, 26), Rgb(92, 30, 130));
  // This lighter ellipse lies up and to the left of the darker one just painted, so the dark shade
  // survives only as a crescent at the lower right.
  FillEllipse(b, Around({c.x - 6, c.y + 2}, 20, 28), Rgb(134, 58, 180));
  canvas::Line(b, {c.x + 2, c.y - 26}, {c.x - 4, c.y + 30}, Rgb(86, 26, 120));
  FillEllipse(b, Around({c.x - 15, c.y - 10}, 5, 9), Rgb(200, 160, 230));
  FillEllipse(b, Around({c.x - 16, c.y - 12}, 2, 4), kWhite);
  Leaf(b, {c.x + 5, c.y - 34}, 24, true, kLeaf);
}

// r is a nominal size, not the exact reach. For r = 34 the side lobes sit 17 from the centre and
// are 20 wide plus a 2 pixel outline, so the body reaches 39 sideways but only 29 up and down, and
// the stem rises to 46 above c.
void Pumpkin(Bitmap& b, Point c, std::int32_t r) {
  FillPolygon(b,
              {{c.x - 4, c.y - r + 4},
               {c.x - 2, c.y - r - 10},
               {c.x + 6, c.y - r - 12},
               {c.x + 5, c.y - r + 4}},
              kLeafDeep);
  // Both side lobes come before the middle one, which then covers their inner edges and leaves the
  // ribs showing.
  OutlinedEllipse(b, {c.x - r / 2, c.y}, r * 3 / 5, r * 4 / 5, kPumpkinDeep, kInk);
  OutlinedEllipse(b, {c.x + r / 2, c.y}, r * 3 / 5, r * 4 / 5, kPumpkinDeep, kInk);
  // The lighter fill is 3 pixels narrower and 2 lower than the lobe on each side, leaving a band
  // of the deep colour inside the ink outline.
  FillEllipse(b, Around({c.x - r / 2, c.y}, r * 3 / 5 - 3, r * 4 / 5 - 2), Rgb(226, 110, 22));
  FillEllipse(b, Around({c.x + r / 2, c.y}, r * 3 / 5 - 3, r * 4 / 5 - 2), Rgb(226, 110, 22));
  OutlinedEllipse(b, c, r / 2 + 2, r * 4 / 5 + 1, kPumpkin, kPumpkinDeep, 1);
  FillEllipse(b, Around({c.x - r / 5, c.y - r / 3}, 3, r / 4), Rgb(255, 186, 96));
  FillPolygon(b,
              {{c.x - 3, c.y - r + 2},
               {c.x - 1, c.y - r - 9},
               {c.x + 4, c.y - r - 10},
               {c.x + 3, c.y - r + 2}},
              Rgb(96, 140, 40));
}

// Both stems and the leaf meet at (2, -30) from c. The stems start inside the places of the
// fruits, which are painted afterwards and cover the lower ends. The fruits overlap slightly, the
// right one in front.
void Cherries(Bitmap& b, Point c) {
  ThickLine(b, {c.x - 14, c.y + 6}, {c.x + 2, c.y - 30}, 1, Rgb(60, 120, 40));
  ThickLine(b, {c.x + 16, c.y + 10}, {c.x + 2, c.y - 30}, 1, Rgb(60, 120, 40));
  Leaf(b, {c.x + 2, c.y - 30}, 22, true, kLeaf);
  for (const Point& p : {Point{c.x - 14, c.y + 16}, Point{c.x + 16, c.y + 20}}) {
    OutlinedEllipse(b, p, 15, 15, Rgb(214, 24, 48), kInk);
    FillEllipse(b, Around({p.x + 4, p.y + 4}, 9, 9), Rgb(170, 10, 36));
    FillEllipse(b, Around({p.x - 6, p.y - 6}, 3, 4), Rgb(255, 170, 180));
  }
}

void Bell(Bitmap& b, Point c) {
  const std::vector<Point> dome = {{c.x - 6, c.y - 30},  {c.x + 6, c.y - 30},  {c.x + 20, c.y - 14},
                                   {c.x + 24, c.y + 16}, {c.x + 32, c.y + 24}, {c.x - 32, c.y + 24},
                                   {c.x - 24, c.y + 16}, {c.x - 20, c.y - 14}};
  // The knob reaches down to 28 above c while the dome starts at 30 above, so painting the knob
  // first makes it sit behind the dome.
  FillEllipse(b, Around({c.x, c.y - 34}, 6, 6), kInk);
  FillEllipse(b, Around({c.x, c.y - 34}, 4, 4), kGold);
  // Four ink copies, each shifted 2 pixels along one axis, stick out around the gold dome and form
  // its outline. They must all be down before the gold.
  FillPolygon(b, Offset(dome, {0, -2}), kInk);
  FillPolygon(b, Offset(dome, {0, 2}), kInk);
  FillPolygon(b, Offset(dome, {-2, 0}), kInk);
  FillPolygon(b, Offset(dome, {2, 0}), kInk);
  FillPolygon(b, dome, kGold);
  FillPolygon(b,
              {{c.x + 4, c.y - 26},
               {c.x + 14, c.y - 12},
               {c.x + 18, c.y + 16},
               {c.x + 26, c.y + 22},
               {c.x + 8, c.y + 22}},
              Rgb(222, 156, 30));
  FillEllipse(b, Around({c.x - 10, c.y - 12}, 3, 10), kGoldPale);
  canvas::Fill(b, {c.x - 30, c.y + 22, c.x + 30, c.y + 25}, kGoldDeep);
  // Painted last, so the clapper hangs whole in front of the dark rim band instead of being cut by
  // it.
  OutlinedEllipse(b, {c.x, c.y + 30}, 7, 6, kGoldDeep, kInk);
}

void Seven(Bitmap& b, Point c) {
  const std::vector<Point> seven = {
      {c.x - 26, c.y - 32}, {c.x + 26, c.y - 32}, {c.x + 26, c.y - 20}, {c.x - 2, c.y + 34},
      {c.x - 18, c.y + 34}, {c.x + 8, c.y - 18},  {c.x - 26, c.y - 18}};
  // Eight shifted ink copies make the outline. The diagonal shifts are 2 and 2, about 2.8 pixels
  // long, to match the 3 pixels along the axes; 3 and 3 would make the corners heavier.
  for (Point d : {Point{-3, 0}, Point{3, 0}, Point{0, -3}, Point{0, 3}, Point{2, 2}, Point{-2, 2},
                  Point{2, -2}, Point{-2, -2}}) {
    FillPolygon(b, Offset(seven, d), kInk);
  }
  FillPolygon(b, seven, Rgb(226, 30, 52));
  FillPolygon(
      b, {{c.x - 22, c.y - 29}, {c.x + 22, c.y - 29}, {c.x + 22, c.y - 25}, {c.x - 22, c.y - 25}},
      Rgb(255, 120, 130));
}

void Clover(Bitmap& b, Point c) {
  ThickLine(b, {c.x, c.y + 4}, {c.x + 8, c.y + 34}, 2, kLeafDeep);
  // The leaves are centred 15 pixels from (0, -4), not from c itself, hence the extra - 4. The
  // lower leaf covers the top of the stem, which is why the stem comes first.
  for (const Point& d : {Point{0, -15}, Point{-15, 0}, Point{15, 0}, Point{0, 15}}) {
    OutlinedEllipse(b, {c.x + d.x, c.y + d.y - 4}, 13, 13, kLeaf, kLeafDeep);
  }
  for (const Point& d : {Point{0, -15}, Point{-15, 0}, Point{15, 0}, Point{0, 15}}) {
    FillEllipse(b, Around({c.x + d.x - 3, c.y + d.y - 7}, 4, 4), kLeafPale);
  }
  // With its outline each leaf has a reach of 15, so all four just touch at this point; the disc
  // hides the join.
  FillEllipse(b, Around({c.x, c.y - 4}, 5, 5), kLeafDeep);
}

}  // namespace

// Every measure is a fraction of size, rounded by integer division, so the figure scales as a
// whole. At 66 the lobes and outline reach 35 pixels to each side, the stem ends 36 above c and
// the body ends 27 below. The max calls stop small details from vanishing at small sizes.
void Plumkin(Bitmap& b, Point c, std::int32_t size, std::uint32_t body, std::uint32_t deep) {
  const std::int32_t s = size;
  // Stem and leaf.
  FillPolygon(b,
              {{c.x - s / 20, c.y - s * 3 / 10},
               {c.x - s / 24, c.y - s / 2},
               {c.x + s / 10, c.y - s / 2 - s / 20},
               {c.x + s / 14, c.y - s * 3 / 10}},
              kLeafDeep);
  Leaf(b, {c.x + s / 20, c.y - s * 2 / 5}, s / 3, true, kLeaf);
  // Lobes: the sides in the deep shade, the middle in the body colour.
  const std::int32_t o = std::max(1, s / 40);
  // Side lobes first, so that the middle one overlaps them. At size 66 they sit 18 from the
  // centre, 16 wide and 23 high, against 19 and 26 for the middle.
  OutlinedEllipse(b, {c.x - s * 7 / 25, c.y}, s / 4, s * 9 / 25, deep, kInk, o);
  OutlinedEllipse(b, {c.x + s * 7 / 25, c.y}, s / 4, s * 9 / 25, deep, kInk, o);
  OutlinedEllipse(b, c, s * 3 / 10, s * 2 / 5, body, kInk, o);
  FillEllipse(b, Around({c.x - s * 7 / 25, c.y - s / 12}, s / 6, s / 4),
              canvas::Mix(deep, body, 140));
  FillEllipse(b, Around({c.x + s * 7 / 25, c.y - s / 12}, s / 6, s / 4),
              canvas::Mix(deep, body, 140));
  FillEllipse(b, Around({c.x - s / 6, c.y - s / 4}, std::max(1, s / 28), std::max(2, s / 14)),
              canvas::Mix(body, kWhite, 150));
  // Face: eyes with a shine, rosy cheeks and a smile.
  const std::int32_t eyeX = s / 8, eyeY = -s / 20, eyeR = std::max(2, s / 11);
  for (std::int32_t side : {-1, 1}) {
    const Point eye{c.x + side * eyeX, c.y + eyeY};
    FillEllipse(b, Around(eye, eyeR + o, eyeR + o + 1), kInk);
    FillEllipse(b, Around(eye, eyeR, eyeR + 1), kWhite);
    const std::int32_t pupil = std::max(1, eyeR * 3 / 5);
    // The pupils shift outwards with side and a little down: for eyeR = 6 the radius is 3 and the
    // shift 1 each way. The shine below goes to the upper left in both eyes, as from one light,
    // and must follow the pupil or be covered by it.
    FillEllipse(b, Around({eye.x + side * eyeR / 4, eye.y + eyeR / 4}, pupil, pupil + 1), kInk);
    FillEllipse(
        b,
        Around({eye.x - eyeR / 4, eye.y - eyeR / 3}, std::max(1, eyeR / 4), std::max(1, eyeR / 4)),
        kWhite);
    FillEllipse(
        b,
        Around({c.x + side * s * 11 / 50, c.y + s / 9}, std::max(2, s / 16), std::max(1, s / 30)),
        canvas::Mix(body, Rgb(255, 110, 150), 150));
  }
  const Point mouth{c.x, c.y + s / 8};
  const std::int32_t mw = std::max(3, s / 9), mh = std::max(2, s / 16);
  // The smile is what remains of a dark ellipse once its upper half is covered in the body colour.
  // At size 66 mw is 7 and mh is 4, and the cover spans from 6 above the mouth's centre down to
  // the centre. It is a pixel wider so that no dark corners stay. This works because the mouth
  // lies wholly on the middle lobe.
  FillEllipse(b, Around(mouth, mw, mh), kInk);
  FillEllipse(b, Around({mouth.x, mouth.y - mh / 2 - 1}, mw + 1, mh / 2 + 1), body);
  // From 60 up, mh / 3 is at least 1, so there is room for this lighter spot inside the smile;
  // smaller figures go without it.
  if (s >= 60)
    FillEllipse(b, Around({mouth.x, mouth.y + mh / 2}, mw / 2, mh / 3), Rgb(230, 90, 110));
}

// Each picture has its own size and offset here, chosen so that it sits well around centre. There
// is no default: a value outside the listed symbols paints nothing, and a new symbol needs a case
// of its own.
void ReelSymbol(Bitmap& b, Point centre, Symbol symbol) {
  switch (symbol) {
    case Symbol::kPlum:
      Plum(b, centre);
      break;
    case Symbol::kPumpkin:
      // Moved down 4 to balance the tall stem: with r = 34 the picture then spans from 42 above
      // centre to 33 below.
      Pumpkin(b, {centre.x, centre.y + 4}, 34);
      break;
    case Symbol::kCherries:
      Cherries(b, centre);
      break;
    case Symbol::kBell:
      Bell(b, centre);
      break;
    case Symbol::kSeven:
      Seven(b, centre);
      break;
    case Symbol::kCoin:
      Coin(b, centre, 32);
      Star(b, centre, 15, 7, Rgb(255, 236, 150), kGoldDeep);
      break;
    case Symbol::kClover:
      Clover(b, centre);
      break;
    case Symbol::kStar:
      // Two stars on one centre: the smaller pale one leaves the larger as a gold border.
      Star(b, {centre.x, centre.y + 2}, 36, 16, kGold, kInk);
      Star(b, {centre.x, centre.y + 2}, 22, 10, kGoldPale, kGold);
      break;
    case Symbol::kWild:
      // Raised by 6 to make room for the word: the figure's body ends 21 below centre and the text
      // is placed at 26. The text starts half its measured width to the left, which centres it.
      Plumkin(b, {centre.x, centre.y - 6}, 66, kPlumBright, kPlum);
      OutlinedText(b, {centre.x - canvas::TextWidth("WILD", 2) / 2, centre.y + 26}, "WILD", kGold,
                   kInk, 2);
      break;
  }
}

void MysteryPumpkin(Bitmap& b, Point c) {
  Pumpkin(b, {c.x, c.y + 6}, 36);
  // A carved question mark glowing from inside.
  const std::uint32_t glow = Rgb(255, 236, 120);
  // The ink copy lies one pixel right and down of the glowing one and is painted first, so it
  // shows only as a shadow edge.
  canvas::Text(b, {c.x - 7, c.y - 8}, "?", kInk, 3);
  canvas::Text(b, {c.x - 8, c.y - 9}, "?", glow, 3);
}

// Each picture is 15 by 15 pixels, and the 7 pixel offset puts its middle cell on centre, the same
// square that LampSocket fills. Only the play and pick screens brighten with look; the other
// pictures use fixed colours.
void StatusLamp(Bitmap& b, Point centre, std::int32_t screenMode, std::int32_t look) {
  const Point topLeft{centre.x - 7, centre.y - 7};
  // Zero and negative values mean unlit, and all positive values look the same.
  const bool lit = look > 0;
  const std::uint32_t outline = Rgb(20, 6, 30);
  switch (screenMode) {
    case kPlayScreen:
      // The row strings join into one with no separator, and 15 tells where rows break. A row with
      // a character too many or too few would shift all rows after it, so each must keep exactly
      // 15. Every letter used needs an entry in the colour list; the corner dots have none.
      PixelArt(b, topLeft, 15,
               ".OOOOOOOOOOOOO."
               "OhhhhhhhhhhhhhO"
               "OhffffffggfffsO"
               "OhfffffggffffsO"
               "OhfffppgppfffsO"
               "OhffpppppppffsO"
               "OhfppwppppppfsO"
               "OhfpwpppppppfsO"
               "OhfpppppppqpfsO"
               "OhfpppppppqpfsO"
               "OhffpppppqpffsO"
               "OhfffppqqpfffsO"
               "OhfffffffffffsO"
               "OsssssssssssssO"
               ".OOOOOOOOOOOOO.",
               {{'O', outline},
                {'h', lit ? Rgb(255, 255, 220) : Rgb(255, 232, 140)},
                {'f', lit ? Rgb(255, 240, 150) : Rgb(246, 194, 52)},
                {'s', lit ? Rgb(232, 176, 64) : Rgb(190, 120, 16)},
                {'p', lit ? Rgb(156, 86, 206) : Rgb(116, 44, 162)},
                {'q', lit ? Rgb(116, 54, 164) : Rgb(76, 22, 116)},
                {'w', kWhite},
                {'g', lit ? Rgb(120, 226, 96) : Rgb(56, 156, 56)}});
      break;
    case kPickScreen:
      // Lighting changes more than brightness here: the eyes and mouth, 'e', go from dark brown to
      // pale yellow, so the face seems to glow from inside. The stalk, 'g', keeps its colour.
      PixelArt(b, topLeft, 15,
               ".OOOOOOOOOOOOO."
               "OhhhhhhhhhhhhhO"
               "OhffffffgffffsO"
               "OhfffffggffffsO"
               "OhffoooooooffsO"
               "OhfooooooooofsO"
               "OhfoeeoooeeofsO"
               "OhfoeeoooeeofsO"
               "OhfooooooooofsO"
               "OhfoeoeoeoeofsO"
               "OhfooeoeoeoofsO"
               "OhffoooooooffsO"
               "OhfffffffffffsO"
               "OsssssssssssssO"
               ".OOOOOOOOOOOOO.",
               {{'O', outline},
                {'h', lit ? Rgb(200, 255, 200) : Rgb(126, 208, 132)},
                {'f', lit ? Rgb(128, 226, 128) : Rgb(52, 150, 76)},
                {'s', lit ? Rgb(70, 160, 90) : Rgb(24, 92, 44)},
                {'o', lit ? Rgb(255, 178, 70) : Rgb(238, 124, 28)},
                {'e', lit ? Rgb(255, 248, 160) : Rgb(74, 24, 8)},
                {'g', Rgb(30, 96, 40)}});
      break;
    case kChooseOneScreen:
      PixelArt(b, topLeft, 15,
               ".OOOOOOOOOOOOO."
               "OhhhhhhhhhhhhhO"
               "OhfffwwwwffffsO"
               "OhffwwffwwfffsO"
               "OhffwwffwwfffsO"
               "OhfffffwwffffsO"
               "OhffffwwfffffsO"
               "OhffffwwfffffsO"
               "OhffffwwfffffsO"
               "OhfffffffffffsO"
               "OhffffwwfffffsO"
               "OhffffwwfffffsO"
               "OhfffffffffffsO"
               "OsssssssssssssO"
               ".OOOOOOOOOOOOO.",
               {{'O', outline},
                {'h', Rgb(150, 190, 255)},
                {'f', Rgb(58, 108, 222)},
                {'s', Rgb(28, 58, 150)},
                {'w', kWhite}});
      break;
    case kRefillScreen:
      PixelArt(b, topLeft, 15,
               ".OOOOOOOOOOOOO."
               "OhhhhhhhhhhhhhO"
               "OhfffcccccfffsO"
               "OhffcyyyyycffsO"
               "OhfcyyddddycfsO"
               "OhfcyddyyyycfsO"
               "OhfcyddyyyycfsO"
               "OhfcyddyyyycfsO"
               "OhfcyddyyyycfsO"
               "OhfcyyddddycfsO"
               "OhffcyyyyycffsO"
               "OhfffcccccfffsO"
               "OhfffffffffffsO"
               "OsssssssssssssO"
               ".OOOOOOOOOOOOO.",
               {{'O', outline},
                {'h', Rgb(255, 160, 130)},
                {'f', Rgb(214, 64, 48)},
                {'s', Rgb(140, 34, 26)},
                {'c', Rgb(196, 126, 16)},
                {'y', Rgb(255, 214, 72)},
                {'d', Rgb(160, 88, 8)}});
      break;
    case kSpinningScreen:
      PixelArt(b, topLeft, 15,
               ".OOOOOOOOOOOOO."
               "OhhhhhhhhhhhhhO"
               "OhfffffffffffsO"
               "OhfaaaaaaaaafsO"
               "OhfbbbbbbbbbfsO"
               "OhfffffffffffsO"
               "OhfaaaaaaaaafsO"
               "OhfbbbbbbbbbfsO"
               "OhfffffffffffsO"
               "OhfaaaaaaaaafsO"
               "OhfbbbbbbbbbfsO"
               "OhfffffffffffsO"
               "OhfffffffffffsO"
               "OsssssssssssssO"
               ".OOOOOOOOOOOOO.",
               {{'O', outline},
                {'h', Rgb(246, 150, 236)},
                {'f', Rgb(186, 56, 168)},
                {'s', Rgb(116, 28, 104)},
                {'a', Rgb(255, 224, 250)},
                {'b', Rgb(226, 140, 214)}});
      break;
    default:
      // Any other mode shows the empty socket, so the lamp's place is still painted over.
      LampSocket(b, centre);
      break;
  }
}

// Three nested shapes, largest first. The outer one has the size and outline colour of a
// StatusLamp picture, so a lamp and an empty socket cover the same box.
void LampSocket(Bitmap& b, Point centre) {
  canvas::FillRoundRect(b, Around(centre, 7, 7), 2, Rgb(20, 6, 30));
  canvas::FillRoundRect(b, Around(centre, 6, 6), 2, Rgb(62, 26, 84));
  FillEllipse(b, Around(centre, 3, 3), Rgb(84, 40, 108));
}

void PickMarker(Bitmap& b, Point centre) {
  PixelArt(
      b, {centre.x - 6, centre.y - 9}, 13,
      "wwwwwwwwwwwww"
      "DDDDDDDDDDDDD"
      "DGGGGGGGGGGGD"
      "DGGGGLLLGGGGD"
      "DGGGGLLLGGGGD"
      "DGGGGLLLGGGGD"
      "DGGGGLLLGGGGD"
      "DGGGGLLLGGGGD"
      "DGLLLLLLLLLGD"
      "DGGLLLLLLLGGD"
      "DGGGLLLLLGGGD"
      "DGGGGLLLGGGGD"
      "DGGGGGLGGGGGD"
      "DGGGGGGGGGGGD"
      "DGGGGGGGGGGGD"
      "DDGGGGGGGGGDD"
      "DDDDGGGGGDDDD"
      "DDDDDDDDDDDDD",
      {{'w', kWhite}, {'D', Rgb(20, 90, 40)}, {'G', Rgb(60, 178, 80)}, {'L', Rgb(204, 246, 172)}});
}

// Only the rectangle's top left corner is read. The picture has a fixed size of about 40 by 40
// pixels and does not shrink to a smaller rectangle.
void Bucket(Bitmap& b, const Rect& r) {
  const Point o{r.left, r.top};
  auto at = [&](std::int32_t x, std::int32_t y) { return Point{o.x + x, o.y + y}; };
  // Handle.
  for (std::int32_t i = 0; i <= 40; ++i) {
    // Sweeps half a circle of radius 17 from left to right: i = 0 gives (3, 20), i = 20 the top at
    // (20, 3), i = 40 gives (37, 20). The sine is subtracted because y grows downwards.
    const double a = kPi * i / 40.0;
    const Point p = at(20 + static_cast<std::int32_t>(std::lround(-17 * std::cos(a))),
                       20 - static_cast<std::int32_t>(std::lround(17 * std::sin(a))));
    b.SetColour(p.x, p.y, Rgb(150, 150, 176));
    b.SetColour(p.x, p.y + 1, Rgb(90, 90, 116));
  }
  // Coins heaped above the rim.
  for (const Point& c :
       {Point{12, 17}, Point{28, 17}, Point{20, 13}, Point{15, 10}, Point{25, 10}, Point{20, 6}}) {
    // The lower coins come first, so the higher ones lie over them. The whole heap comes before
    // the pail, whose front and rim then hide the bottom of the lowest row.
    Coin(b, at(c.x, c.y), 5);
  }
  // The pail: wooden staves narrowing to the bottom, two iron bands.
  const std::vector<Point> body = {at(4, 19), at(35, 19), at(31, 40), at(8, 40)};
  // The ink shape is a pixel larger on every side than the wood that follows, which leaves it as
  // the outline.
  FillPolygon(b, body, kInk);
  FillPolygon(b, {at(5, 20), at(34, 20), at(30, 39), at(9, 39)}, Rgb(176, 102, 42));
  for (std::int32_t x : {12, 19, 26}) {
    // The seams lean inwards with the narrowing pail: the one at 12 ends at 13, the one at 26 at
    // 25, and the middle one at 19 stays upright.
    canvas::Line(b, at(x, 21), at(x + (x < 19 ? 1 : x > 19 ? -1 : 0), 38), Rgb(126, 66, 24));
  }
  // The bands follow the taper, 5 to 34 near the top but 7 to 32 near the bottom. The pale line
  // two steps below repeats the upper band's top row and so has to come after it.
  canvas::Fill(b, {o.x + 5, o.y + 23, o.x + 34, o.y + 25}, Rgb(120, 124, 150));
  canvas::Fill(b, {o.x + 7, o.y + 34, o.x + 32, o.y + 35}, Rgb(120, 124, 150));
  canvas::Fill(b, {o.x + 5, o.y + 23, o.x + 34, o.y + 23}, Rgb(190, 194, 214));
  // The rim reaches a pixel past the pail on both sides and is painted over the coins, so they
  // appear to stand inside.
  canvas::Fill(b, {o.x + 3, o.y + 18, o.x + 36, o.y + 20}, Rgb(150, 86, 34));
  canvas::Fill(b, {o.x + 3, o.y + 18, o.x + 36, o.y + 18}, Rgb(210, 150, 80));
  // A sparkle.
  b.SetColour(o.x + 33, o.y + 5, kWhite);
  b.SetColour(o.x + 32, o.y + 5, kGoldPale);
  b.SetColour(o.x + 34, o.y + 5, kGoldPale);
  b.SetColour(o.x + 33, o.y + 4, kGoldPale);
  b.SetColour(o.x + 33, o.y + 6, kGoldPale);
}

// Discs of radius 11, 10, 8 and 7 are laid largest first, so each shows only as a ring 1, 2 and 1
// pixels wide around the last.
void WelcomeMedallion(Bitmap& b, Point c) {
  FillEllipse(b, Around(c, 11, 11), Rgb(90, 40, 10));
  FillEllipse(b, Around(c, 10, 10), kGold);
  FillEllipse(b, Around(c, 8, 8), kGoldDeep);
  FillEllipse(b, Around(c, 7, 7), Rgb(255, 226, 120));
  // The fruit sits one pixel below the centre to leave room for its stem and leaf inside the pale
  // disc.
  FillEllipse(b, Around({c.x, c.y + 1}, 5, 5), Rgb(110, 40, 156));
  FillEllipse(b, Around({c.x + 1, c.y + 2}, 3, 3), Rgb(78, 22, 118));
  b.SetColour(c.x - 2, c.y - 1, kWhite);
  b.SetColour(c.x - 2, c.y, Rgb(200, 160, 230));
  canvas::Line(b, {c.x, c.y - 4}, {c.x + 1, c.y - 6}, Rgb(90, 50, 20));
  canvas::Fill(b, {c.x + 2, c.y - 6, c.x + 4, c.y - 5}, kLeaf);
}

// 19 by 19 pixels with the middle cell on c. A positive look brightens only the plate 'p' and the
// metal 'g' and 'y'; the wood and the outline stay as they are.
void TreasurePlate(Bitmap& b, Point c, std::int32_t look) {
  const bool lit = look > 0;
  PixelArt(b, {c.x - 9, c.y - 9}, 19,
           ".OOOOOOOOOOOOOOOOO."
           "OpppppppppppppppppO"
           "OpppppppppppppppppO"
           "OppdddddddddddddppO"
           "OpdBBBBBBBBBBBBBdpO"
           "OpdbbbbbbbbbbbbbdpO"
           "OpdbbbbbbbbbbbbbdpO"
           "OpdgggggggggggggdpO"
           "OpdddddgyyygdddddpO"
           "OpdbbbbgykygbbbbdpO"
           "OpdbbbbgykygbbbbdpO"
           "OpdbbbbbgggbbbbbdpO"
           "OpdgggggggggggggdpO"
           "OpdbbbbbbbbbbbbbdpO"
           "OpdbbbbbbbbbbbbbdpO"
           "OpdddddddddddddddpO"
           "OpppppppppppppppppO"
           "OpppppppppppppppppO"
           ".OOOOOOOOOOOOOOOOO.",
           {{'O', Rgb(30, 10, 40)},
            {'p', lit ? Rgb(70, 150, 170) : Rgb(36, 104, 124)},
            {'d', Rgb(96, 48, 18)},
            {'B', Rgb(200, 124, 58)},
            {'b', Rgb(160, 90, 36)},
            {'g', lit ? Rgb(255, 230, 120) : Rgb(236, 176, 40)},
            {'y', lit ? Rgb(255, 255, 214) : Rgb(255, 228, 126)},
            {'k', Rgb(40, 16, 8)}});
}

// The first and last rows are blank, so the gem itself is 11 rows high, from 5 above c to its
// point 5 below. The blank rows keep the grid square and centred.
void BigWinGem(Bitmap& b, Point c) {
  PixelArt(b, {c.x - 6, c.y - 6}, 13,
           "............."
           "...OOOOOOO..."
           "..OwwccbbmO.."
           ".OwwcccbbmmO."
           "OOOOOOOOOOOOO"
           "OcwccbbbnnmmO"
           ".OcccbbbnnmO."
           "..OccbbbnmO.."
           "...OcbbnmO..."
           "....ObbnO...."
           ".....OnO....."
           "......O......"
           ".............",
           {{'O', Rgb(16, 16, 64)},
            {'w', kWhite},
            {'c', Rgb(90, 230, 255)},
            {'b', Rgb(40, 100, 230)},
            {'n', Rgb(20, 40, 140)},
            {'m', Rgb(230, 60, 200)}});
}

// Decides each pixel of a 15 by 15 square by its distance from the middle, so the whole square is
// overwritten, corners and gap in black. There is no time or angle argument: a single call paints
// one still picture.
void LoadingSpinner(Bitmap& b, Point c) {
  constexpr std::uint32_t kHues[] = {Rgb(255, 0, 0),   Rgb(255, 128, 0), Rgb(255, 255, 0),
                                     Rgb(0, 255, 0),   Rgb(0, 255, 255), Rgb(0, 0, 255),
                                     Rgb(128, 0, 255), Rgb(255, 0, 255)};
  for (std::int32_t y = -7; y <= 7; ++y) {
    for (std::int32_t x = -7; x <= 7; ++x) {
      const double d = std::sqrt(static_cast<double>(x * x + y * y));
      std::uint32_t colour = kBlack;
      // The limit of 7.2 rounds the ring off at the square's edge: (7, 1) is 7.07 away and
      // coloured, (7, 2) is 7.28 away and stays black.
      if (d >= 4.2 && d <= 7.2) {
        // atan2 measures from the right; the quarter turn moves zero to the top, and with y
        // downwards the angle grows clockwise. The upper left quarter comes out negative and is
        // wrapped into the range by a full turn.
        double a = std::atan2(static_cast<double>(y), static_cast<double>(x)) + kPi / 2;
        if (a < 0) a += 2 * kPi;
        // Eight slices of 45 degrees: top gives index 0, right 2, bottom 4, left 6. The final % 8
        // keeps the index inside the table should rounding bring the angle up to a full turn.
        colour = kHues[static_cast<std::int32_t>(a / (2 * kPi) * 8) % 8];
      } else if (d < 2.0) {
        colour = kWhite;
      }
      b.SetColour(c.x + x, c.y + y, colour);
    }
  }
}

}  // namespace kestrel::practice::art
