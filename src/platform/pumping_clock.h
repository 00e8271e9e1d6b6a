#pragma once

#include "platform/clock.h"
#include "platform/timers.h"

namespace kestrel {

// A clock whose WaitPumping serves the program's timers while it waits: the
// clock to give the game screen, so that timers keep running between the
// clicks of a move. Everything else is the underlying clock's.
class PumpingClock : public Clock {
 public:
  PumpingClock(Clock& clock, Timers& timers) : clock_(clock), timers_(timers) {}

  std::uint32_t TickCount() override { return clock_.TickCount(); }
  std::time_t CalendarSeconds() override { return clock_.CalendarSeconds(); }
  void Sleep(std::uint32_t ms) override { clock_.Sleep(ms); }
  void WaitPumping(std::uint32_t ms) override { timers_.WaitPumping(ms); }

 private:
  Clock& clock_;
  Timers& timers_;
};

}  // namespace kestrel
