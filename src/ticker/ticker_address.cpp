/*
 * Chooses the news file's address, reading the environment afresh on each call.
 */
#include "ticker/ticker_address.h"

#include <cstdlib>

namespace kestrel {

std::string TickerAddress() {
  const char* address = std::getenv(kTickerUrlVariable);
  if (address == nullptr || *address == '\0') return kTickerUrl;
  return address;
}

}  // namespace kestrel
