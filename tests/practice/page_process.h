#pragma once

// Programs the practice page's tests run to their end: headless Chromium,
// ImageMagick's convert.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::practice::pagetest {

// Runs a program to its end, killed after `bound`; its exit status (-1 when
// it died of a signal or did not end in time), its standard output and error
// together in `logFile`.
int RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& logFile,
             std::chrono::milliseconds bound);

// The file's text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

}  // namespace kestrel::practice::pagetest
