#pragma once

namespace kestrel {

// The bug report window's title and window class. While a window of this
// class and title is open, the play controller leaves the game alone.
inline constexpr const char* kBugReportWindowTitle = "Send Bug Report";
inline constexpr const char* kBugReportWindowClass = "libBRDlg";

}  // namespace kestrel
