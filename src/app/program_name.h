#pragma once

namespace kestrel {

inline constexpr const char* kProgramName = "Plumkin Slots Kestrel";
// The name with its version, as the main window's title and the About box show it.
inline constexpr const char* kProgramTitle = "Plumkin Slots Kestrel 1.1 - Vantor version";

}  // namespace kestrel
