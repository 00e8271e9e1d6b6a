/*
 * Tells which About box link lies under a client point, converting each link's dialog units to
 * pixels first.
 */
#include "app/about_layout.h"

namespace kestrel {

AboutLink AboutLinkAt(Point client, const DialogBaseUnits& units) {
  if (ToPixels(kAboutWebsiteLink, units).Contains(client)) return AboutLink::kWebsite;
  if (ToPixels(kAboutContactLink, units).Contains(client)) return AboutLink::kContact;
  return AboutLink::kNone;
}

}  // namespace kestrel
