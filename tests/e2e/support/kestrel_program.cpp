/*
 * Runs the real program in a given folder and observes it from outside. The constructor writes the
 * settings, launches the process and waits for its window, stopping at the first step that fails
 * with the reason in problem_, which callers need to check first. Afterwards the log methods
 * reread the log file on every call, and the screen methods build on SkinOnScreen, which supplies
 * the origin for marker and click positions.
 */
#include "tests/e2e/support/kestrel_program.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "app/program_name.h"
#include "platform/bitmap.h"
#include "settings/config.h"
#include "tests/e2e/support/browser.h"
#include "tests/x11/support/test_client.h"
#include "ui/display_model.h"

namespace kestrel::e2e {
namespace {

// A news address on a port where nothing listens: the ticker fails at once,
// quietly, and never reaches out of the machine.
constexpr const char* kQuietTickerAddress = "https://127.0.0.1:9/news.txt";

}  // namespace

bool WriteSettings(const std::string& folder, const Settings& settings) {
  return SaveSettings(settings, CConfig(folder + "/" + std::string(kSettingsFileName)));
}

KestrelProgram::KestrelProgram(const std::string& display, const std::string& folder,
                               const Settings& settings, const LaunchOptions& launch)
    : display_(display), logPath_(folder + "/kestrel.log") {
  // The settings have to be on disk before the launch, since the program is pointed at this folder
  // through KESTREL_CONFIG_DIR.
  if (!WriteSettings(folder, settings)) {
    problem_ = "cannot write the settings file in " + folder;
    return;
  }
  std::map<std::string, std::string> env = {
      {"DISPLAY", display},
      {"KESTREL_CONFIG_DIR", folder},
      {"KESTREL_TICKER_URL", kQuietTickerAddress},
      {"HOME", folder},
      {"QT_QPA_PLATFORM", ""},
      // In the sanitizer builds: leaks that libraries
      // outside Kestrel keep for good are not its own.
      {"LSAN_OPTIONS", std::string("suppressions=") + KESTREL_LSAN_SUPPRESSIONS}};
  // Applied last, so a caller's entry replaces a default of the same name.
  for (const auto& [name, value] : launch.extraEnv) env[name] = value;
  std::vector<std::string> argv = launch.launcher;
  // With a launcher of {valgrind, -q} the command becomes valgrind -q, the program, --log and the
  // path; with none, the program itself comes first.
  argv.insert(argv.end(), {KESTREL_PROGRAM, "--log", logPath_});
  process_ = xtest::Process(argv, env, folder + "/kestrel.out");
  if (!process_.Running()) {
    problem_ = "kestrel did not start";
    return;
  }
  std::string error;
  X11Options options;
  options.display = display;
  // This connection serves only the window wait below and ends with the constructor; later calls
  // use the caller's Desktop or a client of their own.
  const std::unique_ptr<X11Desktop> desktop = X11Desktop::Connect(options, &error);
  if (!desktop) {
    problem_ = error;
    return;
  }
  window_ = WaitForWindow(*desktop, kProgramTitle, launch.startBound);
  if (window_ == kNoWindow) problem_ = "kestrel showed no window";
}

std::vector<std::string> KestrelProgram::LogEvents() const {
  std::vector<std::string> events;
  std::ifstream in(logPath_);
  for (std::string line; std::getline(in, line);) {
    // A line such as "1200 spin done" yields "spin done"; a line without a space is dropped.
    const std::size_t space = line.find(' ');
    if (space != std::string::npos) events.push_back(line.substr(space + 1));
  }
  return events;
}

std::string KestrelProgram::LogText() const {
  std::ifstream in(logPath_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> KestrelProgram::WaitForLog(
    const std::function<bool(const std::string&)>& match, std::chrono::milliseconds bound) const {
  std::optional<std::string> found;
  WaitFor(
      [&] {
        // Each poll reads from the top, so an event logged before the call counts too, and the
        // earliest match is returned.
        for (const std::string& e : LogEvents()) {
          if (match(e)) {
            found = e;
            return true;
          }
        }
        return false;
      },
      bound);
  return found;
}

std::optional<std::string> KestrelProgram::WaitForLogLine(const std::string& line,
                                                          std::chrono::milliseconds bound) const {
  return WaitForLog([&](const std::string& e) { return e == line; }, bound);
}

std::optional<WindowRect> KestrelProgram::SkinOnScreen(Desktop&) const {
  xtest::TestClient client(display_);
  if (!client.Ok() || window_ == kNoWindow) return std::nullopt;
  const WindowRect inside = client.ClientRect(static_cast<xcb_window_t>(window_));
  // A shorter client area cannot hold the skin, and the subtraction below would put the skin's top
  // above that area.
  if (inside.Height() < kSkinHeightPx) return std::nullopt;
  // The skin fills the client area under the menu bar.
  return WindowRect{inside.left, inside.bottom - kSkinHeightPx, inside.right, inside.bottom};
}

std::optional<Point> KestrelProgram::PlaceCentre(Desktop& desktop, const SkinRect& place) const {
  const std::optional<WindowRect> skin = SkinOnScreen(desktop);
  if (!skin) return std::nullopt;
  // Places are relative to the skin: with the skin's left at 200, a place from 10 to 41 has its
  // centre at 200 + 51 / 2 = 225.
  return Point{skin->left + (place.left + place.right) / 2,
               skin->top + (place.top + place.bottom) / 2};
}

int KestrelProgram::MarkerPixels(Desktop& desktop, int slot) const {
  const std::optional<WindowRect> skin = SkinOnScreen(desktop);
  const std::optional<Point> place = DisplayPlace(slot);
  if (!skin || !place) return 0;
  // Three origins add up: the skin on the screen, the display within the skin, the slot within the
  // display.
  const std::int32_t x = skin->left + kDisplayPlace.left + place->x;
  const std::int32_t y = skin->top + kDisplayPlace.top + place->y;
  const WindowRect marker{x - kMarkerOffsetPx, y - kMarkerOffsetPx, x + kMarkerOffsetPx,
                          y + kMarkerOffsetPx};
  Bitmap pixels;
  if (!desktop.Capture(marker, pixels)) return 0;
  int red = 0;
  for (std::int32_t row = 0; row < pixels.height; ++row) {
    for (std::int32_t column = 0; column < pixels.width; ++column) {
      const std::uint32_t c = pixels.Colour(column, row);  // 0x00BBGGRR
      const std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      // Red sits in the low byte: 0x002040FF gives r 255, g 64, b 32 and counts, while white fails
      // on g and b.
      if (r > 180 && g < 90 && b < 90) ++red;
    }
  }
  return red;
}

bool KestrelProgram::ClickButton(Desktop& desktop, const SkinRect& place) const {
  const std::optional<Point> at = PlaceCentre(desktop, place);
  if (!at || !desktop.MoveCursor(*at)) return false;
  // A user's click lasts a moment; the button sees the pointer arrive first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!desktop.SendButton(MouseButton::kLeft, true)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  return desktop.SendButton(MouseButton::kLeft, false);
}

}  // namespace kestrel::e2e
