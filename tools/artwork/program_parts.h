#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bitmap.h"
#include "practice/canvas.h"

namespace kestrel::artwork {

// The pieces of Kestrel's own artwork, shared by the artwork list and the tests.

// The plum of the skin's button panel; the buttons' corners are blended into it.
inline constexpr std::uint32_t kButtonPanel = canvas::Rgb(84, 44, 112);

inline constexpr std::int32_t kButtonWidth = 95;
inline constexpr std::int32_t kButtonHeight = 32;

enum class ButtonState { kNormal, kHover, kPressed, kDisabled };

// A 95 x 32 green button with `label` centred on it, in the given state.
Bitmap DrawButton(std::string_view label, ButtonState state);
// The empty green place a button sits on, as the skin shows it.
Bitmap DrawButtonPlace();

// The main window's skin, 227 x 328.
Bitmap DrawSkin();

// Icons on white, which is their transparent colour.
Bitmap DrawProgramIcon();  // 32 x 32
Bitmap DrawPlayIcon();     // 16 x 16, a red play triangle
Bitmap DrawFolderIcon();   // 16 x 16

}  // namespace kestrel::artwork
