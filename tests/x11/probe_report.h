#pragma once

#include <map>
#include <sstream>
#include <string>

#include "platform/geometry.h"

namespace kestrel::xtest {

// kestrel-probe's report as "key" -> "value" (one "key: value" per line).
inline std::map<std::string, std::string> ParseReport(const std::string& text) {
  std::map<std::string, std::string> report;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    report[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return report;
}

// The report with every window-relative position moved by `shift`: the
// origin, the pick markers and the choices.
inline std::map<std::string, std::string> Shifted(std::map<std::string, std::string> report,
                                                  Point shift) {
  const auto move = [&](const std::string& points) {
    std::istringstream in(points);
    std::string moved;
    for (std::string p; in >> p;) {
      const std::size_t comma = p.find(',');
      if (comma == std::string::npos) return points;
      if (!moved.empty()) moved += ' ';
      moved += std::to_string(std::stoi(p.substr(0, comma)) + shift.x) + ',' +
               std::to_string(std::stoi(p.substr(comma + 1)) + shift.y);
    }
    return moved;
  };
  for (const char* key : {"origin", "picks", "choices"}) {
    if (report.contains(key)) report[key] = move(report[key]);
  }
  return report;
}

}  // namespace kestrel::xtest
