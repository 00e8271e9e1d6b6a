/*
 * Chooses the folder for the settings file and gives access to the values in it. SettingsFolder
 * collects the environment and the program's location into a SettingsPlace, and SettingsFolderFor
 * picks from that without touching the system. CConfig keeps only the resulting path; its getters
 * and writers go through Load, and a write hands the changed document to Store.
 */
#include "settings/config.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/program_path.h"

namespace kestrel {

namespace {

bool Given(const char* text) {
  return text != nullptr && *text != '\0';
}

// An empty folder becomes "/", which is right for a program lying in the root, whose folder
// arrives here as "".
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string SettingsFolderFor(const SettingsPlace& place) {
  if (Given(place.configDir)) return WithSlash(place.configDir);
  // This test has to precede the uses of place.program below, since a std::string cannot be built
  // from nullptr.
  if (place.program == nullptr) return "";
  if (place.programWritable) return WithSlash(place.program);
  if (Given(place.xdgConfigHome)) return WithSlash(place.xdgConfigHome) + "kestrel/";
  if (Given(place.home)) return WithSlash(place.home) + ".config/kestrel/";
  // No home to go to: the program's folder, where reads still work.
  return WithSlash(place.program);
}

std::string SettingsFolder() {
  SettingsPlace place;
  place.configDir = std::getenv(kConfigDirVariable);
  // ProgramDirectory() is empty both for a program in "/" and when the path
  // cannot be read; only the first may put the file at the root.
  const std::string program = ExecutablePath() ? ProgramDirectory() : std::string();
  if (ExecutablePath()) {
    // Points into the local string above, which therefore has to outlive the call to
    // SettingsFolderFor.
    place.program = program.c_str();
    place.programWritable = ::access(program.empty() ? "/" : program.c_str(), W_OK) == 0;
  }
  place.xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  place.home = std::getenv("HOME");
  std::string folder = SettingsFolderFor(place);
  // Only a folder picked because the program's own is not writable gets created; one named by
  // KESTREL_CONFIG_DIR is not. The error is dropped, and the path is returned either way.
  if (!Given(place.configDir) && place.program != nullptr && !place.programWritable &&
      !folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  return folder;
}

std::string DefaultSettingsPath() {
  return SettingsFolder() + std::string(kSettingsFileName);
}

CConfig::CConfig() : path(DefaultSettingsPath()) {}

CConfig::CConfig(std::string filePath) : path(std::move(filePath)) {}

CConfig::~CConfig() = default;

std::int32_t CConfig::GetInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const {
  return Load().value_or(IniFile()).GetInt(section, key, defaultValue);
}

std::string CConfig::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultText) const {
  return Load().value_or(IniFile()).GetString(section, key, defaultText);
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, std::int32_t value) {
  std::optional<IniFile> document = Load();
  // Each step runs only if the one before succeeded, so an unreadable file is never replaced by a
  // document holding just this key.
  return document && document->SetInt(section, key, value) && Store(*document);
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view text) {
  std::optional<IniFile> document = Load();
  return document && document->SetString(section, key, text) && Store(*document);
}

std::optional<IniFile> CConfig::Load(std::string* problem) const {
  return IniFile::Load(path, problem);
}

bool CConfig::Store(const IniFile& document) const {
  return document.Save(path);
}

}  // namespace kestrel
