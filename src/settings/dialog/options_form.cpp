/*
 * Translates between the stored settings and the values the options dialog shows, and holds the
 * rules that link its controls. The functions work on plain values without any widget: the dialog
 * passes in a form and displays the one it gets back.
 */
#include "settings/dialog/options_form.h"

#include <cstddef>

namespace kestrel {
namespace {

// The list entry `index` selects, or none when it lies outside the list.
std::int32_t Selection(std::int32_t index, std::size_t entryCount) {
  // With 7 entries, 0 to 6 pass unchanged, while -1 and 7 both give kNoSelection.
  return index >= 0 && static_cast<std::size_t>(index) < entryCount ? index : kNoSelection;
}

}  // namespace

OptionsForm FormFromSettings(const Settings& settings) {
  OptionsForm form;
  form.alwaysOnTop = settings.alwaysOnTop;
  form.alwaysHint = settings.alwaysHint;
  form.minimizeToTray = settings.minimizeToTray;
  form.alwaysPlayAgain = settings.alwaysPlayAgain;
  form.playSoundOnStart = settings.playSoundOnStart;
  form.soundFile = settings.soundFile;
  form.lowerStakes = settings.lowerStakes;
  form.refillBucket = settings.refillBucket;
  form.useAll = settings.useAll;
  // A speed out of range goes to the slow end, not to the nearest one: 0 becomes 10, not 1.
  const bool speedValid =
      settings.playSpeed >= kFastestPlaySpeed && settings.playSpeed <= kSlowestPlaySpeed;
  form.speedPosition = speedValid ? settings.playSpeed : kSlowestPlaySpeed;
  form.playTimeIndex = Selection(settings.playTime, kPlayTimeEntries.size());
  form.creatureIndex = Selection(settings.creatureChoice, kCreatureEntries.size());
  form.betIndex = Selection(settings.betChoice, kBetEntries.size());
  return form;
}

OptionsForm DefaultForm() {
  return FormFromSettings(Settings{});
}

// Starts from default settings, so a new option has to be copied both here and in
// FormFromSettings; otherwise OK would save its default.
Settings SettingsFromForm(const OptionsForm& form) {
  Settings settings;
  settings.playSpeed = form.speedPosition;
  settings.alwaysHint = form.alwaysHint;
  settings.minimizeToTray = form.minimizeToTray;
  settings.alwaysOnTop = form.alwaysOnTop;
  settings.alwaysPlayAgain = form.alwaysPlayAgain;
  settings.playTime = form.playTimeIndex;
  settings.playSoundOnStart = form.playSoundOnStart;
  settings.soundFile = form.soundFile;
  settings.refillBucket = form.refillBucket;
  settings.lowerStakes = form.lowerStakes;
  settings.useAll = form.useAll;
  settings.creatureChoice = form.creatureIndex;
  settings.betChoice = form.betIndex;
  return settings;
}

OptionsEnabling EnablingOf(const OptionsForm& form) {
  return {.soundControls = form.playSoundOnStart, .playTimeList = form.alwaysPlayAgain};
}

OptionsForm AfterAlwaysPlayAgainClicked(OptionsForm form, bool wasOn) {
  // Only the change from on to off resets the time; in the other cases the chosen entry stays.
  if (wasOn && !form.alwaysPlayAgain) form.playTimeIndex = kNoPlayTimeLimit;
  return form;
}

OptionsForm AfterPlayTimeChosen(OptionsForm form) {
  form.alwaysPlayAgain = true;
  return form;
}

std::string SpeedLabel(std::int32_t position) {
  return "Play Speed        " + std::to_string(position) + "  ";
}

// The comparison is exact: among the bets "300" gives 2, while "300 " or "random" gives
// kNoSelection.
std::int32_t EntryIndex(std::span<const std::string_view> entries, std::string_view text) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == text) return static_cast<std::int32_t>(i);
  }
  return kNoSelection;
}

}  // namespace kestrel
