// The searching and monitoring half of the play controller: the search
// tick, the monitoring step, Show Hint and its poll, the clock, and what the
// game screen reports.
#include "app/play_controller.h"

#include "app/running_time.h"
#include "app/screen_options_of.h"
#include "app/timer_ids.h"

namespace kestrel {

PlayController::PlayController(GameScreen& screen, Engine& engine, PlayState& state,
                               Settings& settings, Timers& timers, Clock& clock, Desktop& desktop,
                               PlayView& view, EventLog& log)
    : screen_(screen),
      engine_(engine),
      state_(state),
      settings_(settings),
      timers_(timers),
      clock_(clock),
      desktop_(desktop),
      view_(view),
      log_(log),
      counters_(screen, view, log) {
  // The handler captures this object's address and the screen is given it too, so the controller
  // must stay where it is until the destructor withdraws both.
  timers_.SetHandler([this](TimerId id) { OnTimer(id); });
  screen_.SetEvents(this);
}

PlayController::~PlayController() {
  // The timers are stopped before the handler is removed, so that no tick is left to call into a
  // controller that is going away.
  for (const TimerId id : {kSearchTimer, kAutoPlayTimer, kPlayTimeTimer, kClockTimer,
                           kClockArmTimer, kForegroundTimer, kHintPollTimer, kPlayPollTimer}) {
    timers_.Kill(id);
  }
  timers_.SetHandler(nullptr);
  screen_.SetEvents(nullptr);
}

void PlayController::Start() {
  clockArmed_ = false;
  stepReady_ = true;
  PushOptions();
  counters_.Write();
  timers_.Set(kSearchTimer, kSearchTickMs);
  timers_.Set(kClockArmTimer, kClockArmDelayMs);
}

void PlayController::OnTimer(TimerId id) {
  // Only the running-time clock needs no desktop.
  if (id != kClockTimer && id != kClockArmTimer && DisplayLost()) return;
  switch (id) {
    case kSearchTimer:
      SearchTick();
      break;
    case kAutoPlayTimer:
      AutoPlayTick();
      break;
    case kPlayTimeTimer:
      PlayTimeOver();
      break;
    case kClockTimer:
      ClockTick();
      break;
    case kClockArmTimer:
      ArmClock();
      break;
    case kForegroundTimer:
      ForegroundWatchdog();
      break;
    case kHintPollTimer:
      HintPoll();
      break;
    case kPlayPollTimer:
      PlayPoll();
      break;
    default:
      break;
  }
}

void PlayController::SettingsChanged() {
  PushOptions();
}

void PlayController::PushOptions() {
  screen_.SetOptions(ScreenOptionsOf(settings_));
}

void PlayController::DisplayShown(bool shown) {
  displayShown_ = shown;
  view_.EnableShowHint(shown && !state_.autoPlay);
}

void PlayController::SearchTick() {
  // The timer is off while the step runs and is set again at the end, so the next search comes a
  // full kSearchTickMs after this one's work is done.
  timers_.Kill(kSearchTimer);
  if (!BugReportWindowOpen()) {
    if (screen_.IsReady() || screen_.LocateGameArea()) {
      MonitorStep();
    } else if (DisplayLost()) {
      // Leaves without setting the timer again; the status already says that the display is lost.
      return;
    } else if (!screen_.HasGameWindow()) {
      SetStatus(kStatusGameNotFound);
    } else if (!screen_.IsReady()) {
      SetStatus(state_.zoomResetPending ? kStatusSearchingZoomPending : kStatusSearching);
    }
  }
  // MonitorStep may have found the display gone. Setting the timer then would revive the search
  // that DisplayLost has just stopped.
  if (DisplayLost()) return;
  timers_.Set(kSearchTimer, kSearchTickMs);
}

bool PlayController::BugReportWindowOpen() {
  for (const WindowInfo& window : desktop_.TopLevelWindows()) {
    if (window.className == kBugReportWindowClass && window.title == kBugReportWindowTitle)
      return true;
  }
  return false;
}

void PlayController::MonitorStep() {
  // During auto-play only the status line is refreshed here; reading, counting and hints are
  // skipped.
  if (!state_.autoPlay) {
    const StateString state = Read();
    // A state read over a lost connection must not reach the counters or the display.
    if (DisplayLost()) return;
    counters_.Update(state);
    view_.ShowState(state);
    if (settings_.alwaysHint) Show(engine_.FindMove(state));
  }
  // Thinking outranks the covered-click notice, which outranks the plain status. The notice lasts
  // kClickCoveredNoticeMs from the tick stored by ClickCovered; its flag is then cleared, so a
  // later wrap of the tick counter cannot bring it back.
  if (state_.thinking.load(std::memory_order_acquire)) {
    SetStatus(kStatusThinking);
  } else if (clickCoveredNotice_ &&
             clock_.TickCount() - clickCoveredTick_ < kClickCoveredNoticeMs) {
    SetStatus(kStatusClickCovered);
  } else {
    clickCoveredNotice_ = false;
    SetStatus(state_.autoPlay ? kStatusPlaying : kStatusMonitoring);
  }
}

void PlayController::ShowHint() {
  if (displayLost_ || !screen_.IsReady() || state_.autoPlay || !stepReady_) return;
  const StateString state = Read();
  view_.ShowState(state);
  counters_.Update(state);
  const MoveList moves = engine_.FindMove(state);
  // The search may still be running when FindMove returns. The moves are then not shown, and
  // HintPoll waits for the answer instead.
  if (state_.thinking.load(std::memory_order_acquire)) {
    timers_.Set(kHintPollTimer, kEnginePollMs);
  } else {
    Show(moves);
  }
}

void PlayController::HintPoll() {
  if (state_.thinking.load(std::memory_order_acquire)) return;
  timers_.Kill(kHintPollTimer);
  // The late answer arrives as hint points in state_, not as a returned list, so the list holds
  // just the marker that makes Show look up firstHint.
  const MoveList moves{kActOnHintPoints};
  const StateString state = Read();
  if (FirstHintValid()) {
    view_.ShowState(state);
    Show(moves);
  }
}

bool PlayController::FirstHintValid() const {
  const Point first = state_.firstHint.load(std::memory_order_acquire);
  // (0, 0) counts as a hint; a negative x or y means there is none.
  return first.x > -1 && first.y > -1;
}

void PlayController::ArmClock() {
  timers_.Kill(kClockArmTimer);
  clockArmed_ = true;
}

void PlayController::ClockTick() {
  // Ticks that come before ArmClock has run leave the clock text alone.
  if (!clockArmed_) return;
  view_.SetText(kClockSlot, FormatRunningTime(clock_.CalendarSeconds() - autoPlayStart_));
}

// More than a query: the first call that finds the connection gone also stops auto-play, kills the
// timers that need the desktop and reports the loss. Later calls just return true, so callers can
// check it after each step that touches the desktop.
bool PlayController::DisplayLost() {
  if (displayLost_) return true;
  if (!desktop_.ConnectionLost()) return false;
  // Set before Stop, so that a check made while stopping returns at once instead of starting this
  // sequence again.
  displayLost_ = true;
  Stop(StopReason::kDisplayLost);
  for (const TimerId id : {kSearchTimer, kAutoPlayTimer, kPlayTimeTimer, kForegroundTimer,
                           kHintPollTimer, kPlayPollTimer}) {
    timers_.Kill(id);
  }
  // No step waits any more: the engine's answer has nowhere to go.
  stepReady_ = true;
  SetStatus(kStatusDisplayLost);
  log_.DisplayLost();
  return true;
}

void PlayController::SetStatus(const std::string& text) {
  // The view gets repeats too, but the log gets changes only, so a long spell of monitoring adds
  // one line and not one per tick.
  view_.SetText(kStatusSlot, text);
  if (text == status_) return;
  status_ = text;
  log_.Status(text);
}

StateString PlayController::Read() {
  StateString state = screen_.ReadState();
  // Bet and coins are read here just for the log line, so an unchanged state or a disabled log
  // costs no extra reads. Both are logged as 0 until the game is located.
  if (log_.Enabled() && state != loggedState_) {
    loggedState_ = state;
    const bool located = screen_.IsReady();
    log_.State(state, located ? screen_.ReadBet() : 0, located ? screen_.ReadCoins() : 0);
  }
  return state;
}

void PlayController::Show(const MoveList& moves) {
  view_.ShowMove(moves);
  if (!log_.Enabled()) return;
  if (moves.empty()) {
    // Forgetting the last hint lets the same move be logged again when it returns after a read
    // without one.
    loggedHint_.clear();
    return;
  }
  // The hint's screen point: the middle of the button, or the first hint point.
  const std::int32_t move = moves.front();
  Point at = kNoPoint;
  if (move == kActOnHintPoints) {
    at = state_.firstHint.load(std::memory_order_acquire);
  } else if (move >= 0 && static_cast<std::size_t>(move) < kButtonCount) {
    const Rect& r = screen_.Buttons()[static_cast<std::size_t>(move)];
    // Edges at 100 and 141 give 100 + 41 / 2 = 120, the half pixel being dropped.
    at = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
  }
  // Button and hint points are relative to the game window. With its outer corner at (300, 50),
  // the point (120, 40) is logged as (420, 90).
  if (const std::optional<WindowInfo> window = desktop_.Describe(screen_.GameWindow())) {
    at = {at.x + window->outer.left, at.y + window->outer.top};
  }
  // The point is compared as well as the move, so the same hint is logged again once the game
  // window has moved.
  if (moves == loggedHint_ && at == loggedHintPoint_) return;
  loggedHint_ = moves;
  loggedHintPoint_ = at;
  log_.Hint(move, at);
}

void PlayController::GameWindowChosen(const WindowInfo& window) {
  log_.Window(window.id, window.title);
}

void PlayController::GameWindowLost() {
  log_.NoWindow();
}

void PlayController::GameLocated(ScreenMode mode, Point origin) {
  log_.Located(mode, origin);
}

void PlayController::ZoomReset(WindowId window) {
  log_.ZoomReset(window);
}

void PlayController::ClickSent(Point screen) {
  log_.Click(screen);
}

void PlayController::ClickCovered(Point screen, WindowId over) {
  log_.ClickSkipped(screen, over);
  // MonitorStep keeps the notice up from this tick on; another covered click starts the period
  // afresh.
  clickCoveredNotice_ = true;
  clickCoveredTick_ = clock_.TickCount();
  SetStatus(kStatusClickCovered);
}

}  // namespace kestrel
