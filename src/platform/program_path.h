#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// The full path of the running executable. Empty optional when it cannot be read.
std::optional<std::string> ExecutablePath();

// The folder of the running executable, without a trailing '/'. Empty when the
// executable's path cannot be read or holds no '/' (and for an executable that
// sits in the root folder).
std::string ProgramDirectory();

// The path of fileName taken relative to directory. In the directory every '\'
// becomes '/', one '/' is appended and doubled separators are merged; the folder
// part of fileName (up to its last '/' or '\') gets '/' separators too. A file
// name starting with '/' is absolute and comes back unchanged; nothing else is
// (a Windows drive name such as "C:\x.wav" resolves below the directory).
// Never fails: ("/opt//kestrel", "Wrenfield.wav") -> "/opt/kestrel/Wrenfield.wav".
std::string ResolveProgramPath(std::string_view directory, std::string_view fileName);

}  // namespace kestrel
