#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace kestrel {

enum class BoundedRead { Done, TooLarge, Failed };

// Reads fd to its end, appending to bytes (a std::string or a vector of
// bytes), and stops with TooLarge as soon as bytes would pass maxBytes: a file
// that grows while we read is held to the same bound as its size said. Failed
// (errno set) when a read fails; a read interrupted by a signal is retried.
template <typename Bytes>
BoundedRead ReadToEnd(int fd, std::size_t maxBytes, Bytes& bytes) {
  // Read through a chunk of our own, so bytes grows only by what arrives and
  // a caller's reserve for the file's size holds.
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const ssize_t count = read(fd, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return BoundedRead::Failed;
    if (count == 0) return BoundedRead::Done;
    if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) return BoundedRead::TooLarge;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
  }
}

}  // namespace kestrel
