#pragma once

#include "probe.h"

namespace kestrel {

// How kestrel-probe opens the live desktop in this build; empty when the
// build has no desktop backend.
DesktopConnector LiveDesktop();

}  // namespace kestrel
