// Error reporting and the one retry scheme of the program.
//
// An operation that traps errors runs its body under RunTrapped and wraps
// every step that can fail in Step. A failing step shows ReportError; Retry
// runs that same step again (as often as the administrator asks), and the
// operation goes on after it once it succeeds; OK or Cancel end the whole
// operation at once, keeping what the earlier steps did. A routine that does
// not trap errors uses no Step: its error ends it and fails the caller's
// step, which then runs the routine again from its start.
#ifndef ZT_ADMIN_GUI_SHELL_ERRORS_H
#define ZT_ADMIN_GUI_SHELL_ERRORS_H

#include <functional>
#include <string>

namespace zt::admin::gui {

// The text, " (", the number in upper-case hexadecimal without prefix or
// leading zeros (a negative number as eight digits), ")."
std::string AppendErrorCode(const std::string& text, long number);

// Shows the error and returns the button pressed: Retry (4) or Cancel (2)
// for the object model's failed RPC calls (class 8100), OK (1) otherwise.
// Resets a busy mouse pointer first. A failure of the report itself shows
// "Internal application error." and returns OK.
int ReportError(long number, const std::string& description, const std::string& source);

// Runs the operation's body; true when it ran to its end, false when a step
// failed and the administrator ended it (OK or Cancel). An error raised
// outside any Step is reported once and also ends the operation.
bool RunTrapped(const std::function<void()>& body);

// One step of a trapping operation (only inside RunTrapped's body): runs it,
// and on an error reports it; Retry runs it again, any other answer ends the
// operation.
void Step(const std::function<void()>& step);

// Value-returning form of Step.
template <class T>
T StepValue(const std::function<T()>& step) {
  T value{};
  Step([&] { value = step(); });
  return value;
}

// Makes ReportError the report of errors that escape an event handler with
// no trap of its own; the event then ends.
void InstallErrorReporter();

}  // namespace zt::admin::gui

#endif
