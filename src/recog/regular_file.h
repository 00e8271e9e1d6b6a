#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {

// Reads the whole of the regular file at path into bytes. Returns "" on
// success, else why it could not: the file is missing or unreadable, is not a
// regular file ("is a directory", "is a FIFO (named pipe), not a file", ...),
// or holds more than maxBytes. A FIFO or device is refused before it is opened
// and, should one be swapped in afterwards, the non-blocking open keeps it
// from hanging us.
std::string ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                            std::vector<std::uint8_t>& bytes);

}  // namespace kestrel
