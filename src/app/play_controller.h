#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "app/bug_report_window.h"
#include "app/counters.h"
#include "app/event_log.h"
#include "app/mouse_hold.h"
#include "app/play_view.h"
#include "app/stop_reason.h"
#include "engine/engine.h"
#include "engine/play_state.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/timers.h"
#include "screen/game_screen.h"
#include "screen/screen_events.h"
#include "settings/settings.h"

namespace kestrel {

// The status line's texts.
inline constexpr const char* kStatusGameNotFound = "Game Not Found";
inline constexpr const char* kStatusSearching = "Searching for game area";
inline constexpr const char* kStatusSearchingZoomPending = "searching for game area";
inline constexpr const char* kStatusMonitoring = "Monitoring game...";
inline constexpr const char* kStatusPlaying = "Playing...";
inline constexpr const char* kStatusThinking = "Thinking...";
// Shown when a click was not sent because another window lies over the
// game at its target; it stands in for "Playing..." and "Monitoring game..."
// for a while, so the user can read it.
inline constexpr const char* kStatusClickCovered = "Click skipped: window over game";
inline constexpr std::uint32_t kClickCoveredNoticeMs = 3000;
// Shown for good once the connection to the display is lost.
inline constexpr const char* kStatusDisplayLost = "Display lost";

// How far AutoPlay moves the cursor up, off the button just pressed.
inline constexpr std::int32_t kAutoPlayCursorLiftPx = 25;
// A Play Hint that finds no move gives up after this long.
inline constexpr std::uint32_t kPlayHintPatienceMs = 3000;

// The heart of the main window: looks for the game every 500 ms, reads it,
// shows hints, and plays it on request or on its own, all from timer and
// button handlers on the UI thread. It never waits for the engine's worker:
// it polls the thinking flag with a 20 ms timer.
//
// The window hosts it: it builds the parts, hands them over, calls Start
// once, and routes the AutoPlay, Show Hint and Play Hint buttons here.
class PlayController : private ScreenEvents {
 public:
  // Everything handed over must outlive the controller. The controller
  // takes over `timers`' handler and `screen`'s events.
  PlayController(GameScreen& screen, Engine& engine, PlayState& state, Settings& settings,
                 Timers& timers, Clock& clock, Desktop& desktop, PlayView& view, EventLog& log);
  ~PlayController() override;
  PlayController(const PlayController&) = delete;
  PlayController& operator=(const PlayController&) = delete;

  // The window's initialisation: the counters' first texts, the settings
  // passed on to the game screen, the search tick and the clock's minute.
  void Start();

  // The one timer handler; ids that are not the controller's are ignored.
  void OnTimer(TimerId id);

  // The buttons.
  void ToggleAutoPlay();  // AutoPlay / STOP
  void ShowHint();
  void PlayHint();

  // The settings changed in memory (the options dialog): reading and
  // playing follow them from now on.
  void SettingsChanged();
  // The board display was shown (expanded) or hidden (collapsed): Show
  // Hint is usable only while it shows and auto-play is off.
  void DisplayShown(bool shown);

  // What the window and the tests may look at.
  bool IsAutoPlaying() const { return state_.autoPlay; }
  bool IsPlayingHint() const { return state_.playHint; }
  bool IsStepReady() const { return stepReady_; }
  bool IsClockArmed() const { return clockArmed_; }
  const CounterTally& Tally() const { return counters_.Tally(); }
  const std::string& Status() const { return status_; }

 private:
  // Searching and monitoring (play_controller.cpp).
  void SearchTick();
  bool BugReportWindowOpen();
  void MonitorStep();
  void HintPoll();
  void ArmClock();
  void ClockTick();
  void SetStatus(const std::string& text);
  // Whether the desktop's connection is gone. The first time it is seen,
  // auto-play stops, the status line and the log say so once, and the
  // timers that would only ask the dead desktop again are killed for good.
  bool DisplayLost();
  // ReadState, with the state logged when it changed.
  StateString Read();
  // ShowMove, with the hint logged when it changed.
  void Show(const MoveList& moves);
  bool FirstHintValid() const;
  void PushOptions();

  // Playing (auto_play.cpp).
  void Toggle(StopReason reason);
  void Stop(StopReason reason);
  void StartPlayTimeLimit();
  void AutoPlayTick();
  void AutoPlayStep();
  void PlayPoll();
  void ForegroundWatchdog();
  void PlayTimeOver();
  std::uint32_t AutoPlayPeriodMs() const;

  // ScreenEvents
  void GameWindowChosen(const WindowInfo& window) override;
  void GameWindowLost() override;
  void GameLocated(ScreenMode mode, Point origin) override;
  void ZoomReset(WindowId window) override;
  void ClickSent(Point screen) override;
  void ClickCovered(Point screen, WindowId over) override;

  GameScreen& screen_;
  Engine& engine_;
  PlayState& state_;
  Settings& settings_;
  Timers& timers_;
  Clock& clock_;
  Desktop& desktop_;
  PlayView& view_;
  EventLog& log_;
  Counters counters_;

  bool stepReady_ = true;     // no auto-play step waits for the engine
  bool clockArmed_ = false;   // the running-time clock may show
  bool displayShown_ = true;  // the board display is expanded
  bool displayLost_ = false;  // the desktop's connection is gone for good
  std::string status_;        // the status line as last written
  std::uint32_t clickCoveredTick_ = 0;
  bool clickCoveredNotice_ = false;
  StateString loggedState_;  // the last state the log was told of
  MoveList loggedHint_;      // the last hint the log was told of
  Point loggedHintPoint_ = kNoPoint;

  // Auto-play.
  std::uint32_t playHintTick_ = 0;  // when Play Hint was pressed
  bool foregroundGrace_ = false;    // the watchdog granted its one grace period
  MouseHoldWatch mouseHold_;
  std::time_t autoPlayStart_ = 0;  // calendar seconds when auto-play went on
  bool timeLimitReached_ = false;  // the play time ran out during this auto-play
};

}  // namespace kestrel
