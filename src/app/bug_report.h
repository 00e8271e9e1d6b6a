#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/window_id.h"
#include "settings/settings.h"

namespace kestrel {

// Who asked for a bug report: the Help menu.
inline constexpr std::string_view kBugReportFromHelpMenu = "hlpmenu";

// What the program tells about itself in a bug report.
struct BugReportDetails {
  std::string version;                   // the program's name and version
  Settings settings;                     // the settings in force
  std::vector<std::string> statusLines;  // the last status lines, oldest first
};

// The report's facts as the user sees them before sending: version, where
// the report was asked for, the game window, the settings, the status lines.
std::string BugReportFacts(std::string_view source, WindowId gameWindow,
                           const BugReportDetails& details);

// The whole report: what the user wrote, then the facts.
std::string BugReportText(std::string_view whatHappened, std::string_view facts);

}  // namespace kestrel
