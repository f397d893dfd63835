// Timers on the platform clock. In a program they fire from the message loop
// as the clock passes their time; while the clock is fixed (tests) only
// AdvanceClock moves it, and every due timer fires then, in time order.
#ifndef ZT_PLATFORM_UI_TIMERS_H
#define ZT_PLATFORM_UI_TIMERS_H
#pragma GCC visibility push(default)

#include <functional>

namespace zt::ui {

// A timer that fires every interval (ms, > 0) from now until cancelled; the
// id for CancelTimer.
int ScheduleTimer(int interval, std::function<void()> fire);
void CancelTimer(int id);

// Fires the timers whose time has come by the clock (the message loop).
void FireDueTimers();

// Moves the fixed clock on by the milliseconds (fixing it at now first when
// it runs free), firing each timer at its due time, earliest first, timers
// due together in the order they were scheduled. A timer that a handler
// stops or restarts takes effect for the rest of the advance.
void AdvanceClock(int milliseconds);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
