#pragma once

#include <cstdint>

#include "platform/timers.h"

namespace kestrel {

// The main window's timers, by the ids they always had.
inline constexpr TimerId kTrayTimer = 103;        // hide the minimised window to the tray
inline constexpr TimerId kSearchTimer = 104;      // find and monitor the game
inline constexpr TimerId kAutoPlayTimer = 105;    // one auto-play step and the stop rules
inline constexpr TimerId kPlayTimeTimer = 106;    // the play-time limit ran out
inline constexpr TimerId kClockTimer = 107;       // the running-time clock
inline constexpr TimerId kClockArmTimer = 108;    // the clock shows from a minute after start
inline constexpr TimerId kForegroundTimer = 109;  // keep the game in front during auto-play
inline constexpr TimerId kHintPollTimer = 110;    // show a search result as a hint
inline constexpr TimerId kPlayPollTimer = 112;    // play a search result

inline constexpr std::uint32_t kSearchTickMs = 500;
inline constexpr std::uint32_t kFirstAutoPlayTickMs = 500;
inline constexpr std::uint32_t kPlaySpeedStepMs = 301;  // auto-play tick = playSpeed x this
inline constexpr std::uint32_t kClockTickMs = 1000;
inline constexpr std::uint32_t kClockArmDelayMs = 60000;
inline constexpr std::uint32_t kForegroundCheckMs = 500;
inline constexpr std::uint32_t kForegroundGraceMs = 3000;
inline constexpr std::uint32_t kEnginePollMs = 20;

}  // namespace kestrel
