/*
 * Starts Chromium on a given X display and supplies the bounded waiting that other end-to-end
 * helpers use. StartChromium does not wait for a window, so a caller follows it with
 * WaitForWindow, which asks the desktop for its windows again and again through WaitFor. A missing
 * browser is reported in the problem string, a timeout only in the return value.
 */
#include "tests/e2e/support/browser.h"

#include <thread>

namespace kestrel::e2e {

xtest::Process StartChromium(const std::string& display, const std::string& folder,
                             const std::string& url, BrowserPlace place, std::string* problem) {
  const std::string chromium = xtest::FindProgram("chromium");
  if (chromium.empty()) {
    *problem = "chromium is not installed (scripts/install-deps installs package chromium)";
    return {};
  }
  return xtest::Process(
      {chromium, "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
       "--disable-background-networking", "--disable-component-update", "--disable-sync",
       "--password-store=basic", "--test-type", "--force-color-profile=srgb",
       "--force-device-scale-factor=1", "--enable-logging=stderr",
       "--user-data-dir=" + folder + "/chromium-profile",
       "--window-size=" + std::to_string(place.width) + "," + std::to_string(place.height),
       "--window-position=" + std::to_string(place.x) + "," + std::to_string(place.y), url},
      {{"DISPLAY", display}, {"HOME", folder}}, folder + "/chromium.log");
}

WindowId WaitForWindow(Desktop& desktop, const std::string& titleStart,
                       std::chrono::milliseconds bound) {
  WindowId found = kNoWindow;
  WaitFor(
      [&] {
        for (const WindowInfo& w : desktop.TopLevelWindows()) {
          // The scan goes on after a match, so when several visible windows fit, the last one
          // listed wins.
          if (w.visible && w.title.starts_with(titleStart)) found = w.id;
        }
        return found != kNoWindow;
      },
      bound);
  return found;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  constexpr auto kPollStep = std::chrono::milliseconds(50);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // The condition is tested before the clock, so a zero bound still gets one try; with 120 ms and
  // instant checks, tries fall near 0, 50, 100 and 150 ms.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

}  // namespace kestrel::e2e
