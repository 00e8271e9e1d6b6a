/*
 * Holds the button rules as plain functions of their arguments, so the caller keeps all state.
 */
#include "ui/button_look.h"

namespace kestrel {

ButtonLook ChooseButtonLook(bool pressed, bool hover, bool disabled) {
  if (pressed) return ButtonLook::kPressed;
  if (hover) return ButtonLook::kHover;
  if (disabled) return ButtonLook::kDisabled;
  return ButtonLook::kNormal;
}

int BitmapOf(const ButtonBitmaps& bitmaps, ButtonLook look) {
  switch (look) {
    case ButtonLook::kHover:
      return bitmaps.hover;
    case ButtonLook::kPressed:
      return bitmaps.pressed;
    case ButtonLook::kDisabled:
      return bitmaps.disabled;
    case ButtonLook::kNormal:
      // Leaving the switch gives a value outside the enum the normal bitmap as well.
      break;
  }
  return bitmaps.normal;
}

HoverChange HoverAfterMove(bool hover, bool primaryHeld, bool appActive, bool overButton) {
  if (primaryHeld && !hover) return HoverChange::kNone;
  if (!hover) return overButton && appActive ? HoverChange::kStart : HoverChange::kNone;
  // A hover that began before the press also gets here, so dragging off the button ends it.
  return overButton ? HoverChange::kNone : HoverChange::kEnd;
}

}  // namespace kestrel
