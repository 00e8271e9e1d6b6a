#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

#include "ticker/ticker_clock.h"

namespace kestrel::test {

// Sets the local time zone of the process for one scope (TZ, then tzset).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = getenv("TZ")) saved = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
  ~ScopedTimeZone() {
    if (saved) {
      setenv("TZ", saved->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved;
};

// UTC time of a calendar date, for stating expectations.
inline std::time_t Utc(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm record{};
  record.tm_year = year - 1900;
  record.tm_mon = month - 1;
  record.tm_mday = day;
  record.tm_hour = hour;
  record.tm_min = minute;
  record.tm_sec = second;
  return timegm(&record);
}

// The present fixed by the test; calendar records converted by the system's
// conversion (tests pin the time zone with ScopedTimeZone).
class FixedNowClock : public TickerClock {
 public:
  explicit FixedNowClock(std::time_t present) : now(present) {}
  std::time_t Now() override { return now; }
  std::optional<std::time_t> ToTime(const std::tm& record) override {
    return system.ToTime(record);
  }
  std::time_t now;

 private:
  SystemTickerClock system;
};

}  // namespace kestrel::test
