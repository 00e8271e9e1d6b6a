#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "practice/canvas.h"

namespace kestrel::practice::paint {

using canvas::Rgb;

// The game's palette (0x00BBGGRR).
inline constexpr std::uint32_t kPlumNight = Rgb(40, 12, 60);
inline constexpr std::uint32_t kPlumDeep = Rgb(56, 18, 82);
inline constexpr std::uint32_t kPlum = Rgb(96, 40, 132);
inline constexpr std::uint32_t kPlumBright = Rgb(134, 66, 182);
inline constexpr std::uint32_t kLavender = Rgb(196, 160, 228);
inline constexpr std::uint32_t kGold = Rgb(250, 196, 56);
inline constexpr std::uint32_t kGoldDeep = Rgb(196, 128, 20);
inline constexpr std::uint32_t kGoldPale = Rgb(255, 232, 150);
inline constexpr std::uint32_t kLeaf = Rgb(70, 168, 60);
inline constexpr std::uint32_t kLeafDeep = Rgb(30, 96, 44);
inline constexpr std::uint32_t kLeafPale = Rgb(160, 222, 110);
inline constexpr std::uint32_t kPumpkin = Rgb(240, 128, 30);
inline constexpr std::uint32_t kPumpkinDeep = Rgb(178, 76, 12);
inline constexpr std::uint32_t kCream = Rgb(246, 236, 208);  // panels with dark digits
inline constexpr std::uint32_t kInk = Rgb(30, 8, 44);        // outlines
inline constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
inline constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
inline constexpr std::uint32_t kLabelPlum = Rgb(80, 24, 100);  // labels on gold buttons
inline constexpr std::uint32_t kOrangeBorder = Rgb(255, 150, 10);
inline constexpr std::uint32_t kDarkLabel = 0x212121;  // PLAY AGAIN's label

// Pixel art: `rows` holds `width` characters per row, each a key of
// `palette`; characters missing from the palette are left undrawn.
void PixelArt(Bitmap& b, Point topLeft, std::int32_t width, std::string_view rows,
              std::initializer_list<std::pair<char, std::uint32_t>> palette);

// The 5 x 7 font with a one-pixel (times scale) outline all round.
void OutlinedText(Bitmap& b, Point topLeft, std::string_view text, std::uint32_t fill,
                  std::uint32_t outline, std::int32_t scale = 1);
// Text whose middle column sits at centreX.
void CentredText(Bitmap& b, std::int32_t centreX, std::int32_t top, std::string_view text,
                 std::uint32_t colour, std::int32_t scale = 1);
void CentredOutlinedText(Bitmap& b, std::int32_t centreX, std::int32_t top, std::string_view text,
                         std::uint32_t fill, std::uint32_t outline, std::int32_t scale = 1);

// A rounded panel with a border of `borderWidth` pixels.
void Panel(Bitmap& b, const Rect& r, std::int32_t radius, std::uint32_t fill, std::uint32_t border,
           std::int32_t borderWidth = 1);

// The gold buttons of the welcome, refill, treasure and rank screens: a dark
// outline, a one-pixel orange border, a pale rim inside it and a gold face,
// in three looks: 0 plain, 1 lit, 2 pressed. The label is dark plum.
void GoldButton(Bitmap& b, const Rect& body, std::int32_t look, std::string_view label,
                std::int32_t labelLeft, std::int32_t scale = 2);

// The round-over screen's yellow buttons: a dark outline, a two-pixel orange
// border and a yellow face in three looks (0 plain, 1 lit, 2 pressed), with
// a label in dark grey. `edge` is the centre of the button's edge image: the
// body spans kPlayAgainBodyOffset around it.
void RoundOverButton(Bitmap& b, Point edge, std::int32_t look, std::string_view label);

// A gold coin seen from the front.
void Coin(Bitmap& b, Point centre, std::int32_t radius);
// A five-pointed star.
void Star(Bitmap& b, Point centre, std::int32_t outer, std::int32_t inner, std::uint32_t fill,
          std::uint32_t outline);
// Small twinkles scattered in `area` (deterministic from `seed`).
void Twinkles(Bitmap& b, const Rect& area, std::int32_t count, std::uint32_t colour,
              std::uint32_t seed);

}  // namespace kestrel::practice::paint
