#pragma once

#include "app/dialog_units.h"

namespace kestrel {

// The About box's places, in dialog units. Roomier than the classic 8-point
// layout, so that the texts fit in the wider fonts of Linux desktops.
inline constexpr DialogRect kAboutBox{0, 0, 250, 148};
inline constexpr DialogRect kAboutIcon{11, 17, 20, 20};
inline constexpr DialogRect kAboutName{40, 10, 150, 8};
inline constexpr DialogRect kAboutRights{40, 25, 150, 20};
inline constexpr DialogRect kAboutOk{193, 7, 50, 14};
inline constexpr DialogRect kAboutContactLabel{7, 51, 114, 8};
inline constexpr DialogRect kAboutWebsiteLabel{129, 51, 114, 8};
// The two links: their texts are drawn in these places, and only here is the
// cursor a hand and does a click open a page.
inline constexpr DialogRect kAboutContactLink{7, 61, 114, 11};
inline constexpr DialogRect kAboutWebsiteLink{129, 61, 114, 11};
inline constexpr DialogRect kAboutWarningNotice{7, 75, 236, 26};
inline constexpr DialogRect kAboutTrademarkNotice{7, 103, 236, 40};

}  // namespace kestrel
