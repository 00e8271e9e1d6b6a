/*
 * Gives RunProbe an empty connector, so --live and --windows end with status 2.
 */
#include "live_desktop.h"

namespace kestrel {

DesktopConnector LiveDesktop() {
  return {};
}

}  // namespace kestrel
