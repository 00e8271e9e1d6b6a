#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/timers.h"

namespace kestrel {

// Timers on a virtual clock: nothing fires until the owner (or a handler
// waiting through WaitPumping) moves time on, and then every timer that
// comes due fires in time order, with the clock set to its moment. So tests
// run hours of timers in an instant and in the same order every time.
//
// A timer that comes due while its own handler runs is refused (the handler
// is not entered a second time) and counted: a sound program kills a timer
// before its handler waits, so the count stays 0.
class VirtualTimers : public Timers {
 public:
  // What happened to a timer, in order, for tests to look at.
  struct Entry {
    enum class Kind { kSet, kKill, kFire };
    std::uint64_t at = 0;  // virtual milliseconds since these timers were made
    TimerId id = 0;
    Kind kind = Kind::kFire;
    std::uint32_t ms = 0;  // the period, for kSet
  };

  explicit VirtualTimers(VirtualClock& clock);

  void SetHandler(Handler handler) override { handler_ = std::move(handler); }
  void Set(TimerId id, std::uint32_t ms) override;
  void Kill(TimerId id) override;
  bool IsSet(TimerId id) const override { return timers_.contains(id); }
  void WaitPumping(std::uint32_t ms) override { RunFor(ms); }

  // Moves the clock `ms` milliseconds on, firing every timer that comes due
  // meanwhile (including those its handlers set) in time order.
  void RunFor(std::uint32_t ms);
  // Fires timers in time order until `done` holds, checked after each
  // handler, or until `limitMs` milliseconds have passed. Whether `done`
  // holds at the end; the clock then stands at the last firing, or at the
  // limit.
  bool RunUntil(const std::function<bool()>& done, std::uint32_t limitMs);

  // Milliseconds until timer `id` fires next; nullopt when it does not run.
  std::optional<std::uint64_t> DueIn(TimerId id) const;
  // The period of timer `id`; nullopt when it does not run.
  std::optional<std::uint32_t> PeriodOf(TimerId id) const;
  // Virtual milliseconds since these timers were made (clock moves made by
  // others, such as sleeps, count too).
  std::uint64_t Now() const;

  // Called before each handler is entered. Tests let the engine's worker
  // thread finish there: in virtual time a search outruns every timer.
  void SetBeforeEachFiring(std::function<void()> hook) { beforeEachFiring_ = std::move(hook); }
  // How often a timer came due while its own handler was running.
  std::uint32_t RefusedReentries() const { return refusedReentries_; }
  const std::vector<Entry>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

 private:
  struct Timer {
    std::uint32_t period = 0;
    std::uint64_t due = 0;
    std::uint64_t order = 0;  // breaks ties between timers due at once: first set, first fired
  };

  // The timer that fires next at or before `until`; nullopt when none.
  std::optional<TimerId> NextDue(std::uint64_t until) const;
  void AdvanceTo(std::uint64_t moment);
  void Fire(TimerId id);

  VirtualClock& clock_;
  Handler handler_;
  std::function<void()> beforeEachFiring_;
  std::map<TimerId, Timer> timers_;
  std::set<TimerId> running_;  // handlers entered and not yet returned
  std::uint64_t nextOrder_ = 0;
  std::uint32_t refusedReentries_ = 0;
  std::vector<Entry> history_;
  // The clock is read lazily: the virtual time advances by the tick
  // difference since the last look.
  mutable std::uint32_t lastTick_;
  mutable std::uint64_t elapsed_ = 0;
};

}  // namespace kestrel
