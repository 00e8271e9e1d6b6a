/*
 * Builds the game's drawing pieces, from pixel pictures and lettering to buttons and stars, out of
 * canvas calls and single pixel writes. Layered shapes are painted from the back forward, the
 * widest first and a smaller one over it, so the order of calls is what leaves outlines and
 * borders standing. Only the bitmap handed in changes, and nothing is remembered between calls.
 */
#include "practice/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "practice/layout.h"

namespace kestrel::practice::paint {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void PixelArt(Bitmap& b, Point topLeft, std::int32_t width, std::string_view rows,
              std::initializer_list<std::pair<char, std::uint32_t>> palette) {
  // The string has no row separators: character i lands in column i % width of row i / width, so
  // at width 4 index 6 is column 2 of row 1. `width` must not be 0.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const auto& [key, colour] : palette) {
      if (rows[i] != key) continue;
      const auto index = static_cast<std::int32_t>(i);
      b.SetColour(topLeft.x + index % width, topLeft.y + index / width, colour);
      break;
    }
  }
}

void OutlinedText(Bitmap& b, Point topLeft, std::string_view text, std::uint32_t fill,
                  std::uint32_t outline, std::int32_t scale) {
  // The outline is the text itself stamped at the eight neighbouring positions, `scale` pixels
  // away. The fill has to go on last, or the stamps would cover it.
  for (std::int32_t dy = -1; dy <= 1; ++dy) {
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      canvas::Text(b, {topLeft.x + dx * scale, topLeft.y + dy * scale}, text, outline, scale);
    }
  }
  canvas::Text(b, topLeft, text, fill, scale);
}

void CentredText(Bitmap& b, std::int32_t centreX, std::int32_t top, std::string_view text,
                 std::uint32_t colour, std::int32_t scale) {
  canvas::Text(b, {centreX - canvas::TextWidth(text, scale) / 2, top}, text, colour, scale);
}

void CentredOutlinedText(Bitmap& b, std::int32_t centreX, std::int32_t top, std::string_view text,
                         std::uint32_t fill, std::uint32_t outline, std::int32_t scale) {
  OutlinedText(b, {centreX - canvas::TextWidth(text, scale) / 2, top}, text, fill, outline, scale);
}

void Panel(Bitmap& b, const Rect& r, std::int32_t radius, std::uint32_t fill, std::uint32_t border,
           std::int32_t borderWidth) {
  // The border colour fills the whole shape and the inset fill leaves only its rim showing. The
  // inner radius shrinks with the inset to keep the corners concentric: radius 10 with border 2
  // gives 8.
  canvas::FillRoundRect(b, r, radius, border);
  canvas::FillRoundRect(
      b, {r.left + borderWidth, r.top + borderWidth, r.right - borderWidth, r.bottom - borderWidth},
      std::max(0, radius - borderWidth), fill);
}

void GoldButton(Bitmap& b, const Rect& body, std::int32_t look, std::string_view label,
                std::int32_t labelLeft, std::int32_t scale) {
  struct Look {
    std::uint32_t rim, top, middle, bottom;
  };
  constexpr Look kLooks[] = {
      {Rgb(255, 238, 176), Rgb(255, 214, 70), Rgb(246, 180, 34), Rgb(226, 148, 20)},  // plain
      {kWhite, Rgb(255, 242, 160), Rgb(255, 218, 96), Rgb(250, 196, 60)},             // lit
      {Rgb(236, 196, 110), Rgb(232, 170, 40), Rgb(214, 138, 18), Rgb(190, 112, 10)},  // pressed
  };
  const Look& l = kLooks[std::clamp(look, 0, 2)];
  canvas::FillRoundRect(b, body, 5, kInk);
  canvas::FillRoundRect(b, {body.left + 1, body.top + 1, body.right - 1, body.bottom - 1}, 4,
                        Rgb(240, 140, 20));
  const Rect rim{body.left + 2, body.top + 2, body.right - 2, body.bottom - 2};
  canvas::FillRoundRect(b, rim, 3, l.rim);
  const Rect face{rim.left + 1, rim.top + 1, rim.right - 1, rim.bottom - 1};
  // Both gradients meet in the middle colour; the lower one starts a row after `split`, so neither
  // paints over the other.
  const std::int32_t split = face.top + face.Height() / 2;
  canvas::VerticalGradient(b, {face.left, face.top, face.right, split}, l.top, l.middle);
  canvas::VerticalGradient(b, {face.left, split + 1, face.right, face.bottom}, l.middle, l.bottom);
  const std::int32_t textTop = body.top + (body.Height() - 7 * scale) / 2;
  canvas::Text(b, {labelLeft, textTop}, label, kLabelPlum, scale);
}

