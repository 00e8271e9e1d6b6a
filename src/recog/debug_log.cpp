/*
 * Opens, appends and closes for each message, so a finished line no longer waits in a stream
 * buffer.
 */
#include "recog/debug_log.h"

#include <cstdio>

namespace kestrel {
namespace {
constexpr std::size_t kMessageBufferBytes = 65536;  // including the terminating NUL
}  // namespace

bool DebugLog::Write(std::string_view message) {
  if (!written_) {
    // Set before the removal, so later messages append even if the old file could not be deleted.
    written_ = true;
    std::remove(path_.c_str());
  }
  std::FILE* file = std::fopen(path_.c_str(), "a");
  if (file == nullptr) return false;
  const std::string_view line = message.substr(0, kMessageBufferBytes - 1);
  const bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
                  std::fputc('\n', file) != EOF;
  // Closing comes first in the condition, so the file is closed even after a failed write.
  return std::fclose(file) == 0 && ok;
}

}  // namespace kestrel
