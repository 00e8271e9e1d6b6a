// kestrel-probe: what Kestrel sees in a picture of the game window, or on
// the live desktop.
#include <iostream>
#include <string>
#include <vector>

#include "live_desktop.h"
#include "probe.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kestrel::RunProbe(args, std::cout, std::cerr, kestrel::LiveDesktop());
}
