#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/play_state.h"
#include "engine/play_types.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/geometry.h"
#include "recog/text_recog.h"
#include "screen/pixel_tests.h"
#include "screen/reference_images.h"
#include "screen/screen_events.h"
#include "screen/screen_options.h"
#include "screen/screen_recognition.h"

namespace kestrel {

using ButtonTable = std::array<Rect, kButtonCount>;

// Mouse buttons as the game logic numbers them: 0 acts as the user's primary
// button, 1 as the secondary, 2 is the middle button.
inline constexpr std::int32_t kPrimaryButton = 0;

// The game as Kestrel sees it: which window shows it, where in that window
// the game sits, which screen shows, and what can be pressed. Also plays
// moves on it with synthesised mouse input. UI thread only.
class GameScreen {
 public:
  // `rankFile` holds the player's rank badge between runs. The options are
  // the defaults until SetOptions.
  GameScreen(Desktop& desktop, Clock& clock, PlayState& state, ReferenceImages& references,
             std::filesystem::path rankFile);
  virtual ~GameScreen();
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // The preferences the next reads and moves follow.
  void SetOptions(const ScreenOptions& options) { options_ = options; }
  const ScreenOptions& Options() const { return options_; }

  // Whether every location pass captures the whole game window. Off (the
  // default), a pass that watches a game already found captures only what
  // it and the reads after it look at; the answers are the same either way,
  // but the snapshot (and its annotated picture) then shows only that part.
  void SetWholeWindowCapture(bool on) { wholeWindowCapture_ = on; }

  // --- Finding the game window ---
  // Chooses the window to look for the game in. False (no game window) when
  // there is no candidate, or when the game's own spot on the screen belongs
  // to another window at the moment of confirmation.
  bool FindGameWindow();

  // --- Locating the game ---
  // Captures the game window and recognises the screen in one part of it.
  // True when a screen was recognised (screen mode, origin, button table and
  // snapshot then describe the current picture); false with origin (0, 0)
  // otherwise. While the user holds the primary button: nothing is captured,
  // the screen mode is 0, and the answer is whether the previous call succeeded.
  bool LocateGameArea();
  // Lays the button table and the move point out from the game origin.
  void LayOutButtons();

  // --- Reading the game ---
  // The 22-character state string of the current screen; 22 dots when the
  // game cannot be located; the previous string while the user holds the
  // primary button.
  StateString ReadState();
  std::int32_t ReadBet();
  std::int32_t ReadCoins();
  bool IsRedMarkShown();
  // A number 0..n-1 from the C library generator reseeded from the calendar
  // clock; consecutive calls alternate between r mod n and its mirror.
  std::int32_t RandomBelow(std::int32_t n);

  // --- Playing moves ---
  // Carries out a move list with synthesised clicks. Always true.
  bool PlayMoves(const MoveList& moves);
  bool HasGameWindow() const { return gameWindow_ != kNoWindow; }
  // The game window is known and neither coordinate of the origin is 0.
  bool IsReady() const { return HasGameWindow() && origin_.x != 0 && origin_.y != 0; }
  bool IsGameForeground();
  bool BringGameToFront();
  // Whether the user's primary (or, with `secondary`, secondary) mouse
  // button is physically held now.
  bool IsPrimaryButtonDown(bool secondary = false);

  // --- What the last calls found ---
  WindowId GameWindow() const { return gameWindow_; }
  Point GameOrigin() const { return origin_; }
  const ButtonTable& Buttons() const { return buttons_; }
  const Rect& Button(ButtonSlot slot) const { return buttons_[SlotIndex(slot)]; }
  PixelTests& Pixels() { return pixels_; }
  TextRecog& Recogniser() { return recogniser_; }

  // Called when the rank badge changed, so the window can repaint it.
  void SetRankChanged(std::function<void()> callback) { rankChanged_ = std::move(callback); }
  // Called with a message and a caption for errors the user should see.
  void SetErrorReporter(std::function<void(std::string_view, std::string_view)> report) {
    reportError_ = std::move(report);
  }
  // Told of windows chosen and lost, locations, zoom resets and clicks;
  // nullptr for nobody. The observer must outlive its registration.
  void SetEvents(ScreenEvents* events) { events_ = events; }

