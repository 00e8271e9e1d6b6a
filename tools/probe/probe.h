#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace kestrel {

// Opens the live desktop and puts the display's name (":0") in `*name`; null
// with the reason in `*error` when it cannot.
using DesktopConnector =
    std::function<std::unique_ptr<Desktop>(std::string* error, std::string* name)>;

// kestrel-probe: what Kestrel sees in a picture of the game window, or on
// the live desktop that `connectLive` opens (--live, --windows; refused when
// it is empty). Writes the report to `out` and problems to `err`; returns the
// exit status: 0 a screen (or candidate window) was found, 1 none was, 2 bad
// input, no desktop, or the desktop's connection was lost before the answer
// was complete (then nothing is printed to `out`).
int RunProbe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const DesktopConnector& connectLive = {});

}  // namespace kestrel
