// kestrel-settings: shows the preferences Kestrel runs with, as it loads them.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/program_path.h"
#include "settings/config.h"
#include "settings/settings.h"

namespace {

constexpr const char* kUsage =
    "Usage: kestrel-settings [--file PATH]\n"
    "\n"
    "Prints the settings file Kestrel reads and the preferences it loads from it,\n"
    "after the load rules (out-of-range values replaced, play-again forced on with\n"
    "a time limit). A missing file or key gives the default. Nothing is written.\n"
    "\n"
    "  --file PATH   read PATH instead of the usual Wrenfield.ini\n"
    "  -h, --help    show this text\n"
    "\n"
    "The usual file is Wrenfield.ini beside the program, or in the folder named\n"
    "by the environment variable KESTREL_CONFIG_DIR when that is set.\n";

const char* OnOff(bool on) {
  return on ? "on" : "off";
}

}  // namespace

// The last --file wins when several are given. Help and an unknown argument end the program before
// any settings are read.
int main(int argc, char** argv) {
  std::string path;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A --file at the end of the line has no value to take, so it falls through to the
    // unknown-argument message and status 2.
    if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
      path = argv[++i];
      continue;
    }
    std::fprintf(stderr, "kestrel-settings: unknown argument '%s' (try --help)\n", argv[i]);
    return 2;
  }

  // An empty path selects the default constructor, which looks for the usual file.
  const kestrel::CConfig config = path.empty() ? kestrel::CConfig() : kestrel::CConfig(path);
  kestrel::Settings s;
  std::string problem;
  // The load rules are applied here, so the values printed can differ from the text of the file:
  // with a time limit, always-play-again shows as on even if the file turns it off.
  kestrel::LoadSettings(s, config, &problem);
  // A problem goes to standard error and leaves the exit status at 0, so standard output has the
  // same lines either way.
  if (!problem.empty())
    std::fprintf(stderr, "kestrel-settings: %s; showing the defaults\n", problem.c_str());

  // Asked of the config, because path is empty when the usual file is read.
  std::printf("file: %s\n", config.Path().c_str());
  std::printf("play-speed: %d\n", s.playSpeed);
  std::printf("always-hint: %s\n", OnOff(s.alwaysHint));
  std::printf("minimize-to-tray: %s\n", OnOff(s.minimizeToTray));
  std::printf("always-on-top: %s\n", OnOff(s.alwaysOnTop));
  std::printf("always-play-again: %s\n", OnOff(s.alwaysPlayAgain));
  std::printf("play-time: %d\n", s.playTime);
  std::printf("play-sound-on-start: %s\n", OnOff(s.playSoundOnStart));
  std::printf("sound-file: %s\n", s.soundFile.c_str());
  std::printf("refill-bucket: %s\n", OnOff(s.refillBucket));
  std::printf("lower-stakes: %s\n", OnOff(s.lowerStakes));
  std::printf("use-all: %s\n", OnOff(s.useAll));
  std::printf("creature-choice: %d\n", s.creatureChoice);
  std::printf("bet-choice: %d\n", s.betChoice);
  return 0;
}
