/*
 * Connects the probe to an X11 desktop, passing on the reason for a failure and filling in the
 * display name only on success.
 */
#include "live_desktop.h"
#include "platform/x11/x11_desktop.h"

namespace kestrel {

DesktopConnector LiveDesktop() {
  return [](std::string* error, std::string* name) -> std::unique_ptr<Desktop> {
    std::unique_ptr<X11Desktop> desktop = ConnectX11Desktop(error);
    if (desktop) *name = desktop->DisplayName();
    return desktop;
  };
}

}  // namespace kestrel
