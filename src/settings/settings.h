#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

class CConfig;

// The user's preferences. The application owns one instance for the whole run;
// until the first LoadSettings it holds these defaults.
struct Settings {
  std::int32_t playSpeed = 10;  // 1 fastest .. 10 slowest; each step is 301 ms
  bool alwaysHint = true;
  bool minimizeToTray = false;
  bool alwaysOnTop = true;
  bool alwaysPlayAgain = true;
  std::int32_t playTime = 6;  // index into 1, 2, 4, 8, 16, 24 hours, 6 = no limit
  bool playSoundOnStart = false;
  std::string soundFile = "Wrenfield.wav";
  bool refillBucket = true;
  bool lowerStakes = true;
  bool useAll = true;
  std::int32_t creatureChoice = 0;  // random, red, blue, yellow, green
  std::int32_t betChoice = 0;       // current bet, 200 .. 3000, random

  friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr std::int32_t kFastestPlaySpeed = 1;
inline constexpr std::int32_t kSlowestPlaySpeed = 10;
inline constexpr std::int32_t kNoPlayTimeLimit = 6;
inline constexpr std::int32_t kLastCreatureChoice = 4;
inline constexpr std::int32_t kLastBetChoice = 12;

// Fills settings from the settings file of config (of a default CConfig in the
// first form). Missing keys, and a missing or unreadable file, give the defaults
// above. Afterwards playSpeed lies in 1..10 (else 10), creatureChoice in 0..4
// and betChoice in 0..12 (else 0), and alwaysPlayAgain is on whenever playTime
// is below 6. Never fails; when the file exists but could not be used (it
// cannot be read or is too large), problem, if given, says why, else it is
// left alone.
void LoadSettings(Settings& settings);
void LoadSettings(Settings& settings, const CConfig& config, std::string* problem = nullptr);

// Writes all thirteen settings into the settings file of config (of a default
// CConfig in the first form) in one atomic replacement, keeping every other
// line of the file. A value the file cannot hold (a text with a line break)
// keeps its old line while the others are written. Returns false when the file
// was not written (it then keeps its old contents, or stays absent) or a value
// was left out; problem, if given, then says which and why.
bool SaveSettings(const Settings& settings);
bool SaveSettings(const Settings& settings, const CConfig& config, std::string* problem = nullptr);

}  // namespace kestrel
