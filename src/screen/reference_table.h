#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/play_types.h"
#include "screen/screen_mode.h"

namespace kestrel {

// One reference image of the game's screens: its number among Kestrel's
// built-in bitmaps and its size in pixels.
struct ReferenceImage {
  int number;
  std::int32_t width;
  std::int32_t height;
};

// A group of reference images searched together, in this order, with one
// match tolerance: the first image found decides. A group recognises a
// screen (the locator), marks a button (the reader looks for it in that
// button's rectangle), or both.
struct ReferenceGroup {
  ScreenMode screen;                 // recognised by this group; kNoScreen for none
  std::optional<ButtonSlot> button;  // looked for in this button's rectangle
  std::int32_t tolerance;            // greatest per-channel difference accepted
  std::span<const ReferenceImage> images;
};

// Every reference image Kestrel searches for, grouped as it searches them.
std::span<const ReferenceGroup> ReferenceGroups();

// The group that recognises `screen`; nullptr for kNoScreen or an unknown
// mode.
const ReferenceGroup* GroupForScreen(ScreenMode screen);
// The group the reader looks for in button `slot`'s rectangle; nullptr for a
// button no image marks.
const ReferenceGroup* GroupForButton(ButtonSlot slot);
// The image of that number; nullptr for a number that is none of them.
const ReferenceImage* FindReferenceImage(int number);

// The mode table: the screens the locator tries after the play-again test,
// in the order it tries them.
std::span<const ReferenceGroup> ScreenModeTable();

// The edges of the play-again button: the play-again test and button 15.
const ReferenceGroup& PlayAgainEdges();
// The pick marker searched over the reels of the play and pick screens.
const ReferenceGroup& PickMarkers();

}  // namespace kestrel
