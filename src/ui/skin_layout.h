#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/button_look.h"

namespace kestrel {

// A rectangle of the skinned window in pixels of its client area. Unlike the
// game's rectangles, right and bottom are the first column and row outside it.
struct SkinRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  constexpr std::int32_t Width() const { return right - left; }
  constexpr std::int32_t Height() const { return bottom - top; }

  friend constexpr bool operator==(const SkinRect&, const SkinRect&) = default;
};

// The skin: one picture that is the whole client area of the main window.
inline constexpr int kSkinBitmap = 156;
inline constexpr std::int32_t kSkinWidthPx = 227;
inline constexpr std::int32_t kSkinHeightPx = 328;
// How far down the skin a collapsed window starts: it shows the button panel
// and the bottom bar only.
inline constexpr std::int32_t kCollapsedOffsetPx = 232;

// The six texts drawn on the skin: 0 status, 1 running-time clock, 2 spins,
// 3 unused, 4 coins, 5 unused.
inline constexpr std::size_t kTextSlotCount = 6;
inline constexpr int kStatusTextSlot = 0;
inline constexpr int kClockTextSlot = 1;
inline constexpr int kSpinsTextSlot = 2;
inline constexpr int kCoinsTextSlot = 4;
using TextRects = std::array<SkinRect, kTextSlotCount>;

// The text rectangles of a client area of width x height, each anchored to the
// right or bottom edge as the skin's panels are.
TextRects TextRectsFor(std::int32_t width, std::int32_t height);

// The text rectangles after the client area took the new size: recomputed,
// except that a height of 0 or less (a minimised window) keeps `previous`.
TextRects TextRectsAfterResize(const TextRects& previous, std::int32_t width, std::int32_t height);

// The row of the skin drawn at the top of the window: 0 while expanded, the
// collapsed offset while collapsed.
std::int32_t SkinSourceTop(bool expanded, std::int32_t collapsedOffset);

// The rank badge: its top-left 61 x 15 pixels, squeezed into 61 x 11 at (150, 204).
inline constexpr std::int32_t kRankSourceWidthPx = 61;
inline constexpr std::int32_t kRankSourceHeightPx = 15;
inline constexpr SkinRect kRankPlace{150, 204, 211, 215};

// The four command buttons of the expanded window, 95 x 32 pixels each.
inline constexpr std::int32_t kButtonWidthPx = 95;
inline constexpr std::int32_t kButtonHeightPx = 32;
inline constexpr SkinRect kShowHintPlace{12, 233, 12 + kButtonWidthPx, 233 + kButtonHeightPx};
inline constexpr SkinRect kPlayHintPlace{12, 267, 12 + kButtonWidthPx, 267 + kButtonHeightPx};
inline constexpr SkinRect kAutoPlayPlace{119, 233, 119 + kButtonWidthPx, 233 + kButtonHeightPx};
inline constexpr SkinRect kCollapsePlace{119, 267, 119 + kButtonWidthPx, 267 + kButtonHeightPx};

// The board display's place in the window at 96 dots per inch: the DISPLAY
// panel of the skin.
inline constexpr SkinRect kDisplayPlace{8, 11, 220, 188};

// The command buttons' state for an auto-play look.
struct AutoPlayLook {
  ButtonBitmaps autoPlay;  // STOP while auto-play runs, AUTOPLAY otherwise
  bool showHintEnabled = false;
  bool playHintEnabled = false;

  friend constexpr bool operator==(const AutoPlayLook&, const AutoPlayLook&) = default;
};

// On: STOP, Show Hint and Play Hint disabled. Off: AUTOPLAY, Play Hint
// enabled, Show Hint enabled only while the window is expanded (the hint is
// shown in the display, which a collapsed window hides).
AutoPlayLook AutoPlayLookFor(bool autoPlayOn, bool expanded);

// The Collapse button's pictures: COLLAPSE while expanded, EXPAND while collapsed.
ButtonBitmaps CollapseBitmapsFor(bool expanded);

}  // namespace kestrel
