#pragma once

#include <string>

namespace kestrel {

// The maker's news file.
inline constexpr char kTickerUrl[] = "https://www.plumkinslots.example/tickertext/ticker.txt";
// Names another address for the news file (for tests, or a mirror).
inline constexpr char kTickerUrlVariable[] = "KESTREL_TICKER_URL";

// The address of the news file: KESTREL_TICKER_URL when it is set and not
// empty, otherwise kTickerUrl. The download still takes only https.
std::string TickerAddress();

}  // namespace kestrel
