#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel::artwork {

// Kestrel's label font: bold capitals 10 pixels high with two-pixel strokes
// and proportional widths, for the button captions and panel titles.
// Letters it has no shape for draw as blanks of a space's width.
inline constexpr std::int32_t kLabelHeight = 10;

// Draws `text` with its top-left corner at `topLeft`, one pixel between letters.
void DrawLabel(Bitmap& b, Point topLeft, std::string_view text, std::uint32_t colour);
// Width in pixels of `text` as DrawLabel draws it (0 for no text).
std::int32_t LabelWidth(std::string_view text);

}  // namespace kestrel::artwork
