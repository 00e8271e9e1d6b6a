#pragma once

#include <cstdint>
#include <functional>

namespace kestrel {

// Timers are named by small numbers, as window timers are.
using TimerId = std::int32_t;

// Timers of the program's event loop. Every timer calls the one handler with
// its id; a timer fires every period until it is killed, and setting a timer
// that runs restarts its period. Handlers run on the UI thread, one at a
// time, except that a handler which waits through WaitPumping lets other
// timers' handlers run inside that wait.
//
// A handler that must not run inside itself kills its own timer before any
// work that can wait, and sets it again at the end.
class Timers {
 public:
  using Handler = std::function<void(TimerId)>;

  virtual ~Timers() = default;

  // The handler every timer calls. Set once, before the first Set.
  virtual void SetHandler(Handler handler) = 0;
  // Starts timer `id` with a period of `ms` milliseconds, or restarts it
  // with that period when it runs already.
  virtual void Set(TimerId id, std::uint32_t ms) = 0;
  // Stops timer `id`; nothing happens when it does not run.
  virtual void Kill(TimerId id) = 0;
  // Whether timer `id` runs.
  virtual bool IsSet(TimerId id) const = 0;
  // Waits `ms` milliseconds while timers that come due are served.
  virtual void WaitPumping(std::uint32_t ms) = 0;
};

}  // namespace kestrel
