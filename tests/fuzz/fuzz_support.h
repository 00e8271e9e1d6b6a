#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestrel::fuzz {

// Stops the run when a property of the code under test does not hold:
// libFuzzer then reports the input as a crash and keeps it.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: property violated: %s\n", property);
  std::abort();
}

// A folder of this process's own for the files a target writes, removed when
// the process ends. In memory (/dev/shm) where there is one, since the
// settings store flushes every save to disk. Aborts when none can be made.
const std::string& ScratchFolder();

// Replaces the file at path with bytes; aborts when it cannot.
void WriteFile(const std::string& path, std::string_view bytes);

// The whole file at path; aborts when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace kestrel::fuzz
