#pragma once

#include <cstdint>
#include <ctime>

namespace kestrel {

// Time as the play logic sees it. Tick counts are milliseconds as an unsigned
// 32-bit value that wraps, so differences of two ticks stay correct.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t TickCount() = 0;
  // Calendar time in whole seconds (for reseeding the random numbers).
  virtual std::time_t CalendarSeconds() = 0;
  // Blocks the calling thread.
  virtual void Sleep(std::uint32_t ms) = 0;
  // Waits while the program's event loop keeps serving timers and paints.
  virtual void WaitPumping(std::uint32_t ms) = 0;
};

// The real clock. Its WaitPumping only sleeps: a program with an event loop
// gives its own clock that runs the loop instead.
class SystemClock : public Clock {
 public:
  std::uint32_t TickCount() override;
  std::time_t CalendarSeconds() override;
  void Sleep(std::uint32_t ms) override;
  void WaitPumping(std::uint32_t ms) override { Sleep(ms); }
};

// A clock that moves only when told to, or when someone sleeps or waits on
// it, so tests run hours of play in an instant.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::uint32_t startTick = 1000000, std::time_t startSeconds = 1800000000)
      : tick_(startTick), seconds_(startSeconds) {}

  void Advance(std::uint32_t ms) {
    tick_ += ms;
    millisInSecond_ += ms;
    seconds_ += static_cast<std::time_t>(millisInSecond_ / 1000);
    millisInSecond_ %= 1000;
  }
  std::uint32_t TickCount() override { return tick_; }
  std::time_t CalendarSeconds() override { return seconds_; }
  void Sleep(std::uint32_t ms) override {
    slept_ += ms;
    Advance(ms);
  }
  void WaitPumping(std::uint32_t ms) override {
    pumped_ += ms;
    Advance(ms);
  }
  // Totals of the sleeps and waits so far.
  std::uint64_t Slept() const { return slept_; }
  std::uint64_t Pumped() const { return pumped_; }

 private:
  std::uint32_t tick_;
  std::time_t seconds_;
  std::uint32_t millisInSecond_ = 0;
  std::uint64_t slept_ = 0;
  std::uint64_t pumped_ = 0;
};

}  // namespace kestrel
