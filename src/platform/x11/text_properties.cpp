/*
 * Splits a WM_CLASS value, two strings each ended by a zero byte, into its parts, and re-encodes
 * Latin-1 text as UTF-8.
 */
#include "platform/x11/text_properties.h"

namespace kestrel::x11 {

std::string InstancePart(std::string_view wmClass) {
  // Without a zero byte, find returns npos and the whole value is taken.
  return std::string(wmClass.substr(0, wmClass.find('\0')));
}

std::string ClassPart(std::string_view wmClass) {
  const std::size_t end = wmClass.find('\0');
  if (end == std::string_view::npos) return {};
  const std::string_view rest = wmClass.substr(end + 1);
  return std::string(rest.substr(0, rest.find('\0')));
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      utf8 += c;
    } else {
      // Two bytes suffice up to 0xFF: 0xE9 becomes 0xC3 0xA9.
      utf8 += static_cast<char>(0xC0 | (u >> 6));
      utf8 += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return utf8;
}

}  // namespace kestrel::x11
