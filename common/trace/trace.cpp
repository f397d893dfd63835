// Line formatting: the prefix, the level filter and the line buffer.
#include "common/trace/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/trace/trace_state.h"
#include "platform/base/clock.h"
#include "platform/base/last_error.h"

namespace {

// TraceSetLevel and the print functions take any int, and a negative level passes the filter at
// the default setting, so both ends of the range are checked before the table is read.
const char* LetterOf(int level) {
  static const char* const kLetters[] = {"E", "W", "D", "C"};
  return level >= 0 && level < 4 ? kLetters[level] : "?";
}

// Returns a pointer into file itself, just behind its last separator of either kind: "a/b\c.cpp"
// gives "c.cpp", and a name without one comes back whole.
const char* BaseName(const char* file) {
  if (!file) return "";
  const char* base = file;
  for (const char* p = file; *p; ++p) {
    if (*p == '\\' || *p == '/') base = p + 1;
  }
  return base;
}

// Relaxed order is enough because the level is a lone number that announces no other data.
bool Wanted(int level) { return level <= TheTraceState().level.load(std::memory_order_relaxed); }

// Appends the message at used; a message cut at the buffer's end keeps its
// final line end so the next line still starts on a line of its own.
void AppendMessage(char* line, size_t used, const char* format, va_list args) {
  if (used >= TRACE_LINE_CHARS - 1) return;
  const int wanted = std::vsnprintf(line + used, TRACE_LINE_CHARS - used, format ? format : "", args);
  // vsnprintf returns the length the whole message would have had. With used at 30, a message of
  // 993 characters just fits beside the terminator, while 994 reaches 1024 and counts as cut.
  if (wanted > 0 && used + static_cast<size_t>(wanted) >= TRACE_LINE_CHARS) {
    const size_t length = std::strlen(format ? format : "");
    // Index 1022 is the last character before the terminator at 1023, so the line end replaces a
    // character of the message.
    if (length > 0 && format[length - 1] == '\n') line[TRACE_LINE_CHARS - 2] = '\n';
  }
}

}  // namespace

TraceState& TheTraceState() {
  static TraceState* state = new TraceState;  // static destructors may still trace
  return *state;
}

void TraceResetState() {
  TraceState& state = TheTraceState();
  state.level = 2;
  // Exchanging the pointer for null before closing hands the stream to one caller only, so it
  // cannot be closed twice.
  if (FILE* file = state.file.exchange(nullptr)) std::fclose(file);
  state.environment_file_read = false;
  state.dialog_level = -1;
  state.dialog_level_read = false;
}

extern "C" {

void TraceSetLevel(int level) { TheTraceState().level.store(level, std::memory_order_relaxed); }

void TracePrintf(const char* file, int line, int level, const char* format, ...) {
  // Stands before the level check so that the early return is covered as well.
  LastErrorSaver keep;
  if (!Wanted(level)) return;
  const LocalTime now = ClockLocalNow();
  char text[TRACE_LINE_CHARS];
  int used = std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d %s[%s:%d] ", now.month, now.day,
                           now.year % 100, now.hour, now.minute, now.second, LetterOf(level), BaseName(file), line);
  if (used < 0) return;
  // snprintf also reports the uncut length, which a long file name can push past the buffer.
  // Clamped to 1023, it makes AppendMessage return at once and the cut prefix goes out alone.
  if (static_cast<size_t>(used) >= sizeof text) used = sizeof text - 1;
  va_list args;
  va_start(args, format);
  AppendMessage(text, static_cast<size_t>(used), format, args);
  va_end(args);
  TraceOutput(level, text);
}

void TracePrintfPlain(const char* /*file*/, int /*line*/, int level, const char* format, ...) {
  LastErrorSaver keep;
  if (!Wanted(level)) return;
  char text[TRACE_LINE_CHARS];
  // Leaves TraceOutput a terminated text even when formatting writes nothing.
  text[0] = '\0';
  va_list args;
  va_start(args, format);
  AppendMessage(text, 0, format, args);
  va_end(args);
  TraceOutput(level, text);
}

}  // extern "C"
