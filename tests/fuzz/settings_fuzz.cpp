// The settings file as a user (or a broken editor) may leave it: loading,
// saving and loading again gives the same settings, a second save changes no
// byte, and every line other than the settings' own survives the save.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/config.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace kestrel {
namespace {

using fuzz::Require;

// The sections and keys the settings are stored under.
constexpr std::array<std::string_view, 5> kSections = {"SPEED", "GENERAL", "AUTO-PLAY", "SOUND",
                                                       "GAME"};
constexpr std::array<std::string_view, 13> kKeys = {"PlaySpeed:",
                                                    "AlwaysHint:",
                                                    "MinimizeToTray:",
                                                    "AlwaysOnTop:",
                                                    "AlwaysPlayAgain:",
                                                    "PlayTime:",
                                                    "PlaySoundOnStart2:",
                                                    "SoundFile:",
                                                    "refillbucket",
                                                    "lowerstakes",
                                                    "useall",
                                                    "lines",
                                                    "betper"};

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The lines of a document, without their endings (a carriage return at the
// end of a line is part of its ending), and without a leading byte order mark
// (which, alone, makes an empty first line).
std::vector<std::string_view> Lines(std::string_view text) {
  const bool byteOrderMark = text.starts_with("\xEF\xBB\xBF");
  if (byteOrderMark) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  if (byteOrderMark && text.empty()) lines.emplace_back();
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    while (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

// The part of a key line up to and including its first '='; empty for
// another line.
std::string_view KeyPart(std::string_view line) {
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view{} : line.substr(0, equals + 1);
}

bool IsSettingsKey(std::string_view keyPart) {
  if (keyPart.empty()) return false;
  const std::string_view key = Trimmed(keyPart.substr(0, keyPart.size() - 1));
  return std::any_of(kKeys.begin(), kKeys.end(),
                     [&](std::string_view k) { return SameIgnoringCase(k, key); });
}

// A line a save may add: a settings section's header or a settings key.
bool IsAddedLine(std::string_view line) {
  const bool header = std::any_of(kSections.begin(), kSections.end(), [&](std::string_view s) {
    return line.size() == s.size() + 2 && line.front() == '[' && line.back() == ']' &&
           line.substr(1, s.size()) == s;
  });
  return header || IsSettingsKey(KeyPart(line));
}

// Every line of before is in after, in order; a settings key's line may have
// a new value behind its unchanged "key=", and lines of the settings may have
// been added between them.
void RequireOtherLinesKept(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old = Lines(before), now = Lines(after);
  std::size_t j = 0, rewritten = 0;
  for (std::size_t i = 0; i < old.size();) {
    Require(j < now.size(), "no line of the file is lost by a save");
    if (now[j] == old[i]) {
      ++i, ++j;
    } else if (IsSettingsKey(KeyPart(old[i])) && KeyPart(now[j]) == KeyPart(old[i])) {
      ++rewritten, ++i, ++j;
    } else {
      Require(IsAddedLine(now[j]), "a save changes only the settings' own lines");
      ++j;
    }
  }
  for (; j < now.size(); ++j) Require(IsAddedLine(now[j]), "a save adds only settings lines");
  Require(rewritten <= kKeys.size(), "a save rewrites at most one line per setting");
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  const std::string original(reinterpret_cast<const char*>(data), size);
  if (original.size() > kMaxIniFileBytes) return 0;
  const std::string path = fuzz::ScratchFolder() + "/Wrenfield.ini";
  fuzz::WriteFile(path, original);
  const CConfig config(path);

  Settings loaded;
  std::string problem;
  LoadSettings(loaded, config, &problem);
  Require(problem.empty(), "a settings file within the size limit is read");
  Require(loaded.playSpeed >= kFastestPlaySpeed && loaded.playSpeed <= kSlowestPlaySpeed,
          "the play speed loads within its range");
  Require(loaded.creatureChoice >= 0 && loaded.creatureChoice <= kLastCreatureChoice,
          "the creature choice loads within its range");
  Require(loaded.betChoice >= 0 && loaded.betChoice <= kLastBetChoice,
          "the bet choice loads within its range");
  Require(loaded.alwaysPlayAgain || loaded.playTime >= kNoPlayTimeLimit,
          "a play time limit loads with play-again on");

  std::string why;
  const bool saved = SaveSettings(loaded, config, &why);
  Require(saved == why.empty(), "a save reports a problem exactly when it fails");
  // The one value a file may hold but not take back is a sound file name
  // with a carriage return inside its line.
  Require(saved || !UnstorableValueReason(loaded.soundFile).empty(),
          "settings loaded from a file can be saved to it");
  const std::string once = fuzz::ReadFile(path);

  Settings reloaded;
  LoadSettings(reloaded, config, &problem);
  Require(problem.empty(), "a saved settings file is read");
  Require(reloaded == loaded, "load, save, load gives the settings of the first load");

  SaveSettings(loaded, config);
  Require(fuzz::ReadFile(path) == once, "a second save of the same settings changes no byte");

  RequireOtherLinesKept(original, once);
  return 0;
}
