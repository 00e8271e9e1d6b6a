#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// The learning mode's log, "DebugLog.txt". The first write of a run deletes
// the old file; every write appends one line and closes the file again. A
// file that cannot be opened drops the line.
class DebugLog {
 public:
  explicit DebugLog(std::string path) : path_(std::move(path)) {}

  // Appends `message` and a line feed. Messages longer than 65535 bytes are
  // cut there. False when the line was dropped.
  bool Write(std::string_view message);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool written_ = false;
};

}  // namespace kestrel
