#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kestrel {

// The entries of the options dialog's three lists, in order: an entry's index
// is the value of its setting.
inline constexpr std::array<std::string_view, 7> kPlayTimeEntries = {
    "1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};
inline constexpr std::array<std::string_view, 5> kCreatureEntries = {"Random", "Red", "Blue",
                                                                     "Yellow", "Green"};
inline constexpr std::array<std::string_view, 13> kBetEntries = {
    "Current", "200",  "300",  "400",  "500",  "800",   "1100",
    "1400",    "1700", "2000", "2500", "3000", "Random"};

// The index a list reports when none of its entries is selected.
inline constexpr std::int32_t kNoSelection = -1;

// What the options dialog's controls hold, as plain values.
struct OptionsForm {
  bool alwaysOnTop = false;
  bool alwaysHint = false;
  bool minimizeToTray = false;
  bool alwaysPlayAgain = false;
  bool playSoundOnStart = false;
  std::string soundFile;
  bool lowerStakes = false;
  bool refillBucket = false;
  // The hidden "use all" radio button is checked (else "only use third halo").
  bool useAll = false;
  std::int32_t speedPosition = kSlowestPlaySpeed;  // the slider, 1..10
  std::int32_t playTimeIndex = kNoSelection;
  std::int32_t creatureIndex = kNoSelection;
  std::int32_t betIndex = kNoSelection;

  friend bool operator==(const OptionsForm&, const OptionsForm&) = default;
};

// Which controls can be used.
struct OptionsEnabling {
  bool soundControls = false;  // the sound file's edit box, test and browse buttons
  bool playTimeList = false;

  friend bool operator==(const OptionsEnabling&, const OptionsEnabling&) = default;
};

// The form as the dialog opens on `settings`. A list index outside its list
// selects nothing; a play speed outside 1..10 puts the slider at 10.
OptionsForm FormFromSettings(const Settings& settings);

// The form after the Default button: the settings file's defaults.
OptionsForm DefaultForm();

// The settings that OK saves: every field from the form, a list with no
// selection as -1.
Settings SettingsFromForm(const OptionsForm& form);

// The sound controls follow "Play sound on startup", the play time list
// follows "Always play again".
OptionsEnabling EnablingOf(const OptionsForm& form);

// "Always play again" was just clicked; `wasOn` is its value before the
// click. Switching it off sets the play time to "Never Stop".
OptionsForm AfterAlwaysPlayAgainClicked(OptionsForm form, bool wasOn);

// The user chose an entry of the play time list: a time limit only ends
// auto-play while play-again is on, so it switches play-again on.
OptionsForm AfterPlayTimeChosen(OptionsForm form);

// The title of the speed group for a slider position: "Play Speed        7  ".
std::string SpeedLabel(std::int32_t position);

// The index of the entry whose text is exactly `text`; kNoSelection when no
// entry reads so (a text the user typed into an editable list).
std::int32_t EntryIndex(std::span<const std::string_view> entries, std::string_view text);

}  // namespace kestrel
