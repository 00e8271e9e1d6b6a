#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// What reading a whole file found.
struct FileText {
  bool found = false;     // false when there is no such file (nor its folder)
  bool tooLarge = false;  // the file holds more than the bytes asked for; none were read
  std::string bytes;
};

// The contents of the file at path. found is false when the file or one of its
// folders does not exist. Empty optional when the file exists but cannot be
// read (no permission, a folder, an I/O error). A file beyond maxBytes is not
// read at all: found and tooLarge are then both true.
std::optional<FileText> ReadFileText(const std::string& path,
                                     std::size_t maxBytes = static_cast<std::size_t>(-1));

// Replaces the contents of the file at path with bytes so that the file holds
// either the old or the new contents at every moment, even after a crash: the
// bytes go to a new temporary file in the same folder, which is flushed to disk
// and then renamed over the file. The file keeps its permission bits (and, where
// allowed, its owner); a new file gets 0666 less the umask. A symbolic link at
// path is followed and the file it points to is replaced; the link stays.
// Returns false on any failure; the old file is then left as it was and no
// temporary file is left behind. Temporaries that an earlier, killed save left
// beside the file (regular files named exactly like ours) are removed first.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kestrel
