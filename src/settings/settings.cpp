/*
 * Moves the user's preferences between a Settings object and the sections and keys of an ini
 * document that CConfig loads and stores. Loading and saving both walk the one table in
 * ForEachKey, so they cannot disagree on a name, and the field's type picks the conversion.
 * Loading fills a fresh object, repairs it with ApplyLoadRules and only then hands it over; saving
 * overlays the fields on the document just loaded and stores that.
 */
#include "settings/settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "settings/config.h"
#include "settings/ini_file.h"

namespace kestrel {
namespace {

// Hands every field with its section and key to visit, in the file's order.
// Settings may be const (saving) or not (loading).
template <typename SettingsType, typename Visitor>
void ForEachKey(SettingsType& s, Visitor&& visit) {
  // Section and key names are the file's format, colons included: a renamed key no longer finds
  // what was saved under the old name.
  visit("SPEED", "PlaySpeed:", s.playSpeed);
  visit("GENERAL", "AlwaysHint:", s.alwaysHint);
  visit("GENERAL", "MinimizeToTray:", s.minimizeToTray);
  visit("GENERAL", "AlwaysOnTop:", s.alwaysOnTop);
  visit("AUTO-PLAY", "AlwaysPlayAgain:", s.alwaysPlayAgain);
  visit("AUTO-PLAY", "PlayTime:", s.playTime);
  visit("SOUND", "PlaySoundOnStart2:", s.playSoundOnStart);
  visit("SOUND", "SoundFile:", s.soundFile);
  visit("GAME", "refillbucket", s.refillBucket);
  visit("GAME", "lowerstakes", s.lowerStakes);
  visit("GAME", "useall", s.useAll);
  visit("GAME", "lines", s.creatureChoice);
  visit("GAME", "betper", s.betChoice);
}

// An out-of-range value is replaced, not clamped to the nearer bound: playSpeed 0 becomes 10, not
// 1, and betChoice 13 becomes 0.
void ApplyLoadRules(Settings& s) {
  if (s.creatureChoice < 0 || s.creatureChoice > kLastCreatureChoice) s.creatureChoice = 0;
  if (s.betChoice < 0 || s.betChoice > kLastBetChoice) s.betChoice = 0;
  if (s.playSpeed < kFastestPlaySpeed || s.playSpeed > kSlowestPlaySpeed) {
    s.playSpeed = kSlowestPlaySpeed;
  }
  // A time limit ends auto-play by switching play-again off when it runs out,
  // so a limit only means something while play-again is on.
  if (s.playTime < kNoPlayTimeLimit && !s.alwaysPlayAgain) s.alwaysPlayAgain = true;
}

// Hands why to whoever asked and reports the save as failed.
bool Report(std::string* problem, const std::string& why) {
  if (problem != nullptr) *problem = why;
  return false;
}

}  // namespace

void LoadSettings(Settings& settings) {
  LoadSettings(settings, CConfig());
}

void LoadSettings(Settings& settings, const CConfig& config, std::string* problem) {
  // A failed load becomes an empty document, so every lookup below falls back to the field's
  // default.
  const IniFile document = config.Load(problem).value_or(IniFile());
  // Each field starts at its default, which is also the default of its key.
  Settings loaded;
  ForEachKey(loaded, [&](std::string_view section, std::string_view key, auto& field) {
    using Field = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, bool>) {
      // Booleans are kept as numbers; anything but 0 reads as true, while saving writes only 0 or
      // 1.
      field = document.GetInt(section, key, field ? 1 : 0) != 0;
    } else if constexpr (std::is_same_v<Field, std::int32_t>) {
      field = document.GetInt(section, key, field);
    } else {
      field = document.GetString(section, key, field);
    }
  });
  ApplyLoadRules(loaded);
  settings = std::move(loaded);
}

bool SaveSettings(const Settings& settings) {
  return SaveSettings(settings, CConfig());
}

bool SaveSettings(const Settings& settings, const CConfig& config, std::string* problem) {
  std::string why;
  // The current file is loaded first because the whole document is stored again: starting from an
  // empty one would drop its other lines. If it cannot be loaded, nothing is written.
  std::optional<IniFile> document = config.Load(&why);
  if (!document) return Report(problem, why);
  std::string refused;
  ForEachKey(settings, [&](std::string_view section, std::string_view key, const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, bool>) {
      document->SetInt(section, key, field ? 1 : 0);
    } else if constexpr (std::is_same_v<Field, std::int32_t>) {
      document->SetInt(section, key, field);
    } else if (const std::string_view reason = UnstorableValueReason(field); !reason.empty()) {
      // Refusals are collected, joined by semicolons, so one unstorable text does not stop the
      // fields after it from being set.
      refused +=
          std::string(refused.empty() ? "" : "; ") + std::string(key) + " " + std::string(reason);
    } else {
      document->SetString(section, key, field);
    }
  });
  if (!config.Store(*document)) {
    return Report(problem, "Kestrel could not write the settings file\n" + config.Path() +
                               "\nThe file was left as it was. Check that the folder can be "
                               "written to and that the disk is not full.");
  }
  if (!refused.empty()) {
    return Report(problem, "Not saved: " + refused + ". The other settings were saved in " +
                               config.Path() + ".");
  }
  return true;
}

}  // namespace kestrel
