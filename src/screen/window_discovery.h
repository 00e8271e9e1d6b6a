#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace kestrel {

// Window classes that are never the game: shell, tool and utility windows.
std::span<const std::string_view> ExcludedWindowClasses();
// A window whose title holds this is never the game.
inline constexpr std::string_view kExcludedTitleText = "Microsoft Store";
// A candidate must be wider than this and higher than that.
inline constexpr std::int32_t kMinCandidateWidthExclusive = 450;
inline constexpr std::int32_t kMinCandidateHeightExclusive = 400;

// Why a window is no candidate for the game window; kCandidate when it is one.
enum class CandidateVerdict {
  kCandidate,
  kHidden,
  kMinimised,
  kUntitled,
  kExcludedClass,
  kExcludedTitle,
  kExcludedType,
  kDialog,
  kTooSmall,
};
std::string_view VerdictText(CandidateVerdict verdict);

// Whether a top-level window may hold the game: visible, not minimised,
// titled, not a shell, tool or utility window (by class, title or window
// type), no dialog box (of type dialog, or transient for another window),
// and larger than 450 x 400.
CandidateVerdict JudgeCandidate(const WindowInfo& window);

// The first of `titles` that holds every text of `include` and none of
// `exclude`; empty titles never match. Case-insensitive (ASCII) unless
// `matchCase`. Returns its index, or -1.
int FindTitle(const std::vector<std::string>& titles, std::span<const std::string_view> include,
              std::span<const std::string_view> exclude, bool matchCase);

// Whether the window class belongs to a web browser (Internet Explorer,
// Chrome, Firefox, Edge, Chromium, Brave, Opera, ...). `hasEdgeChild` tells
// whether a window of class "ApplicationFrameWindow" has a child titled with
// "Microsoft Edge".
bool IsBrowserClass(std::string_view className, bool hasEdgeChild);

}  // namespace kestrel
