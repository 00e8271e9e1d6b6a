#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "tests/x11/support/x_server.h"

namespace kestrel::e2e {

// How long a browser gets to show its window and draw its page.
inline constexpr std::chrono::milliseconds kBrowserStartBound{60000};

// Where and how large the browser window opens.
struct BrowserPlace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 1280;
  std::int32_t height = 1000;
};

// Chromium on `display` with a fresh profile in `folder`, opening `url`, with
// the flags that keep it quiet and its colours exact (no GPU, no network of
// its own, sRGB, one device pixel per CSS pixel). Not running when Chromium
// is not installed (`problem` says so).
xtest::Process StartChromium(const std::string& display, const std::string& folder,
                             const std::string& url, BrowserPlace place, std::string* problem);

// The visible top-level window whose title starts with `titleStart`, once
// there is one; kNoWindow after `bound`.
WindowId WaitForWindow(Desktop& desktop, const std::string& titleStart,
                       std::chrono::milliseconds bound);

// Polls `done` every 50 ms until it holds; false after `bound`.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound);

}  // namespace kestrel::e2e