void RoundOverButton(Bitmap& b, Point edge, std::int32_t look, std::string_view label) {
  const Rect body = At(edge, kPlayAgainBodyOffset);
  struct Look {
    std::uint32_t top, bottom;
  };
  constexpr Look kLooks[] = {
      {Rgb(255, 240, 120), Rgb(255, 214, 60)},   // plain
      {Rgb(255, 252, 196), Rgb(255, 238, 140)},  // lit
      {Rgb(246, 208, 40), Rgb(232, 176, 16)},    // pressed
  };
  const Look& l = kLooks[std::clamp(look, 0, 2)];
  canvas::FillRoundRect(b, body, 3, Rgb(70, 20, 40));
  canvas::FillRoundRect(b, {body.left + 1, body.top + 1, body.right - 1, body.bottom - 1}, 2,
                        kOrangeBorder);
  // The body starts at edge.x - 3, so three pixels in, the face begins exactly at column edge.x
  // and ends at edge.x + 153.
  const Rect face{body.left + 3, body.top + 3, body.right - 3, body.bottom - 3};
  canvas::VerticalGradient(b, face, l.top, l.bottom);
  // A gloss line along the top of the face.
  canvas::Fill(b, {face.left + 2, face.top + 1, face.right - 2, face.top + 1},
               canvas::Mix(l.top, kWhite, 160));
  const std::int32_t centre = (face.left + face.right) / 2;
  // At scale 2 the label is 14 rows high; starting 7 above edge.y puts its middle on the edge
  // image's centre.
  CentredText(b, centre, edge.y - 7, label, kDarkLabel, 2);
}

void Coin(Bitmap& b, Point centre, std::int32_t radius) {
  const Rect outer{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
  canvas::FillEllipse(b, outer, kGoldDeep);
  canvas::FillEllipse(b, {outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1}, kGold);
  // Radius 8 gives an inner ring of radius 5. Radius 1 would give 0 and turn the inset rectangle
  // below inside out, hence the limit.
  const std::int32_t inner = std::max(1, radius * 2 / 3);
  canvas::FillEllipse(b, {centre.x - inner, centre.y - inner, centre.x + inner, centre.y + inner},
                      Rgb(236, 168, 36));
  canvas::FillEllipse(
      b, {centre.x - inner + 1, centre.y - inner + 1, centre.x + inner - 1, centre.y + inner - 1},
      kGold);
  if (radius >= 6) {
    canvas::FillEllipse(b,
                        {centre.x - radius / 2, centre.y - radius / 2 - 1, centre.x - radius / 4,
                         centre.y - radius / 4},
                        kGoldPale);
  }
}

void Star(Bitmap& b, Point centre, std::int32_t outer, std::int32_t inner, std::uint32_t fill,
          std::uint32_t outline) {
  // Ten corners, 36 degrees apart, alternate between the two radii; y grows downwards, so -pi/2
  // puts the first tip straight up. `grow` lengthens both radii, which makes the star drawn first
  // show as an outline.
  auto points = [&](std::int32_t grow) {
    std::vector<Point> p;
    for (std::int32_t i = 0; i < 10; ++i) {
      const double angle = -kPi / 2 + i * kPi / 5;
      const double r = (i % 2 == 0 ? outer : inner) + grow;
      p.push_back({centre.x + static_cast<std::int32_t>(std::lround(r * std::cos(angle))),
                   centre.y + static_cast<std::int32_t>(std::lround(r * std::sin(angle)))});
    }
    return p;
  };
  canvas::FillPolygon(b, points(1), outline);
  canvas::FillPolygon(b, points(0), fill);
}

void Twinkles(Bitmap& b, const Rect& area, std::int32_t count, std::uint32_t colour,
              std::uint32_t seed) {
  // A xorshift generator started from the seed. Positions and arms draw from one sequence, so an
  // added, dropped or reordered next() moves the twinkles that follow. The area must not be empty:
  // its width and height are divisors.
  std::uint32_t s = seed * 2654435761u + 12345u;
  auto next = [&]() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t x =
        area.left + static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(area.Width()));
    const std::int32_t y =
        area.top + static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(area.Height()));
    b.SetColour(x, y, colour);
    // About one twinkle in three gets four arms. Their shared colour is mixed from the pixel left
    // of the centre, and they can reach one pixel outside `area`.
    if (next() % 3 == 0) {
      const std::uint32_t dim = canvas::Mix(b.Colour(x - 1, y), colour, 128);
      b.SetColour(x - 1, y, dim);
      b.SetColour(x + 1, y, dim);
      b.SetColour(x, y - 1, dim);
      b.SetColour(x, y + 1, dim);
    }
  }
}

}  // namespace kestrel::practice::paint