 private:
  // Finding
  bool IsOwnWindow(WindowId window);
  // Whether the window-relative `origin` of `window` shows that window on the
  // screen, not another one lying over it.
  bool ShowsAt(const WindowInfo& window, Point origin);
  // Locating
  void ResetZoomIfOwed();
  // Reading
  void ReadPlayScreen();
  void ApplyStakeRule(std::int32_t bet);
  void ReadChooseOneScreen();
  void ReadRefillScreen();
  void ReadRankScreen();
  void FindPickMarkers(const Rect& area);
  void CaptureDisplay(const Rect& region);
  // Looks for the button's reference images in its rectangle and marks the
  // state with the answer; `found` gets the centre of the image found.
  bool TestButton(ButtonSlot slot, Point* found = nullptr);
  Rect& TableEntry(ButtonSlot slot);
  std::int32_t ReadNumberAt(std::int32_t setId, const Rect& rect, std::int32_t tolerance);
  // Moves
  bool PointInsideWindow(Point p);
  // Whether the game window still has the size it had when the game was
  // located; false when it has gone.
  bool SizedAsLocated();
  // Events: tells the observer when the game window or location changed.
  void ReportGameWindow();
  void ReportLocation(bool located);

  Desktop& desktop_;
  Clock& clock_;
  PlayState& state_;
  ScreenOptions options_;
  PixelTests pixels_;
  std::filesystem::path rankFile_;
  std::function<void()> rankChanged_;
  std::function<void(std::string_view, std::string_view)> reportError_;
  ScreenEvents* events_ = nullptr;
  WindowId reportedWindow_ = kNoWindow;
  ScreenMode reportedMode_ = kNoScreen;
  Point reportedOrigin_{0, 0};

  // Members of the game as found.
  WindowId gameWindow_ = kNoWindow;
  WindowInfo gameWindowInfo_;  // its facts as discovery saw them this call
  TextRecog recogniser_;
  Point origin_{0, 0};
  ButtonTable buttons_{};

  // Discovery
  WindowId confirmedWindow_ = kNoWindow;
  // Location
  bool wholeWindowCapture_ = false;
  bool stable_ = false;
  std::int32_t searchPhase_ = 0;
  Point anchor_{0, 0};
  WindowRect previousRect_{};
  WindowId previousWindow_ = kNoWindow;
  std::uint32_t windowChangeTick_ = 0;
  // Reading
  StateString working_;
  bool firstStakeRun_ = true;
  std::int32_t targetBetIndex_ = 1;
  std::uint32_t lastRandomPick_ = 0;
  bool outOfCoins_ = false;
  std::uint32_t lastRefillRead_ = 0;
  bool firstRefillRead_ = true;
  std::uint32_t lastConfirmTest_ = 0;
  bool randomToggle_ = false;
};

// Clicks a random pixel of `rect` (window-relative) in `window`: moves the
// cursor there, waits `pauseBeforeMs`, presses and releases `button` (0 acts
// as the user's primary button), twice with `doubleClick`, and with `restore`
// waits `pauseAfterMs` and puts the cursor back. False, with no input sent,
// when the window has gone, the target lies off the screen, or another
// window covers the target. Also false, with nothing pressed, when during the
// pause the window moved, changed size or went, another window came over the
// target, or the cursor left it; the cursor then goes back with `restore`,
// unless the user took it. `events`, when given, hears of the click sent or
// of the window that covered it.
bool ClickInRect(Desktop& desktop, Clock& clock, WindowId window, const Rect& rect,
                 std::int32_t button, bool restore, bool doubleClick, std::uint32_t pauseAfterMs,
                 std::uint32_t pauseBeforeMs, ScreenEvents* events = nullptr);

// Moves the cursor to a screen position. The number of events sent (0 or 1).
std::int32_t MoveMouseTo(Desktop& desktop, std::int32_t x, std::int32_t y);

}  // namespace kestrel
