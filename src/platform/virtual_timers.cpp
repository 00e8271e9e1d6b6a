/*
 * Moves a virtual clock from one due time to the next and calls the handler at each stop. RunFor
 * and RunUntil ask NextDue for the earliest timer within their limit, bring the clock to it with
 * AdvanceTo and pass it to Fire. A handler that waits re-enters RunFor, so these loops can nest.
 * Now widens the clock's 32-bit ticks into the 64-bit time used for due times and history.
 */
#include "platform/virtual_timers.h"

#include <algorithm>

namespace kestrel {
namespace {

// A period of 0 would fire forever at one moment; window timers treat it as
// their shortest period instead.
constexpr std::uint32_t kShortestPeriodMs = 1;

}  // namespace

VirtualTimers::VirtualTimers(VirtualClock& clock) : clock_(clock), lastTick_(clock.TickCount()) {}

std::uint64_t VirtualTimers::Now() const {
  const std::uint32_t tick = clock_.TickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32.
  elapsed_ += static_cast<std::uint32_t>(tick - lastTick_);
  lastTick_ = tick;
  return elapsed_;
}

void VirtualTimers::Set(TimerId id, std::uint32_t ms) {
  const std::uint32_t period = std::max(ms, kShortestPeriodMs);
  const std::uint64_t now = Now();
  // Setting a running timer replaces its entry, so it also takes a new order number and goes
  // behind others due at the same moment.
  timers_[id] = Timer{period, now + period, nextOrder_++};
  history_.push_back({now, id, Entry::Kind::kSet, ms});
}

void VirtualTimers::Kill(TimerId id) {
  if (timers_.erase(id) > 0) history_.push_back({Now(), id, Entry::Kind::kKill, 0});
}

std::optional<std::uint64_t> VirtualTimers::DueIn(TimerId id) const {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  const std::uint64_t now = Now();
  return it->second.due > now ? it->second.due - now : 0;
}

std::optional<std::uint32_t> VirtualTimers::PeriodOf(TimerId id) const {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  return it->second.period;
}

std::optional<TimerId> VirtualTimers::NextDue(std::uint64_t until) const {
  std::optional<TimerId> next;
  const Timer* best = nullptr;
  for (const auto& [id, timer] : timers_) {
    if (timer.due > until) continue;
    if (!best || timer.due < best->due || (timer.due == best->due && timer.order < best->order)) {
      best = &timer;
      next = id;
    }
  }
  return next;
}

void VirtualTimers::AdvanceTo(std::uint64_t moment) {
  const std::uint64_t now = Now();
  // A handler's nested wait may already have moved time past `moment`; the late timer then fires
  // at the present time.
  if (moment <= now) return;
  clock_.Advance(static_cast<std::uint32_t>(moment - now));
  Now();
}

void VirtualTimers::Fire(TimerId id) {
  Timer& timer = timers_.at(id);
  const std::uint64_t now = Now();
  // The next period starts now; a handler that kills or sets its own timer
  // overrides this.
  timer.due = now + timer.period;
  // The due time has already moved on, so the refused timer is not picked again at this same
  // moment, which would keep the run loop from ending.
  if (running_.contains(id)) {
    ++refusedReentries_;
    return;
  }
  if (beforeEachFiring_) beforeEachFiring_();
  history_.push_back({Now(), id, Entry::Kind::kFire, 0});
  if (!handler_) return;
  running_.insert(id);
  handler_(id);
  running_.erase(id);
}

void VirtualTimers::RunFor(std::uint32_t ms) {
  const std::uint64_t until = Now() + ms;
  while (const std::optional<TimerId> next = NextDue(until)) {
    AdvanceTo(timers_.at(*next).due);
    Fire(*next);
  }
  AdvanceTo(until);
}

bool VirtualTimers::RunUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
  const std::uint64_t until = Now() + limitMs;
  if (done()) return true;
  while (const std::optional<TimerId> next = NextDue(until)) {
    AdvanceTo(timers_.at(*next).due);
    Fire(*next);
    if (done()) return true;
  }
  AdvanceTo(until);
  return done();
}

}  // namespace kestrel
