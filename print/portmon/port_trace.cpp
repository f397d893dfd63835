/*
 * Builds trace lines and hands them on. A call first saves the thread's error state, drops lines
 * above the current level, formats the rest, then passes them through the filter to the trace
 * output. Level and filter are atomics, so they can change while other threads trace.
 */
#include "print/portmon/port_trace.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "common/trace/trace.h"
#include "platform/base/clock.h"
#include "platform/base/last_error.h"
#include "platform/base/win_error.h"

namespace portmon {
namespace {

std::atomic<int> g_level{kTraceDebug};
std::atomic<TraceFilter> g_filter{nullptr};

// Formats twice: the first pass only measures, on a copy, because reading a va_list uses it up. An
// empty or failed result gives an empty string.
std::string Format(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  if (size <= 0) return {};
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(size));
  return text;
}

// The thread's Windows last error and errno, as they were.
class ErrorsKept {
 public:
  ErrorsKept() : windows_(GetLastError()) {}
  ~ErrorsKept() { SetLastError(windows_); }

 private:
  DWORD windows_;
  LastErrorSaver errno_;
};

void Emit(int level, const std::string& text) {
  // Loaded once, so that a filter removed by another thread cannot turn null between the test and
  // the call.
  const TraceFilter filter = g_filter.load();
  if (filter && !filter(level, text.c_str())) return;
  TraceOutput(level, text.c_str());
}

}  // namespace

void PortTraceSetFilter(TraceFilter filter) { g_filter.store(filter); }
void PortTraceSetLevel(int level) { g_level.store(level); }

std::string PortTracePrefix(int level, const char* source, int line) {
  static const char kLetters[] = "EWDC";
  // Level 2 gives 'D'; a level outside 0 to 3 gives '?' instead of reading past the letters.
  const char letter = level >= 0 && level <= 3 ? kLetters[level] : '?';
  const LocalTime now = ClockLocalNow();
  char prefix[128];
  std::snprintf(prefix, sizeof prefix, "%02d:%02d:%02d %02d/%02d/%04d\n%04x:%02d:%c>%s, %d:\r\n", now.hour,
                now.minute, now.second, now.month, now.day, now.year, static_cast<unsigned>(getpid()), 0, letter,
                source, line);
  return prefix;
}

void PortTrace(const char* source, int line, int level, const char* format, ...) {
  // Must come first, so that the errors are restored on the early return too.
  ErrorsKept keep;
  if (level > g_level.load()) return;
  va_list args;
  va_start(args, format);
  const std::string text = PortTracePrefix(level, source, line) + Format(format, args);
  va_end(args);
  Emit(level, text);
}

void PortTracePlain(int level, const char* format, ...) {
  ErrorsKept keep;
  if (level > g_level.load()) return;
  va_list args;
  va_start(args, format);
  const std::string text = Format(format, args);
  va_end(args);
  Emit(level, text);
}

}  // namespace portmon
