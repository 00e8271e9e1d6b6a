#pragma once

#include "platform/bitmap.h"
#include "practice/table_state.h"

namespace kestrel::practice {

// The browser window showing the game as `state` describes it: 24 bits,
// windowWidth x windowHeight, with the game frame placed so that the screen's
// origin lies at OriginOf(state). An empty bitmap when the window size is not
// positive or the screen mode is not 1 to 11.
Bitmap RenderScreen(const TableState& state);

}  // namespace kestrel::practice
