/*
 * Judges from a window's reported properties whether it may hold the game, and recognises browsers
 * by title or class. JudgeCandidate puts a window through a chain of tests and returns the first
 * reason against it, which VerdictText turns into words. FindTitle and IsBrowserClass stand apart
 * from that chain and share only the text helpers with it. Nothing here keeps state or asks the
 * desktop for anything, so the results depend on the arguments and the constant tables alone.
 */
#include "screen/window_discovery.h"

#include <algorithm>
#include <cctype>

namespace kestrel {
namespace {

// Matched as case-sensitive substrings of the class name: "SysHeader" also covers "SysHeader32",
// and "Button" rules out a class that merely contains that word. Keep new entries long enough not
// to hit a browser's class; an empty entry would exclude every window.
constexpr std::string_view kExcludedClasses[] = {
    "ThumbnailClass",
    "Button",
    "Shell_TrayWnd",
    "Progman",
    "SysListView32",
    "SHELLDLL_DefView",
    "SysHeader",
    "CabinetWClass",
    "Desktop User Picture",
    "DV2ControlHost",
    "SideBar",
    "tooltips_class",
    "WorkerW",
    "Internet Explorer_Hidden",
    "ComboLBox",
    "ThumbnailStackClass",
    "#32770",
    "libBRDlg",
    "TCallMonitorForm",
    "HwndWrapper",
    "WindowsForms",
    "ACMON",
    "YahooBuddyMain",
    "ROCKETDOCK",
    "wndclass NumLock OSD",
    "BasicWindow",
    "TStarForm",
    "RfFloatingBar",
    "TForm1",
    "Afx:0000000000400000:0",
    "CompatWindowDesktop",
    "StartMenuSearchPane",
    "MagnifierWindow",
    "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass",
    "OSKMainClass",
    "CisMainWizard",
    "OtakuSoftware",
    "Qt5QWindow",
};

// Browsers by window class: the Windows classes first, then the class part of
// WM_CLASS as X11 browsers set it.
constexpr std::string_view kBrowserClasses[] = {
    "IEFrame", "Chrome_WidgetWin_1", "MozillaWindowClass", "Chromium", "Google-chrome", "firefox",
    "Firefox", "Brave-browser",      "Microsoft-edge",     "Opera",    "Vivaldi",
};
// Kept out of kBrowserClasses because this class alone proves nothing: IsBrowserClass also wants
// the matching child window.
constexpr std::string_view kEdgeFrameClass = "ApplicationFrameWindow";

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// An empty part is found in any text but an empty one, where search returns end(). FindTitle skips
// empty titles, so it never meets that case.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  const auto lower = [](char c) {
    // tolower is undefined for negative values, which bytes of UTF-8 text can be where char is
    // signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// kDialog is left to the default branch because JudgeCandidate gives dialogs a verdict of their
// own.
bool IsExcludedType(WindowType type) {
  switch (type) {
    case WindowType::kDock:
    case WindowType::kDesktop:
    case WindowType::kToolbar:
    case WindowType::kMenu:
    case WindowType::kSplash:
    case WindowType::kNotification:
    case WindowType::kTooltip:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::span<const std::string_view> ExcludedWindowClasses() {
  return kExcludedClasses;
}

std::string_view VerdictText(CandidateVerdict verdict) {
  switch (verdict) {
    case CandidateVerdict::kCandidate:
      return "candidate";
    case CandidateVerdict::kHidden:
      return "hidden";
    case CandidateVerdict::kMinimised:
      return "minimised";
    case CandidateVerdict::kUntitled:
      return "no title";
    case CandidateVerdict::kExcludedClass:
      return "shell or tool window class";
    case CandidateVerdict::kExcludedTitle:
      return "excluded title";
    case CandidateVerdict::kExcludedType:
      return "dock, desktop, menu, tooltip or similar";
    case CandidateVerdict::kDialog:
      return "dialog box";
    case CandidateVerdict::kTooSmall:
      // The numbers are written out, so this text must change together with the kMinCandidate
      // constants.
      return "not larger than 450 x 400";
  }
  return "?";
}

// The order of the tests decides which reason is reported: a window both hidden and untitled gives
// kHidden.
CandidateVerdict JudgeCandidate(const WindowInfo& window) {
  if (!window.visible) return CandidateVerdict::kHidden;
  if (window.minimised) return CandidateVerdict::kMinimised;
  if (window.title.empty()) return CandidateVerdict::kUntitled;
  for (std::string_view excluded : kExcludedClasses) {
    if (Contains(window.className, excluded)) return CandidateVerdict::kExcludedClass;
  }
  if (Contains(window.title, kExcludedTitleText)) return CandidateVerdict::kExcludedTitle;
  if (IsExcludedType(window.type)) return CandidateVerdict::kExcludedType;
  // What the class "#32770" says of a dialog box elsewhere, the window type
  // and WM_TRANSIENT_FOR say under X11: a file chooser or a confirmation in
  // front of the browser is never the game.
  if (window.type == WindowType::kDialog || window.transientFor != kNoWindow) {
    return CandidateVerdict::kDialog;
  }
  // Both limits are exclusive: 451 x 401 passes, while 450 x 900 fails on its width.
  if (window.outer.Width() <= kMinCandidateWidthExclusive ||
      window.outer.Height() <= kMinCandidateHeightExclusive) {
    return CandidateVerdict::kTooSmall;
  }
  return CandidateVerdict::kCandidate;
}

int FindTitle(const std::vector<std::string>& titles, std::span<const std::string_view> include,
              std::span<const std::string_view> exclude, bool matchCase) {
  const auto occurs = [matchCase](std::string_view title, std::string_view text) {
    return matchCase ? Contains(title, text) : ContainsIgnoringCase(title, text);
  };
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const std::string& title = titles[i];
    if (title.empty()) continue;
    // An empty include list accepts every title and an empty exclude list rejects none, so with
    // both empty the first non-empty title wins.
    const bool all = std::all_of(include.begin(), include.end(),
                                 [&](std::string_view t) { return occurs(title, t); });
    const bool none = std::none_of(exclude.begin(), exclude.end(),
                                   [&](std::string_view t) { return occurs(title, t); });
    // Skipped titles still count in the index: for {"", "Game"} a match on the second returns 1.
    if (all && none) return static_cast<int>(i);
  }
  return -1;
}

bool IsBrowserClass(std::string_view className, bool hasEdgeChild) {
  for (std::string_view browser : kBrowserClasses) {
    if (Contains(className, browser)) return true;
  }
  return Contains(className, kEdgeFrameClass) && hasEdgeChild;
}

}  // namespace kestrel
