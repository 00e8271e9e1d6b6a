// GameScreen's life cycle and the small queries about the game window.
#include "screen/game_screen.h"

#include <cstdio>
#include <system_error>

#include "recog/bmp_reader.h"
#include "recog/cx_image.h"
#include "screen/reading_rules.h"

namespace kestrel {
namespace {

void ReportToStandardError(std::string_view message, std::string_view caption) {
  std::fprintf(stderr, "kestrel: %.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace

GameScreen::GameScreen(Desktop& desktop, Clock& clock, PlayState& state,
                       ReferenceImages& references, std::filesystem::path rankFile)
    : desktop_(desktop),
      clock_(clock),
      state_(state),
      pixels_(desktop, references),
      rankFile_(std::move(rankFile)),
      reportError_(&ReportToStandardError),
      recogniser_(pixels_),
      // The refill screen counts as read one bucket interval before the
      // start, so the first play screen always looks for the bucket.
      lastRefillRead_(clock.TickCount() - kBucketIntervalMs) {
  // A missing or unreadable rank.bmp leaves the rank image empty.
  if (!rankFile_.empty()) {
    BmpResult rank = ReadBmpFile(rankFile_);
    if (rank.Ok()) state_.rankImage = std::move(rank.bitmap);
  }
}

GameScreen::~GameScreen() {
  if (rankFile_.empty() || state_.rankImage.Empty()) return;
  // Written beside the old file and renamed over it, so a failed write never
  // leaves half a picture behind.
  std::filesystem::path temporary = rankFile_;
  temporary += ".new";
  std::error_code error;
  if (SaveBitmapFile(state_.rankImage, temporary)) {
    std::filesystem::rename(temporary, rankFile_, error);
  }
  if (error || std::filesystem::exists(temporary, error)) std::filesystem::remove(temporary, error);
}

bool GameScreen::IsGameForeground() {
  return IsReady() && desktop_.Foreground() == gameWindow_;
}

bool GameScreen::BringGameToFront() {
  return desktop_.BringToFront(gameWindow_);
}

bool GameScreen::IsPrimaryButtonDown(bool secondary) {
  // The swap is the user's: with swapped buttons the physical right button
  // is the primary one.
  const bool swapped = desktop_.ButtonsSwapped();
  return desktop_.IsButtonHeld(swapped != secondary ? MouseButton::kRight : MouseButton::kLeft);
}

}  // namespace kestrel
