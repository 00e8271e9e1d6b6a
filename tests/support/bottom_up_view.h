#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "screen/pixel_view.h"

namespace kestrel {

// The same pixels stored bottom row first, as the image container keeps
// them, and a view reading them top row first.
struct BottomUp {
  explicit BottomUp(const Bitmap& picture) : bytes(picture.pixels.size()) {
    for (std::int32_t y = 0; y < picture.height; ++y) {
      std::copy_n(
          picture.Row(y), picture.stride,
          bytes.begin() + static_cast<std::ptrdiff_t>(
                              static_cast<std::size_t>(picture.height - 1 - y) * picture.stride));
    }
    const auto stride = static_cast<std::ptrdiff_t>(picture.stride);
    view = {bytes.data() + (picture.height - 1) * stride, picture.width, picture.height, -stride,
            static_cast<std::int32_t>(picture.BytesPerPixel())};
  }
  std::vector<std::uint8_t> bytes;
  PixelView view;
};

}  // namespace kestrel
