/*
 * Raises Tick through a scheduled callback that is dropped and set up afresh whenever a setting
 * changes.
 */
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/timers.h"

namespace zt::ui {

Timer::Timer() = default;

Timer::~Timer() {
  // The callback holds a bare this, so it must not outlive the control.
  if (timer_id_) CancelTimer(timer_id_);
}

void Timer::Interval(int milliseconds) {
  if (milliseconds < 0 || milliseconds > 65535) RaiseError(vbErrInvalidPropertyValue);
  interval_ = milliseconds;
  Reschedule();
}

void Timer::Enabled(bool enabled) {
  Control::Enabled(enabled);
  Reschedule();
}

void Timer::Detached() {
  if (timer_id_) CancelTimer(timer_id_);
  timer_id_ = 0;
}

// Every change of Interval or Enabled starts the count anew.
void Timer::Reschedule() {
  if (timer_id_) CancelTimer(timer_id_);
  timer_id_ = 0;
  // An interval of 0 counts as off, even while Enabled is true.
  if (!Alive() || !Control::Enabled() || interval_ == 0) return;
  timer_id_ = ScheduleTimer(interval_, [this] { Raise(Tick); });
}

std::string Timer::DumpState() const {
  return "interval=" + std::to_string(interval_) + (timer_id_ ? " running" : "");
}

}  // namespace zt::ui
