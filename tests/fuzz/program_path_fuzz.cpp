// The program's folder and a file name from the settings: the result keeps
// the name's own part, normalises the folder once and for all, and an
// absolute name stands for itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/program_path.h"
#include "tests/fuzz/fuzz_support.h"

// Splits the fuzz bytes into a folder and a name, joins them through ResolveProgramPath, and
// checks the result by rules it must obey instead of against an expected string. A name that
// starts with '/' is settled first and ends the run. For other names, resolving the empty name
// gives the folder alone, the prefix by which the later checks measure the joined path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrel::ResolveProgramPath;
  using kestrel::fuzz::Require;
  FuzzedDataProvider input(data, size);
  const std::string directory = input.ConsumeRandomLengthString();
  const std::string name = input.ConsumeRemainingBytesAsString();
  const std::string resolved = ResolveProgramPath(directory, name);

  if (!name.empty() && name.front() == '/') {
    Require(resolved == name, "an absolute name stands for itself");
    return 0;
  }
  const std::string folder = ResolveProgramPath(directory, "");
  Require(!folder.empty() && folder.back() == '/', "the folder ends in one '/'");
  Require(folder.find('\\') == std::string::npos, "the folder has '/' separators only");
  Require(folder.find("//") == std::string::npos, "the folder's separators are merged");
  Require(ResolveProgramPath(folder, "") == folder, "a resolved folder stays as it is");
  Require(ResolveProgramPath(folder, name) == resolved, "resolving is the same from its folder");
  Require(resolved.starts_with(folder), "the name lies below the folder");

  const std::size_t separator = name.find_last_of("/\\");
  const std::string_view leaf = separator == std::string::npos
                                    ? std::string_view(name)
                                    : std::string_view(name).substr(separator + 1);
  Require(resolved.ends_with(leaf), "the name's own part is kept as it is");
  // The name's separators are exchanged one for one, not merged like the folder's: folder "/x/"
  // and name "a\b.txt" must give 3 + 7 = 10 characters.
  Require(resolved.size() == folder.size() + name.size(),
          "the name's folder part keeps its length");
  // Relies on the length check above to keep the subtraction from wrapping; in that example 10 - 3
  // - 5 leaves the two characters "a/".
  const std::string_view between = std::string_view(resolved).substr(
      folder.size(), resolved.size() - folder.size() - leaf.size());
  Require(between.find('\\') == std::string_view::npos, "the name's folder part gets '/'");
  return 0;
}
