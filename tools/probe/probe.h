#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kestrel {

// kestrel-probe: what Kestrel sees in a picture of the game window. Writes
// the report to `out` and problems to `err`; returns the exit status: 0 a
// screen was found, 1 none was, 2 bad input.
int RunProbe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kestrel
