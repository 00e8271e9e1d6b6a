#pragma once

#include <optional>
#include <string>

namespace kestrel {

// The target of the symbolic link at path, as stored in the link (whatever its
// length). Empty optional when path is not a link or cannot be read.
std::optional<std::string> ReadLink(const std::string& path);

}  // namespace kestrel
