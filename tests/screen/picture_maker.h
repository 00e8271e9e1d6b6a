/*
 * Makes random pictures, and pieces cut from them exactly or with colour noise, from a single
 * generator. Every draw moves that generator on, so a result depends on the seed and on the calls
 * made before it; adding, dropping or reordering a draw changes what comes after.
 */
#pragma once

#include <algorithm>
#include <random>

#include "platform/bitmap.h"
#include "tests/support/pictures.h"

namespace kestrel {

// Pictures that look like a user interface: flat panels, gradients, text-like
// speckles, with the reference cut out of them or made up.
class PictureMaker {
 public:
  explicit PictureMaker(std::uint32_t seed) : rng_(seed) {}

  // Both ends can come up. lo must not exceed hi, which the distribution requires.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::uint32_t Colour() { return static_cast<std::uint32_t>(Uniform(0, 0xFFFFFF)); }

  // Needs w and h of at least 1, since positions are drawn from 0 to w - 1 and h - 1.
  Bitmap Picture(std::int32_t w, std::int32_t h, std::int32_t bpp) {
    Bitmap b = pictures::Solid(w, h, Colour(), bpp);
    const int kind = Uniform(0, 2);
    if (kind == 0) {  // random noise over few colours
      const std::uint32_t palette[3] = {Colour(), Colour(), Colour()};
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) b.SetColour(x, y, palette[Uniform(0, 2)]);
    } else {  // panels, a gradient, speckles
      for (int panel = Uniform(0, 4); panel > 0; --panel) {
        const std::int32_t x0 = Uniform(0, w - 1), y0 = Uniform(0, h - 1);
        const std::uint32_t c = Colour();
        for (std::int32_t y = y0; y < std::min(h, y0 + Uniform(1, h)); ++y)
          for (std::int32_t x = x0; x < std::min(w, x0 + Uniform(1, w)); ++x) b.SetColour(x, y, c);
      }
      // The grey lies over the panels in the left half and wraps after 255: x 10, y 5 gives 35,
      // while x 85, y 1 gives 0.
      if (kind == 2) {
        for (std::int32_t y = 0; y < h; ++y)
          for (std::int32_t x = 0; x < w / 2; ++x)
            b.SetColour(x, y, static_cast<std::uint32_t>((x * 3 + y) & 0xFF) * 0x010101u);
      }
      // A 16 x 8 picture gets at most 16 dots, and one of fewer than 8 pixels gets none.
      for (int dot = Uniform(0, w * h / 8); dot > 0; --dot)
        b.SetColour(Uniform(0, w - 1), Uniform(0, h - 1), Uniform(0, 1) ? 0xFFFFFF : 0x000000);
    }
    return b;
  }

  // `from` must be at least w x h, or the range for the position turns negative. The piece has 24
  // bits whatever the depth of `from`.
  Bitmap CutOut(const Bitmap& from, std::int32_t w, std::int32_t h, int jitter) {
    const std::int32_t left = Uniform(0, from.width - w), top = Uniform(0, from.height - h);
    Bitmap piece = Bitmap::Make(w, h, 24);
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        std::uint32_t c = from.Colour(left + x, top + y);
        if (jitter > 0) {
          for (int shift : {0, 8, 16}) {
            const int channel = static_cast<int>((c >> shift) & 0xFF);
            // Clamping keeps a channel inside its own byte: 250 with a jitter of 10 becomes 240 to
            // 255.
            const int moved = std::clamp(channel + Uniform(-jitter, jitter), 0, 255);
            c = (c & ~(0xFFu << shift)) | static_cast<std::uint32_t>(moved) << shift;
          }
        }
        piece.SetColour(x, y, c);
      }
    }
    return piece;
  }

 private:
  std::mt19937 rng_;
};

}  // namespace kestrel
