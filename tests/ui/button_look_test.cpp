/*
 * Checks the button's rules as plain functions, without a widget. ChooseButtonLook ranks the
 * states, BitmapOf turns the chosen look into a bitmap number, and HoverAfterMove says whether a
 * pointer move starts, ends or keeps the hover.
 */
#include "ui/button_look.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(ButtonLookTest, PressedThenHoverThenDisabledThenNormal) {
  struct Case {
    const char* name;
    bool pressed, hover, disabled;
    ButtonLook expect;
  };
  // All eight combinations of the three flags. Pressed beats hover and hover beats disabled, so a
  // disabled button that kept its hover still looks lit.
  const Case cases[] = {
      {"nothing", false, false, false, ButtonLook::kNormal},
      {"disabled", false, false, true, ButtonLook::kDisabled},
      {"hover", false, true, false, ButtonLook::kHover},
      {"disabled with hover still set", false, true, true, ButtonLook::kHover},
      {"pressed", true, false, false, ButtonLook::kPressed},
      {"pressed while disabled", true, false, true, ButtonLook::kPressed},
      {"pressed under the pointer", true, true, false, ButtonLook::kPressed},
      {"everything", true, true, true, ButtonLook::kPressed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseButtonLook(c.pressed, c.hover, c.disabled), c.expect);
  }
}

TEST(ButtonLookTest, EachLookNamesItsOwnBitmap) {
  EXPECT_EQ(BitmapOf(kStopBitmaps, ButtonLook::kNormal), 153);
  EXPECT_EQ(BitmapOf(kStopBitmaps, ButtonLook::kHover), 154);
  EXPECT_EQ(BitmapOf(kStopBitmaps, ButtonLook::kPressed), 155);
  // The numbers do not run on: disabled is 159 rather than 156, so a bitmap cannot be computed
  // from the normal one.
  EXPECT_EQ(BitmapOf(kStopBitmaps, ButtonLook::kDisabled), 159);
}

TEST(ButtonLookTest, HoverFollowsThePointerOnlyWhileKestrelIsActive) {
  struct Case {
    const char* name;
    bool hover, primaryHeld, appActive, overButton;
    HoverChange expect;
  };
  // Starting needs three things at once: the pointer on the button, no primary button held and the
  // application active. Ending needs only that the pointer is off the button, so a hover cannot
  // stay behind after a drag or a lost activation.
  const Case cases[] = {
      {"arrives while active", false, false, true, true, HoverChange::kStart},
      {"arrives while another program is active", false, false, false, true, HoverChange::kNone},
      {"dragged in from outside", false, true, true, true, HoverChange::kNone},
      {"moves outside without hover", false, false, true, false, HoverChange::kNone},
      {"moves on the button", true, false, true, true, HoverChange::kNone},
      {"held down on the button", true, true, true, true, HoverChange::kNone},
      {"leaves", true, false, true, false, HoverChange::kEnd},
      {"dragged out after a press", true, true, true, false, HoverChange::kEnd},
      {"leaves after Kestrel lost the activation", true, false, false, false, HoverChange::kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HoverAfterMove(c.hover, c.primaryHeld, c.appActive, c.overButton), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
