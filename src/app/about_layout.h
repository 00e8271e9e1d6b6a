#pragma once

#include "app/dialog_units.h"
#include "platform/geometry.h"

namespace kestrel {

// The About box's places, in dialog units.
inline constexpr DialogRect kAboutBox{0, 0, 237, 140};
inline constexpr DialogRect kAboutIcon{11, 17, 20, 20};
// Wide enough for the whole name and version on one line, up to the OK button.
inline constexpr DialogRect kAboutName{40, 10, 136, 8};
inline constexpr DialogRect kAboutRights{40, 25, 181, 25};
inline constexpr DialogRect kAboutOk{180, 7, 50, 14};
inline constexpr DialogRect kAboutContactLabel{9, 51, 88, 8};
inline constexpr DialogRect kAboutWebsiteLabel{137, 51, 88, 8};
// The two links: their texts are drawn in these places, and only here does
// the cursor become a hand and a click open a page.
inline constexpr DialogRect kAboutWebsiteLink{141, 61, 89, 11};
inline constexpr DialogRect kAboutContactLink{7, 61, 110, 11};
inline constexpr DialogRect kAboutWarningNotice{7, 74, 223, 24};
inline constexpr DialogRect kAboutTrademarkNotice{7, 99, 223, 37};

enum class AboutLink { kNone, kWebsite, kContact };

// The link at a point of the About box's client area (pixels), for a box
// laid out with `units`.
AboutLink AboutLinkAt(Point client, const DialogBaseUnits& units);

}  // namespace kestrel
