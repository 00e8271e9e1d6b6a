#pragma once

#include <ctime>
#include <optional>

namespace kestrel {

// The present time and the local-time conversion of calendar records, so
// tests can fix both.
class TickerClock {
 public:
  virtual ~TickerClock() = default;
  virtual std::time_t Now() = 0;
  // The point in time of a calendar record read as local time, with the
  // record's fields carried over (an hour of 24 is the next day's 0); nothing
  // when the record lies outside what a time value can hold.
  virtual std::optional<std::time_t> ToTime(const std::tm& record) = 0;
};

// time() and mktime() of the C library.
class SystemTickerClock final : public TickerClock {
 public:
  std::time_t Now() override;
  std::optional<std::time_t> ToTime(const std::tm& record) override;
};

}  // namespace kestrel
