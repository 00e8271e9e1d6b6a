#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/geometry.h"
#include "platform/x11/x11_desktop.h"
#include "settings/settings.h"
#include "tests/x11/support/x_server.h"
#include "ui/skin_layout.h"

namespace kestrel::e2e {

// How long Kestrel gets to show its window.
inline constexpr std::chrono::milliseconds kKestrelStartBound{30000};

// How the program is started: directly, or under a tool such as valgrind
// (the launcher's words come before the program's on the command line).
struct LaunchOptions {
  std::vector<std::string> launcher;
  std::map<std::string, std::string> extraEnv;
  std::chrono::milliseconds startBound = kKestrelStartBound;
};

// The real `kestrel` program on a display, as a user starts it: its settings
// in a folder of its own (written before it starts), its event log in a
// file there, the news pointed at an address that answers nothing.
class KestrelProgram {
 public:
  KestrelProgram(const std::string& display, const std::string& folder, const Settings& settings,
                 const LaunchOptions& launch = {});

  // Empty when it started and showed its window; else what went wrong.
  const std::string& Problem() const { return problem_; }
  xtest::Process& Process() { return process_; }
  WindowId Window() const { return window_; }
  const std::string& LogPath() const { return logPath_; }

  // The log's lines so far, each without its leading time.
  std::vector<std::string> LogEvents() const;
  // The whole log as it stands, for failure messages.
  std::string LogText() const;
  // Waits until a log line (without its time) satisfies `match`; the first
  // such line, or nullopt after `bound`.
  std::optional<std::string> WaitForLog(const std::function<bool(const std::string&)>& match,
                                        std::chrono::milliseconds bound) const;
  std::optional<std::string> WaitForLogLine(const std::string& line,
                                            std::chrono::milliseconds bound) const;

  // The screen rectangle of Kestrel's skin (the client area below its menu
  // bar) and the centre of one of its places on the skin.
  std::optional<WindowRect> SkinOnScreen(Desktop& desktop) const;
  std::optional<Point> PlaceCentre(Desktop& desktop, const SkinRect& place) const;

  // Red pixels of the hint marker at a button slot's place in Kestrel's
  // display, as captured from the screen; 0 when the window is not there.
  int MarkerPixels(Desktop& desktop, int slot) const;

  // A left click at the centre of one of Kestrel's buttons, as a user makes
  // it: the pointer moves there, presses and releases (through XTest).
  bool ClickButton(Desktop& desktop, const SkinRect& place) const;

 private:
  std::string display_;
  std::string logPath_;
  std::string problem_;
  xtest::Process process_;
  WindowId window_ = kNoWindow;
};

// The settings file a test program writes for Kestrel: in `folder`.
bool WriteSettings(const std::string& folder, const Settings& settings);

}  // namespace kestrel::e2e
