#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "practice/game_frame.h"

namespace kestrel::practice {

// The practice table cut into the pictures the practice page puts together:
// for every screen a background with the state's parts left out, patches for
// its glow frames and for the parts that come and go, the pick marker, and
// the texts the page writes itself in the game's glyph fonts. Everything is
// in game-frame coordinates.
//
// The page shows a state (mode, frame, extras, markers, texts) by drawing,
// in this order:
//   1. every layer shown in the state's mode and frame whose extra is none
//      or on, in the sheet's order;
//   2. the marker sprite at the places of the markers shown;
//   3. every text shown in the mode and frame: its under-picture pasted at
//      its under-rectangle, and the text written over it as WriteText does.
// MakeSpriteSheet checks the rules that make this exact; the practice page's
// own test compares the result with RenderGameFrame.

// Parts of a screen that the page switches on and off.
enum class Extra { kNone, kBucket, kOutOfCoins, kRedMark, kBonusMessage };
inline constexpr Extra kAllExtras[] = {Extra::kBucket, Extra::kOutOfCoins, Extra::kRedMark,
                                       Extra::kBonusMessage};
// The name the page knows an extra by: "", "bucket", "outOfCoins", "redMark",
// "bonusMessage" (the play screen's message while 3 or more markers show).
std::string_view NameOf(Extra extra);

// The screens something shows on, and in which of their glow frames:
// screen mode -> frames.
using ShownIn = std::map<std::int32_t, std::set<std::int32_t>>;

struct Sprite {
  std::string name;  // file name without extension
  Bitmap picture;
};

struct SheetLayer {
  std::size_t sprite = 0;
  Point at;  // the sprite's top-left
  Extra when = Extra::kNone;
  ShownIn shownIn;
};

struct SheetText {
  TextArea area;
  Rect under;  // every pixel the writer may touch, and the box
  Bitmap underPicture;
  ShownIn shownIn;
};

struct SpriteSheet {
  std::vector<Sprite> sprites;
  std::vector<SheetLayer> layers;
  std::size_t markerSprite = 0;
  // The top-left of the marker at each of DefaultPickPlaces(), per screen
  // mode that shows markers.
  std::map<std::int32_t, std::vector<Point>> markerPlaces;
  std::vector<SheetText> texts;
};

// The glow frames the page cycles through.
inline constexpr std::int32_t kGlowFrames = 3;

// The sheet, or the reason the page could not show the renderer's pixels
// with it (one line).
struct SheetResult {
  std::optional<SpriteSheet> sheet;
  std::string error;
};
SheetResult MakeSpriteSheet();

// The rules that make the page's drawing order exact: patches of different
// extras shown together never overlap, and a text's under-rectangle covers
// no extra's patch, no marker place and no other text shown with it. An
// error text (one line), or empty when the sheet keeps them.
std::string CheckSheet(const SpriteSheet& sheet);

// The rectangle holding every pixel WriteText may touch when it writes in
// `area` (the box and the glyph ink that spills around its text).
Rect WriterReach(const TextArea& area);

}  // namespace kestrel::practice
