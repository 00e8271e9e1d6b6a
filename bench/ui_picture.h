/*
 * Draws a synthetic browser page for the benchmarks from the canvas primitives, back to front:
 * later shapes cover earlier ones, so the order of the calls matters. A seeded generator chooses
 * the card tints and the text. The finished drawing is copied pixel by pixel into a 32-bit bitmap,
 * which is what the caller gets.
 */
#pragma once

#include <random>

#include "platform/bitmap.h"
#include "practice/canvas.h"

namespace kestrel::bench {

// A picture like a browser window full of a web page: a title bar, a tab
// strip, flat panels, gradients, buttons and lines of text, at 32 bits as a
// screen capture arrives.
inline Bitmap UiPicture(std::int32_t width, std::int32_t height, std::uint32_t seed = 7) {
  using namespace canvas;
  // A fixed seed repeats the same draws on every run, so repeated runs search the same picture.
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Bitmap b = Filled(width, height, Rgb(246, 246, 248));
  VerticalGradient(b, {0, 0, width - 1, 36}, Rgb(222, 225, 230), Rgb(200, 204, 210));
  for (int tab = 0; tab < 6; ++tab) {
    // Tabs are 200 wide at a pitch of 210, so tab 5 spans 1058 to 1258. The first is white like
    // the bar under it and so looks selected.
    FillRoundRect(b, {8 + tab * 210, 6, 8 + tab * 210 + 200, 36}, 6,
                  tab == 0 ? Rgb(255, 255, 255) : Rgb(212, 215, 220));
    Text(b, {20 + tab * 210, 16}, "PLUMKIN SLOTS - TAB", Rgb(40, 40, 40));
  }
  Fill(b, {0, 37, width - 1, 72}, Rgb(255, 255, 255));
  FillRoundRect(b, {90, 42, width - 200, 68}, 12, Rgb(238, 240, 244));
  Text(b, {110, 51}, "HTTPS://PORTAL.EXAMPLE/GAMES/PLUMKIN-SLOTS", Rgb(60, 60, 60));
  // A dark side panel, content cards with headings and text, some buttons.
  Fill(b, {0, 73, 260, height - 1}, Rgb(38, 41, 48));
  for (int y = 90; y < height - 20; y += 28) Text(b, {20, y}, "MENU ENTRY", Rgb(200, 200, 210));
  for (int card = 0; card < 24; ++card) {
    const int left = 290 + (card % 4) * 400, top = 90 + (card / 4) * 165;
    // Cards go row by row, so once one does not fit, no later one does. At a height of 1080 the
    // sixth row runs from 915 to 1065 and all 24 are drawn.
    if (top + 150 >= height) break;
    Fill(b, {left, top, left + 380, top + 150}, Rgb(255, 255, 255));
    Frame(b, {left, top, left + 380, top + 150}, Rgb(220, 222, 228));
    // Starts one pixel in, so that the frame's line stays visible.
    VerticalGradient(b, {left + 1, top + 1, left + 379, top + 40},
                     Rgb(static_cast<std::uint32_t>(90 + pick(0, 60)), 60, 150), Rgb(40, 30, 90));
    Text(b, {left + 12, top + 16}, "TODAY'S TOURNAMENT", Rgb(255, 255, 255));
    for (int line = 0; line < 6; ++line) {
      const int words = pick(3, 7);
      std::string text;
      for (int w = 0; w < words; ++w)
        text += std::string(static_cast<std::size_t>(pick(2, 8)),
                            static_cast<char>('A' + pick(0, 25))) +
                " ";
      Text(b, {left + 12, top + 50 + line * 14}, text, Rgb(50, 50, 60));
    }
    FillRoundRect(b, {left + 270, top + 118, left + 370, top + 142}, 8, Rgb(30, 120, 220));
    Text(b, {left + 290, top + 126}, "PLAY NOW", Rgb(255, 255, 255));
  }
  Bitmap capture = Bitmap::Make(width, height, 32);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) capture.SetColour(x, y, b.Colour(x, y));
  return capture;
}

}  // namespace kestrel::bench
