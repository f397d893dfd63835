// The runtime's error object and error trapping. An error is a number, a
// description and a source; raising one throws VbError, which the trap of the
// procedure or the event boundary catches (it never crosses a library
// boundary: the forms dialect lives in the program).
#ifndef ZT_PLATFORM_UI_FORMS_ERR_H
#define ZT_PLATFORM_UI_FORMS_ERR_H
#pragma GCC visibility push(default)

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>

namespace zt::ui {

// The error numbers the programs name.
inline constexpr long vbErrInvalidProcedureCall = 5;
inline constexpr long vbErrOverflow = 6;
inline constexpr long vbErrSubscriptOutOfRange = 9;
inline constexpr long vbErrTypeMismatch = 13;
inline constexpr long vbErrBadFileNameOrNumber = 52;
inline constexpr long vbErrFileNotFound = 53;
inline constexpr long vbErrFileAlreadyOpen = 55;
inline constexpr long vbErrPathFileAccess = 75;
inline constexpr long vbErrObjectNotSet = 91;
inline constexpr long vbErrInvalidPropertyValue = 380;
inline constexpr long vbErrPropertyReadOnly = 383;
inline constexpr long vbErrFormAlreadyShown = 400;
inline constexpr long cdlCancel = 32755;
inline constexpr long ccIndexOutOfBounds = 35600;
inline constexpr long ccElementNotFound = 35601;
inline constexpr long ccKeyNotUnique = 35602;

// The runtime's text for its own error numbers; "Application-defined or
// object-defined error" for any other.
std::string ErrorDescription(long number);

class VbError : public std::exception {
 public:
  VbError(long number, std::string description, std::string source);
  long Number() const { return number_; }
  const std::string& Description() const { return description_; }
  const std::string& Source() const { return source_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  long number_;
  std::string description_;
  std::string source_;
};

// The Err object, one per thread.
class ErrObject {
 public:
  long Number = 0;
  std::string Description;
  std::string Source;
  // Sets the object and throws. An empty source becomes App.Title, an empty
  // description the runtime's text for the number.
  [[noreturn]] void Raise(long number, const std::string& source = {}, const std::string& description = {});
  void Clear();
};
ErrObject& Err();

// Raises a runtime error of the forms runtime itself (source App.Title).
[[noreturn]] void RaiseError(long number);

// The program's error report for an error that escapes an event handler; it
// gets the Err object as the error left it. Without one the error is written
// to stderr. The event ends; the program and any modal loop go on.
using ErrorReporter = std::function<void(const ErrObject&)>;
void SetErrorReporter(ErrorReporter reporter);

// Runs an event handler at the event's boundary: an error that escapes it goes
// to the reporter.
void RunEvent(const std::function<void()>& handler);

// A procedure's error trap: runs the step; on an error sets Err, returns
// false. On success Err is cleared and the result is true.
bool Trap(const std::function<void()>& step);

// "Resume next": runs each step, skipping any that fails (Err keeps the last
// failure).
void ResumeNext(std::initializer_list<std::function<void()>> steps);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
