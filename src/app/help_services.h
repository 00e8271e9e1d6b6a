#pragma once

#include <QUrl>
#include <string_view>

#include "app/bug_report.h"
#include "platform/window_id.h"

class QWidget;

namespace kestrel {

class CBugReportDlg;

// Every page of the maker's that Kestrel opens lies on this one site, over https.
inline constexpr std::string_view kMakerDomain = "www.plumkinslots.example";
inline constexpr std::string_view kMakerHomePath = "/";
inline constexpr std::string_view kForumPath = "/forum/";
inline constexpr std::string_view kInstructionsPath = "/kestrel/instructions/";
inline constexpr std::string_view kFeatureRequestPath = "/kestrel/request-a-feature/";
inline constexpr std::string_view kSupportPath = "/support/";
inline constexpr std::string_view kSupportEmail = "support@plumkinslots.example";
// The game's own page on the Vantor portal (Rooms, Vantor).
inline constexpr std::string_view kVantorGamePage = "https://vantor.example/games/plumkin-slots";

// https://<kMakerDomain><path>, for one of the paths above.
QUrl MakerPage(std::string_view path);
QUrl SupportPage();

// The menu entries' pages, each opened in the default browser. False when no
// browser (or other handler) took the page; nothing else is reported.
bool HelpFile();          // Help, Instructions
bool Forum();             // Help, Website
bool RequestAFeature();   // Options, Request a feature
bool OpenVantorRoom();    // Rooms, Vantor
bool OpenMakerWebsite();  // the About box's web-site link
bool OpenSupportPage();   // the About box's contact link, the bug report's support button

// Help, Submit a bug report: opens the "Send Bug Report" window, filled in
// with `details`, the game window (kNoWindow when none is known) and who
// asked (kBugReportFromHelpMenu), and returns it. When one is open already it
// is brought to the front instead. The window deletes itself when closed.
CBugReportDlg* BugReport(std::string_view source, WindowId gameWindow,
                         const BugReportDetails& details, QWidget* parent = nullptr);

}  // namespace kestrel
