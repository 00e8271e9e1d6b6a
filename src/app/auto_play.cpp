// The playing half of the play controller: AutoPlay and Play Hint, the
// auto-play tick with its stop rules, the search result poll, the
// foreground watchdog and the play-time limit.
#include "app/play_controller.h"
#include "app/play_time.h"
#include "app/timer_ids.h"

namespace kestrel {

void PlayController::ToggleAutoPlay() {
  Toggle(StopReason::kButton);
}

void PlayController::PlayHint() {
  if (displayLost_ || !screen_.IsReady() || state_.autoPlay || !stepReady_) return;
  playHintTick_ = clock_.TickCount();
  state_.playHint = true;
  Toggle(StopReason::kButton);
}

void PlayController::Stop(StopReason reason) {
  // A stop rule only ever switches off: auto-play may already have been
  // switched off by a handler that ran while this one waited.
  if (state_.autoPlay) Toggle(reason);
}

void PlayController::Toggle(StopReason reason) {
  if (!state_.autoPlay && (displayLost_ || !screen_.LocateGameArea())) {
    // Auto-play stays off, and so does a Play Hint that asked for it: left
    // set, it would make the next AutoPlay stop after one move.
    state_.playHint = false;
    DisplayLost();
    return;
  }
  const bool on = !state_.autoPlay;
  state_.autoPlay = on;
  if (on && !state_.playHint) {
    // Off the AutoPlay button, so the player's next click does not stop it.
    if (const std::optional<Point> cursor = desktop_.CursorPosition()) {
      desktop_.MoveCursor({cursor->x, cursor->y - kAutoPlayCursorLiftPx});
    }
  }
  if (!on) state_.playHint = false;

  if (on) {
    timers_.Set(kAutoPlayTimer, kFirstAutoPlayTickMs);
    StartPlayTimeLimit();
    autoPlayStart_ = clock_.CalendarSeconds();
    timers_.Set(kClockTimer, kClockTickMs);
  } else {
    timers_.Kill(kAutoPlayTimer);
    timers_.Kill(kPlayTimeTimer);
    timers_.Kill(kClockTimer);
  }
  timeLimitReached_ = false;
  // The time limit switches "always play again" off only until auto-play
  // is next switched on or off.
  if (settings_.playTime < kNoPlayTimeLimit && !settings_.alwaysPlayAgain) {
    settings_.alwaysPlayAgain = true;
    PushOptions();
  }
  if (on) {
    if (!screen_.IsGameForeground()) screen_.BringGameToFront();
    timers_.Set(kForegroundTimer, kForegroundCheckMs);
  } else {
    timers_.Kill(kForegroundTimer);
  }
  view_.SetAutoPlayLook(on);
  if (on) {
    log_.AutoPlayOn();
  } else {
    log_.AutoPlayOff(reason);
  }
}

void PlayController::StartPlayTimeLimit() {
  const PlayTimeLimit limit = PlayTimeLimitOf(settings_.playTime);
  switch (limit.action) {
    case PlayTimeLimit::Action::kSet:
      timers_.Set(kPlayTimeTimer, limit.ms);
      break;
    case PlayTimeLimit::Action::kKill:
      timers_.Kill(kPlayTimeTimer);
      break;
    case PlayTimeLimit::Action::kLeave:
      break;
  }
}

std::uint32_t PlayController::AutoPlayPeriodMs() const {
  return static_cast<std::uint32_t>(settings_.playSpeed) * kPlaySpeedStepMs;
}

void PlayController::AutoPlayTick() {
  timers_.Kill(kAutoPlayTimer);
  // A button the user holds is theirs: a click now would release it under
  // their finger (and hide the hold from the rule below), so the step waits.
  const bool heldBefore = screen_.IsPrimaryButtonDown();
  if (stepReady_ && !heldBefore) AutoPlayStep();
  // A lost display takes the game window with it; it is the reason to give.
  if (DisplayLost()) return;
  if (!screen_.HasGameWindow()) Stop(StopReason::kWindowGone);

  const bool held = screen_.IsPrimaryButtonDown();
  const std::optional<Point> cursor =
      held && state_.autoPlay ? desktop_.CursorPosition() : std::nullopt;
  if (MouseHeldStill(mouseHold_, held, state_.autoPlay, cursor, clock_.TickCount())) {
    const std::optional<Point> now = desktop_.CursorPosition();
    if (!now || !view_.IsOverAutoPlayButton(*now)) Stop(StopReason::kMouseHeld);
  }
  if (state_.autoPlay) timers_.Set(kAutoPlayTimer, AutoPlayPeriodMs());
}

void PlayController::AutoPlayStep() {
  const StateString state = Read();
  counters_.Update(state);
  view_.ShowState(state);
  if (!settings_.alwaysPlayAgain &&
      (Offers(state, ButtonSlot::kPlayAgain) || Offers(state, ButtonSlot::kSpin))) {
    Stop(timeLimitReached_ ? StopReason::kTimeLimit : StopReason::kPlayAgainOff);
    return;
  }
  stepReady_ = false;
  const MoveList moves = engine_.FindMove(state);
  if (state_.thinking.load(std::memory_order_acquire)) {
    timers_.Set(kPlayPollTimer, kEnginePollMs);
    return;
  }
  stepReady_ = screen_.PlayMoves(moves);
  if (!state_.playHint) return;
  if (!moves.empty()) {
    Stop(StopReason::kPlayHintDone);
  } else if (clock_.TickCount() - playHintTick_ >= kPlayHintPatienceMs) {
    Stop(StopReason::kPlayHintTimeout);
  }
}

void PlayController::PlayPoll() {
  if (state_.thinking.load(std::memory_order_acquire)) return;
  timers_.Kill(kPlayPollTimer);
  const MoveList moves{kActOnHintPoints};
  Read();
  if (FirstHintValid()) {
    if (state_.autoPlay) screen_.PlayMoves(moves);
    if (state_.playHint) Stop(StopReason::kPlayHintDone);
  }
  stepReady_ = true;
  if (state_.autoPlay) timers_.Set(kAutoPlayTimer, AutoPlayPeriodMs());
}

void PlayController::ForegroundWatchdog() {
  timers_.Kill(kForegroundTimer);
  if (screen_.IsGameForeground() || screen_.IsPrimaryButtonDown()) {
    timers_.Set(kForegroundTimer, kForegroundCheckMs);
  } else if (!foregroundGrace_) {
    foregroundGrace_ = true;
    timers_.Set(kForegroundTimer, kForegroundGraceMs);
  } else {
    screen_.BringGameToFront();
    foregroundGrace_ = false;
    timers_.Set(kForegroundTimer, kForegroundCheckMs);
  }
}

void PlayController::PlayTimeOver() {
  timers_.Kill(kPlayTimeTimer);
  settings_.alwaysPlayAgain = false;
  timeLimitReached_ = true;
  PushOptions();
}

}  // namespace kestrel
