#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kestrel {

// What a request to play a sound started.
enum class SoundOutcome {
  kFile,          // the file is playing
  kDefaultSound,  // the file is missing or unplayable: the desktop's default event sound plays
  kSilent,        // nothing plays: no sound device or server, sounds off, or nothing asked
};

// The desktop's event sound that stands in for a sound file that cannot be
// played (freedesktop sound theme naming).
inline constexpr const char* kDefaultSoundEvent = "bell";

struct SoundOptions {
  // libcanberra's output driver ("pulse", "alsa", ...); empty lets it choose.
  std::string driver;
  // The driver's output device; empty for its default device.
  std::string device;
};

// Plays sounds without waiting for them to end, through libcanberra. One
// instance serves the program; a sound still playing when it goes plays to
// its end (or to the end of the program). Use it from the UI thread only.
// Nothing it meets is an error for the program: with no sound device or
// server, or event sounds switched off, nothing plays.
class SoundPlayer {
 public:
  SoundPlayer();
  explicit SoundPlayer(SoundOptions options);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts playing the sound file at `path` and returns: kFile once it plays.
  // A file that is missing or cannot be played gives the default event sound
  // instead (kDefaultSound), and kSilent when that cannot play either. An
  // empty path plays nothing (kSilent).
  SoundOutcome Play(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Where the sound file setting lies: a bare name beside the program, a
// relative path below the program's folder, a full path as it is.
std::string SoundPath(std::string_view soundFile, std::string_view programDirectory);

// Plays the sound file setting, resolved against the program's folder (the
// options dialog's test button). kSilent without playing for an empty setting.
SoundOutcome PlaySoundSetting(SoundPlayer& player, std::string_view soundFile,
                              std::string_view programDirectory);
SoundOutcome PlaySoundSetting(SoundPlayer& player, std::string_view soundFile);

// The start-up sound: the sound file setting when playSoundOnStart is on and
// the name is not empty; kSilent without playing otherwise.
SoundOutcome PlayStartupSound(SoundPlayer& player, const Settings& settings,
                              std::string_view programDirectory);
SoundOutcome PlayStartupSound(SoundPlayer& player, const Settings& settings);

}  // namespace kestrel
