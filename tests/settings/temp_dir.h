/*
 * Gives a test its own files and environment variables and cleans up after it. TempDir and
 * ScopedEnv act in their constructors and undo it in their destructors, so scope decides how long
 * a folder or variable lasts, while WriteText and ReadText move raw bytes to and from paths such
 * as those File returns.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrel-settings-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern holds the finished path on
    // success. On failure path stays empty, which tells the destructor there is nothing to remove.
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed for " << pattern;
    } else {
      path = pattern;
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }

  const std::string& Path() const { return path; }
  std::string File(std::string_view name) const { return path + "/" + std::string(name); }

  // Names of the entries of the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path;
};

inline void WriteText(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed ASSERT returns from this helper only; the calling test runs on.
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// The file's bytes; empty optional when it cannot be opened.
inline std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets (or, given no value, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* variableName, const char* value) : name(variableName) {
    if (const char* old = getenv(name)) saved = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object.
  const char* name;
  std::optional<std::string> saved;
};

}  // namespace kestrel::test
