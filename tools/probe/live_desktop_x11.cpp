#include "live_desktop.h"
#include "platform/x11/x11_desktop.h"

namespace kestrel {

DesktopConnector LiveDesktop() {
  return [](std::string* error) -> std::unique_ptr<Desktop> { return ConnectX11Desktop(error); };
}

}  // namespace kestrel
