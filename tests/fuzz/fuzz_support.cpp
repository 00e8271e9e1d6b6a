/*
 * Gives fuzz targets files to work on in one folder, made on the first call and shared by later
 * ones in the process. A folder that cannot be made or a file that cannot be opened goes through
 * Require, which aborts instead of returning an error.
 */
#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrel::fuzz {
namespace {

std::string MakeScratchFolder() {
  std::string base = "/tmp";
  if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') base = tmp;
  struct stat shm {};
  // Wins over TMPDIR when it is a writable folder.
  if (::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && ::access("/dev/shm", W_OK) == 0) {
    base = "/dev/shm";
  }
  std::string pattern = base + "/kestrel-fuzz-XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern becomes the folder's real path.
  Require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
  return pattern;
}

}  // namespace

const std::string& ScratchFolder() {
  static const std::string folder = MakeScratchFolder();
  static const bool cleanup = [] {
    // Registered after folder is built, so it runs before folder is destroyed and can still read
    // the path.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)cleanup;
  return folder;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "a scratch file can be written");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Require(static_cast<bool>(in), "a scratch file can be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kestrel::fuzz
