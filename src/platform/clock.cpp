/*
 * Ticks come from the steady clock, so setting the system date shifts calendar time but not tick
 * differences.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace kestrel {

std::uint32_t SystemClock::TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // Keeping the low 32 bits makes ticks wrap after about 49.7 days.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::time_t SystemClock::CalendarSeconds() {
  return std::time(nullptr);
}

void SystemClock::Sleep(std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace kestrel
