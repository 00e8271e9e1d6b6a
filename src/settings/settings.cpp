#include "settings/settings.h"

#include <optional>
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

}  // namespace

void LoadSettings(Settings& settings) {
  LoadSettings(settings, CConfig());
}

void LoadSettings(Settings& settings, const CConfig& config) {
  const IniFile document = config.Load().value_or(IniFile());
  // Each field starts at its default, which is also the default of its key.
  Settings loaded;
  ForEachKey(loaded, [&](std::string_view section, std::string_view key, auto& field) {
    using Field = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, bool>) {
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

bool SaveSettings(const Settings& settings, const CConfig& config) {
  std::optional<IniFile> document = config.Load();
  if (!document) return false;
  bool stored = true;
  ForEachKey(settings, [&](std::string_view section, std::string_view key, const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, bool>) {
      stored = document->SetInt(section, key, field ? 1 : 0) && stored;
    } else if constexpr (std::is_same_v<Field, std::int32_t>) {
      stored = document->SetInt(section, key, field) && stored;
    } else {
      stored = document->SetString(section, key, field) && stored;
    }
  });
  return stored && config.Store(*document);
}

}  // namespace kestrel
