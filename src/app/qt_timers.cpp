/*
 * Keeps one QTimer per id, made by the first Set and reused afterwards: Kill only stops it, and
 * each timeout goes through Fire to the shared handler.
 */
#include "app/qt_timers.h"

#include <QEventLoop>
#include <limits>

namespace kestrel {

QtTimers::~QtTimers() {
  for (auto& [id, timer] : timers_) timer->stop();
}

void QtTimers::Set(TimerId id, std::uint32_t ms) {
  std::unique_ptr<QTimer>& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    // Connected once, at creation, so setting the id again does not double its calls.
    QObject::connect(timer.get(), &QTimer::timeout, [this, id] { Fire(id); });
  }
  // QTimer takes an int here, so longer periods are cut to its maximum instead of turning
  // negative.
  constexpr auto kLongest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  // A restart begins the period anew, as setting a running window timer does.
  timer->start(static_cast<int>(std::min(ms, kLongest)));
}

void QtTimers::Kill(TimerId id) {
  const auto it = timers_.find(id);
  if (it != timers_.end()) it->second->stop();
}

bool QtTimers::IsSet(TimerId id) const {
  const auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

void QtTimers::WaitPumping(std::uint32_t ms) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(std::min<std::uint32_t>(ms, 24u * 3600u * 1000u)),
                     Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

void QtTimers::Fire(TimerId id) {
  // A timeout with no handler set is dropped.
  if (handler_) handler_(id);
}

}  // namespace kestrel
