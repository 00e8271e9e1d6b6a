#include "platform/read_link.h"

#include <unistd.h>

#include <cstddef>

namespace kestrel {

std::optional<std::string> ReadLink(const std::string& path) {
  // readlink does not say whether it truncated, so grow the buffer until the
  // target leaves room to spare.
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace kestrel
