#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_file.h"

namespace kestrel {

inline constexpr std::string_view kSettingsFileName = "Wrenfield.ini";
// Names a folder to keep the settings file in instead of the program's folder.
inline constexpr const char* kConfigDirVariable = "KESTREL_CONFIG_DIR";

// Access to the settings file. Each call reads the file afresh (a missing or
// unreadable file reads as empty) and each write replaces it atomically; no
// file stays open between calls.
class CConfig {
 public:
  // The settings file "Wrenfield.ini" in the folder named by KESTREL_CONFIG_DIR
  // when that is set and not empty, otherwise in the program's folder (in the
  // current folder when the program's own path cannot be read).
  CConfig();
  // The settings file at filePath.
  explicit CConfig(std::string filePath);
  virtual ~CConfig();

  const std::string& Path() const { return path; }

  // The number stored under key in section; defaultValue when the file, section
  // or key is missing or the value is empty. See ProfileTextToInt for parsing.
  std::int32_t GetInt(std::string_view section, std::string_view key,
                      std::int32_t defaultValue) const;
  // The text stored under key in section; defaultText when the file, section or
  // key is missing.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultText) const;

  // Store value ("%d") or text under key in section, keeping the rest of the
  // file. Return false when the file was not changed (cannot be read or
  // written, or the names or text cannot be stored); the old file is then intact.
  bool WriteInt(std::string_view section, std::string_view key, std::int32_t value);
  bool WriteString(std::string_view section, std::string_view key, std::string_view text);

  // The file as a document: empty when there is no file; empty optional when
  // the file exists but cannot be read or is too large (see IniFile::Load),
  // with the reason in problem when that is given.
  std::optional<IniFile> Load(std::string* problem = nullptr) const;
  // Replaces the file with document atomically. False when that failed; the old
  // file is then intact.
  bool Store(const IniFile& document) const;

 private:
  std::string path;
};

// What decides where Kestrel keeps its files.
struct SettingsPlace {
  const char* configDir = nullptr;      // KESTREL_CONFIG_DIR, when set
  const char* program = nullptr;        // the program's folder; nullptr when unknown
  bool programWritable = true;          // whether Kestrel may write there
  const char* xdgConfigHome = nullptr;  // XDG_CONFIG_HOME, when set
  const char* home = nullptr;           // HOME, when set
};

// The folder (ending in '/') for the settings file and Kestrel's other files:
// KESTREL_CONFIG_DIR when set and not empty; else the program's folder, as
// long as Kestrel may write there; else, for an installed program,
// $XDG_CONFIG_HOME/kestrel/ (by default ~/.config/kestrel/). The current
// folder ("") when none of these is known.
std::string SettingsFolderFor(const SettingsPlace& place);

// The folder for this process, from its environment; the XDG folder is made
// when it is chosen and missing.
std::string SettingsFolder();

// Where the default-constructed CConfig keeps its file.
std::string DefaultSettingsPath();

}  // namespace kestrel
