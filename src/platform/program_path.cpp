/*
 * Finds where the running program lies and builds paths to files near it. ExecutablePath follows
 * the kernel's link to the executable, ProgramDirectory cuts that path at its last slash, and
 * ResolveProgramPath joins such a folder with a file name by string work alone, without looking at
 * the disk.
 */
#include "platform/program_path.h"

#include <algorithm>
#include <cstddef>

#include "platform/read_link.h"

namespace kestrel {
namespace {

constexpr const char* kOwnExecutableLink = "/proc/self/exe";

std::string WithSlashes(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

// Merges every run of '/' into one.
std::string MergeSeparators(std::string path) {
  const auto end =
      std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; });
  path.erase(end, path.end());
  return path;
}

}  // namespace

std::optional<std::string> ExecutablePath() {
  return ReadLink(kOwnExecutableLink);
}

std::string ProgramDirectory() {
  const std::optional<std::string> executable = ExecutablePath();
  if (!executable) return {};
  const std::size_t slash = executable->rfind('/');
  return slash == std::string::npos ? std::string() : executable->substr(0, slash);
}

std::string ResolveProgramPath(std::string_view directory, std::string_view fileName) {
  if (!fileName.empty() && fileName.front() == '/') return std::string(fileName);

  // The slash is added before merging, so "/opt/" and "/opt" both give "/opt/". An empty directory
  // gives "/", the root folder.
  const std::string folder = MergeSeparators(WithSlashes(directory) + "/");
  // The name's folder part, then its base name and extension as they are.
  const std::size_t lastSeparator = fileName.find_last_of("/\\");
  // With no separator the leaf starts at 0 and the folder part is empty.
  const std::size_t leafStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  return folder + WithSlashes(fileName.substr(0, leafStart)) +
         std::string(fileName.substr(leafStart));
}

}  // namespace kestrel
