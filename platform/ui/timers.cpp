/*
 * Keeps timers as entries with a due time on the platform clock. FireUntil fires them for both
 * ways in: FireDueTimers, started by a single Qt timer while the clock runs, and AdvanceClock,
 * which moves a fixed clock from one due time to the next. Scheduling, cancelling and firing end
 * in Arm, which sets the Qt timer anew or stops it. The one queue they share has no lock, so the
 * calls belong on one thread.
 */
#include "platform/ui/timers.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <map>

#include "platform/base/clock.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

struct Entry {
  int interval;
  std::int64_t due;
  std::uint64_t order;
  std::function<void()> fire;
};

struct Queue {
  std::map<int, Entry> entries;
  int next_id = 0;
  std::uint64_t next_order = 0;
  QTimer* waker = nullptr;
};

Queue& TheQueue() {
  // Never deleted, so a timer can still be cancelled while static objects are destroyed at exit.
  static Queue* queue = new Queue;
  return *queue;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(ClockNow().time_since_epoch()).count();
}

void FixMs(std::int64_t ms) { ClockFix(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))); }

// In a program, one toolkit timer wakes the loop at the next due time.
void Arm() {
  Queue& queue = TheQueue();
  if (!QCoreApplication::instance()) return;
  if (!queue.waker) {
    queue.waker = new QTimer;
    queue.waker->setSingleShot(true);
    queue.waker->setTimerType(Qt::PreciseTimer);
    QObject::connect(queue.waker, &QTimer::timeout, [] { FireDueTimers(); });
  }
  if (ClockIsFixed() || queue.entries.empty()) {
    queue.waker->stop();
    return;
  }
  std::int64_t next = INT64_MAX;
  for (auto& [id, entry] : queue.entries) next = std::min(next, entry.due);
  // The wait is capped at 2^30 ms, about 12 days, to fit an int; waking too early fires nothing
  // and arms again.
  queue.waker->start(static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(next - NowMs(), 1 << 30))));
}

// Fires, earliest first, every timer due at or before the limit.
void FireUntil(std::int64_t limit, bool move_clock) {
  Queue& queue = TheQueue();
  // The entries are searched afresh in each round, because a handler may add or cancel timers.
  for (;;) {
    int found = 0;
    const Entry* best = nullptr;
    for (auto& [id, entry] : queue.entries) {
      if (entry.due > limit) continue;
      if (!best || entry.due < best->due || (entry.due == best->due && entry.order < best->order)) {
        best = &entry;
        found = id;
      }
    }
    if (!best) break;
    Entry& entry = queue.entries.at(found);
    if (move_clock && entry.due > NowMs()) FixMs(entry.due);
    // Counted from the due time, not from now, so no tick is lost: interval 10, due at 10 and
    // limit 35 fires for 10, 20 and 30.
    entry.due += entry.interval;
    entry.order = ++queue.next_order;
    const std::function<void()> fire = entry.fire;  // the handler may cancel its own entry
    DispatchScope scope;
    fire();
  }
}

}  // namespace

int ScheduleTimer(int interval, std::function<void()> fire) {
  Queue& queue = TheQueue();
  const int id = ++queue.next_id;
  queue.entries[id] = Entry{interval < 1 ? 1 : interval, NowMs() + (interval < 1 ? 1 : interval), ++queue.next_order,
                            std::move(fire)};
  Arm();
  return id;
}

void CancelTimer(int id) {
  TheQueue().entries.erase(id);
  Arm();
}

void FireDueTimers() {
  FireUntil(NowMs(), false);
  Arm();
}

void AdvanceClock(int milliseconds) {
  if (!ClockIsFixed()) FixMs(NowMs());
  const std::int64_t target = NowMs() + (milliseconds > 0 ? milliseconds : 0);
  FireUntil(target, true);
  if (NowMs() < target) FixMs(target);
  Arm();
}

}  // namespace zt::ui
