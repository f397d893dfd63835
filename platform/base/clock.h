// The clock everything that prints or stamps a time reads. Tests fix it.
#ifndef ZT_PLATFORM_BASE_CLOCK_H
#define ZT_PLATFORM_BASE_CLOCK_H
#pragma GCC visibility push(default)

#include <chrono>

#include "platform/base/win_types.h"

// A broken-down local time; month 1..12, day 1..31.
struct LocalTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 4;  // 0 = Sunday
};

// The current instant: the fixed one while the clock is fixed, else the
// system's.
std::chrono::system_clock::time_point ClockNow();

// ClockNow() as local time in the process's time zone.
LocalTime ClockLocalNow();

// Fixes the clock at an instant until ClockRelease.
void ClockFix(std::chrono::system_clock::time_point at);

// Fixes the clock so that ClockLocalNow() gives local (its weekday is
// recomputed); false, clock unchanged, when local names no time.
bool ClockFixLocal(const LocalTime& local);

// Lets the clock run with the system's again.
void ClockRelease();

// True while the clock is fixed (what waits on it, such as timers, must then
// be moved on by whoever fixed it).
bool ClockIsFixed();

// Moves a fixed clock on by the given time (waking what sleeps on it); no
// effect on a running clock.
void ClockAdvance(std::chrono::milliseconds by);

// Waits ms milliseconds of the clock: of real time while it runs; while it
// is fixed, until somebody has moved it on that far (or released it).
void Sleep(DWORD ms);

// How many threads sleep on the fixed clock now, so a test can move it on
// once the sleep it means has begun.
int ClockSleepers();

// Waits (for real, briefly yielding) until at least count threads sleep on
// the fixed clock; false when that has not happened within timeout.
bool ClockAwaitSleepers(int count, std::chrono::milliseconds timeout);

#pragma GCC visibility pop
#endif
