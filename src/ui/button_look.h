#pragma once

#include <cstdint>

namespace kestrel {

// The four pictures of a bitmap button, by the number of Kestrel's built-in
// bitmap (res/bitmaps/<number>.bmp, 95 x 32 pixels each).
struct ButtonBitmaps {
  int normal = 0;
  int hover = 0;
  int pressed = 0;
  int disabled = 0;

  friend constexpr bool operator==(const ButtonBitmaps&, const ButtonBitmaps&) = default;
};

inline constexpr ButtonBitmaps kAutoPlayBitmaps{150, 151, 152, 164};  // AUTOPLAY
inline constexpr ButtonBitmaps kStopBitmaps{153, 154, 155, 159};      // STOP
inline constexpr ButtonBitmaps kPlayHintBitmaps{144, 145, 146, 162};  // PLAY HINT
inline constexpr ButtonBitmaps kShowHintBitmaps{147, 148, 149, 163};  // SHOW HINT
inline constexpr ButtonBitmaps kCollapseBitmaps{138, 139, 140, 160};  // COLLAPSE
inline constexpr ButtonBitmaps kExpandBitmaps{141, 142, 143, 161};    // EXPAND

// Which of its four pictures a button shows.
enum class ButtonLook : std::uint8_t { kNormal, kHover, kPressed, kDisabled };

// The first rule that holds: pressed, then hover, then disabled, else normal.
// A disabled button whose hover flag is still set therefore shows the hover
// picture until the flag is cleared.
ButtonLook ChooseButtonLook(bool pressed, bool hover, bool disabled);

// The bitmap number of `look` in `bitmaps`.
int BitmapOf(const ButtonBitmaps& bitmaps, ButtonLook look);

// What a pointer move does to a button's hover flag.
enum class HoverChange : std::uint8_t { kNone, kStart, kEnd };

// The hover rule for one pointer move: a drag that started elsewhere (primary
// button held, no hover) changes nothing; a move over the button starts the
// hover look only while one of Kestrel's windows is active; a move found
// outside the button ends it.
HoverChange HoverAfterMove(bool hover, bool primaryHeld, bool appActive, bool overButton);

}  // namespace kestrel
