#include "settings/config.h"

#include <cstdlib>
#include <utility>

#include "platform/program_path.h"

namespace kestrel {

std::string DefaultSettingsPath() {
  const char* configDir = std::getenv(kConfigDirVariable);
  if (configDir != nullptr && *configDir != '\0') {
    std::string folder = configDir;
    if (folder.back() != '/') folder += '/';
    return folder + std::string(kSettingsFileName);
  }
  // ProgramDirectory() is empty both for a program in "/" and when the path
  // cannot be read; only the first may put the file at the root.
  if (!ExecutablePath()) return std::string(kSettingsFileName);
  return ProgramDirectory() + "/" + std::string(kSettingsFileName);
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
  return document && document->SetInt(section, key, value) && Store(*document);
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view text) {
  std::optional<IniFile> document = Load();
  return document && document->SetString(section, key, text) && Store(*document);
}

std::optional<IniFile> CConfig::Load() const {
  return IniFile::Load(path);
}

bool CConfig::Store(const IniFile& document) const {
  return document.Save(path);
}

}  // namespace kestrel
