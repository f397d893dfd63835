/*
 * Carries runtime errors from where they are raised to the boundary that handles them. Raising
 * fills the thread's Err object and throws a VbError with the same values. RunEvent, Trap and
 * ResumeNext catch it, copy it back into Err and then report it, return false or go on with the
 * next step. They differ in what success does to Err: Trap clears it, the other two leave it as it
 * was.
 */
#include "platform/ui/forms/err.h"

#include <cstdio>
#include <map>

#include "platform/ui/forms/app.h"

namespace zt::ui {
namespace {

// An empty reporter is the starting state and means that RunEvent writes to stderr.
ErrorReporter& Reporter() {
  static ErrorReporter reporter;
  return reporter;
}

// The exception has its own copy of the values, so Err is right again even if code that ran while
// the stack unwound changed it.
void Capture(const VbError& error) {
  ErrObject& err = Err();
  err.Number = error.Number();
  err.Description = error.Description();
  err.Source = error.Source();
}

// What any other exception becomes: the runtime's "internal error" (51).
void CaptureOther(const char* what) {
  ErrObject& err = Err();
  err.Number = 51;
  err.Description = std::string("Internal error: ") + what;
  err.Source = App().Title;
}

}  // namespace

std::string ErrorDescription(long number) {
  static const std::map<long, const char*> kTexts = {
      {3, "Return without GoSub"},
      {5, "Invalid procedure call or argument"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {11, "Division by zero"},
      {13, "Type mismatch"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {55, "File already open"},
      {57, "Device I/O error"},
      {61, "Disk full"},
      {67, "Too many files"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {91, "Object variable or With block variable not set"},
      {340, "Control array element does not exist"},
      {364, "Object was unloaded"},
      {380, "Invalid property value"},
      {383, "'Text' property is read-only"},
      {400, "Form already displayed; can't show modally"},
      {32755, "Cancel was selected."},
      {35600, "Index out of bounds"},
      {35601, "Element not found"},
      {35602, "Key is not unique in collection"},
  };
  auto it = kTexts.find(number);
  return it != kTexts.end() ? it->second : "Application-defined or object-defined error";
}

VbError::VbError(long number, std::string description, std::string source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {}

ErrObject& Err() {
  // One object per thread, so an error on one thread does not overwrite another's.
  thread_local ErrObject err;
  return err;
}

void ErrObject::Raise(long number, const std::string& source, const std::string& description) {
  Number = number;
  // Raise(13) alone yields the description "Type mismatch" and the application's title as source.
  Source = source.empty() ? App().Title : source;
  Description = description.empty() ? ErrorDescription(number) : description;
  throw VbError(Number, Description, Source);
}

void ErrObject::Clear() {
  Number = 0;
  Description.clear();
  Source.clear();
}

void RaiseError(long number) { Err().Raise(number); }

void SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

void RunEvent(const std::function<void()>& handler) {
  if (!handler) return;
  bool failed = false;
  try {
    handler();
  } catch (const VbError& error) {
    // VbError derives from std::exception, so its handler must stand first; otherwise its number
    // would be lost and become 51.
    Capture(error);
    failed = true;
  } catch (const std::exception& error) {
    CaptureOther(error.what());
    failed = true;
  }
  // The report is made after the catch blocks have ended, and it reads the error from Err, not
  // from the exception.
  if (!failed) return;
  if (Reporter()) {
    // The report itself runs at a boundary: a failing reporter must not end
    // the program either.
    try {
      Reporter()(Err());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "error report failed: %s\n", error.what());
    }
  } else {
    std::fprintf(stderr, "%s: %s (%ld)\n", Err().Source.c_str(), Err().Description.c_str(), Err().Number);
  }
}

bool Trap(const std::function<void()>& step) {
  try {
    step();
  } catch (const VbError& error) {
    Capture(error);
    return false;
  } catch (const std::exception& error) {
    CaptureOther(error.what());
    return false;
  }
  // A success wipes an older error, so Err after Trap speaks of this step alone.
  Err().Clear();
  return true;
}

// Err is not cleared at the start or after a step that succeeds. A caller that wants to know
// whether something failed must clear it first.
void ResumeNext(std::initializer_list<std::function<void()>> steps) {
  for (const auto& step : steps) {
    try {
      step();
    } catch (const VbError& error) {
      Capture(error);
    } catch (const std::exception& error) {
      CaptureOther(error.what());
    }
  }
}

}  // namespace zt::ui
