#pragma once

#include <cctype>
#include <string_view>

namespace kestrel::testing {

// Whether `event` (a line of Kestrel's event log without its time) has one
// of the log's formats. Patterns are written with placeholders: N a signed
// whole number, P a point "N,N", H a window id "0x" and hex digits, Q a text
// in double quotes with backslash escapes, S a state string of 22 '.' or
// 'X', W a word of lower-case letters and '-'.
inline bool MatchesLogPattern(std::string_view text, std::string_view pattern) {
  std::size_t t = 0;
  const auto number = [&] {
    if (t < text.size() && text[t] == '-') ++t;
    const std::size_t start = t;
    while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t]))) ++t;
    return t > start;
  };
  for (const char p : pattern) {
    switch (p) {
      case 'N':
        if (!number()) return false;
        break;
      case 'P':
        if (!number() || t >= text.size() || text[t++] != ',' || !number()) return false;
        break;
      case 'H': {
        if (text.substr(t, 2) != "0x") return false;
        t += 2;
        const std::size_t start = t;
        while (t < text.size() && std::isxdigit(static_cast<unsigned char>(text[t])) &&
               !std::isupper(static_cast<unsigned char>(text[t]))) {
          ++t;
        }
        if (t == start) return false;
        break;
      }
      case 'Q':
        if (t >= text.size() || text[t++] != '"') return false;
        while (t < text.size() && text[t] != '"') {
          if (text[t] == '\\') ++t;
          if (t < text.size() && static_cast<unsigned char>(text[t]) < 0x20) return false;
          ++t;
        }
        if (t >= text.size()) return false;
        ++t;
        break;
      case 'S':
        for (int i = 0; i < 22; ++i, ++t) {
          if (t >= text.size() || (text[t] != '.' && text[t] != 'X')) return false;
        }
        break;
      case 'W': {
        const std::size_t start = t;
        while (t < text.size() &&
               (std::islower(static_cast<unsigned char>(text[t])) || text[t] == '-')) {
          ++t;
        }
        if (t == start) return false;
        break;
      }
      default:
        if (t >= text.size() || text[t++] != p) return false;
    }
  }
  return t == text.size();
}

inline bool IsEventLine(std::string_view event) {
  constexpr std::string_view kPatterns[] = {
      "status Q",
      "window H Q",
      "window none",
      "located mode=N origin=P",
      "state S bet=N coins=N",
      "hint N P",
      "click P",
      "click-skipped P covered-by=H",
      "counters spins=N coins=N",
      "autoplay on",
      "autoplay off reason=W",
      "zoom-reset H",
      "ticker error Q",
      "display lost",
      "settings unusable Q",
  };
  for (const std::string_view pattern : kPatterns) {
    if (MatchesLogPattern(event, pattern)) return true;
  }
  return false;
}

}  // namespace kestrel::testing
