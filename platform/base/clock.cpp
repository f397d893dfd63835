/*
 * Gives the time from the system or from a fixed instant held in two atomics, and lets threads
 * sleep against either. A fixed clock stands still until it is set anew, advanced or released, and
 * each such change wakes its sleepers to test their deadlines again. The sleeper count is guarded
 * by g_sleep_lock, and a second condition variable reports its growth to ClockAwaitSleepers.
 */
#include "platform/base/clock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdint>
#include <ctime>

namespace {

std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_fixed_ns{0};
// Wakes the sleepers of a fixed clock when it moves or is released.
std::mutex g_sleep_lock;
std::condition_variable g_moved;
std::condition_variable g_sleeping;
int g_sleepers = 0;

void NotifyMoved() {
  // Taking the lock keeps the notification from falling between a sleeper's test and its wait,
  // where it would be lost.
  std::lock_guard<std::mutex> hold(g_sleep_lock);
  g_moved.notify_all();
}

}  // namespace

std::chrono::system_clock::time_point ClockNow() {
  if (g_fixed.load(std::memory_order_acquire)) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::nanoseconds(g_fixed_ns.load(std::memory_order_relaxed))));
  }
  return std::chrono::system_clock::now();
}

LocalTime ClockLocalNow() {
  const auto now = ClockNow();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  int millis = static_cast<int>(ms % 1000);
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms becomes second -1
  // and 999 ms.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm tm{};
  LocalTime local;
  if (!localtime_r(&seconds, &tm)) return local;
  local.year = tm.tm_year + 1900;
  local.month = tm.tm_mon + 1;
  local.day = tm.tm_mday;
  local.hour = tm.tm_hour;
  local.minute = tm.tm_min;
  local.second = tm.tm_sec;
  local.millisecond = millis;
  local.weekday = tm.tm_wday;
  return local;
}

void ClockFix(std::chrono::system_clock::time_point at) {
  g_fixed_ns.store(std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count(),
                   std::memory_order_relaxed);
  // Stored after the instant, with release order, so a reader that sees the flag also sees the
  // instant.
  g_fixed.store(true, std::memory_order_release);
  NotifyMoved();
}

bool ClockFixLocal(const LocalTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // Lets mktime work out whether daylight saving time applies.
  tm.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&tm);
  if (seconds == static_cast<std::time_t>(-1)) return false;  // also one second before 1970: never needed
  ClockFix(std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(local.millisecond));
  return true;
}

void ClockRelease() {
  g_fixed.store(false, std::memory_order_release);
  NotifyMoved();
}

void ClockAdvance(std::chrono::milliseconds by) {
  if (!ClockIsFixed()) return;
  ClockFix(ClockNow() + by);
}

void Sleep(DWORD ms) {
  if (ms == 0) return;
  if (!ClockIsFixed()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // The deadline is taken before the thread is counted, so a test that awaits the sleeper and then
  // advances by ms reaches it. Smaller steps add up: 200 and 300 end a sleep of 500.
  const auto until = ClockNow() + std::chrono::milliseconds(ms);
  std::unique_lock<std::mutex> hold(g_sleep_lock);
  ++g_sleepers;
  g_sleeping.notify_all();
  g_moved.wait(hold, [&] { return !ClockIsFixed() || ClockNow() >= until; });
  --g_sleepers;
}

int ClockSleepers() {
  std::lock_guard<std::mutex> hold(g_sleep_lock);
  return g_sleepers;
}

bool ClockAwaitSleepers(int count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(g_sleep_lock);
  return g_sleeping.wait_for(hold, timeout, [&] { return g_sleepers >= count; });
}

bool ClockIsFixed() { return g_fixed.load(std::memory_order_acquire); }
