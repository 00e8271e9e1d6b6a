#pragma once

#include <string>
#include <string_view>

namespace kestrel::x11 {

// The class part of a WM_CLASS value ("instance\0Class\0"), e.g. "Chromium";
// empty when the value holds no class part.
std::string ClassPart(std::string_view wmClass);
// The instance part: the first string of WM_CLASS; empty when there is none.
std::string InstancePart(std::string_view wmClass);

// ISO 8859-1 text (the STRING type of ICCCM properties) as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace kestrel::x11
