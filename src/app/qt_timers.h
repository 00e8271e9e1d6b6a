#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/timers.h"

namespace kestrel {

// The program's timers on Qt's event loop: one QTimer per id, firing every
// period until it is killed, as window timers do. WaitPumping runs a nested
// event loop, so timers, paints and button clicks are served while a move
// waits between its clicks.
class QtTimers : public Timers {
 public:
  QtTimers() = default;
  ~QtTimers() override;
  QtTimers(const QtTimers&) = delete;
  QtTimers& operator=(const QtTimers&) = delete;

  void SetHandler(Handler handler) override { handler_ = std::move(handler); }
  void Set(TimerId id, std::uint32_t ms) override;
  void Kill(TimerId id) override;
  bool IsSet(TimerId id) const override;
  void WaitPumping(std::uint32_t ms) override;

 private:
  void Fire(TimerId id);

  Handler handler_;
  std::map<TimerId, std::unique_ptr<QTimer>> timers_;
};

}  // namespace kestrel
