// The output stages: trace file, message box, debug output.
#include <fcntl.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "common/trace/trace.h"
#include "common/trace/trace_state.h"
#include "platform/base/debug_output.h"
#include "platform/base/last_error.h"
#include "platform/base/message_box.h"

extern "C" {

void TraceOpenFile(const char* name) {
  LastErrorSaver keep;
  TraceState& state = TheTraceState();
  if (!name || !*name || state.file.load()) return;
  FILE* file = nullptr;
  if (strcasecmp(name, "con") == 0) {
    // The console: our own descriptor of standard output, so closing the trace
    // file never closes stdout.
    const int fd = dup(STDOUT_FILENO);
    if (fd >= 0 && !(file = fdopen(fd, "w"))) close(fd);
  } else {
    // Traces can tell more than the program shows: a new file is its owner's only.
    const int fd = open(name, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0 && !(file = fdopen(fd, "a+"))) close(fd);
  }
  if (!file) return;
  std::setvbuf(file, nullptr, _IONBF, 0);
  FILE* none = nullptr;
  // The first successful open wins, also against a concurrent one.
  if (!state.file.compare_exchange_strong(none, file)) std::fclose(file);
}

void TraceWriteFile(const char* text) {
  FILE* file = TheTraceState().file.load();
  if (file && text) std::fwrite(text, 1, std::strlen(text), file);
}

void TraceDialog(int level, const char* text) {
  TraceState& state = TheTraceState();
  if (!state.dialog_level_read.exchange(true)) {
    // A value that is no number counts as 0.
    if (const char* value = std::getenv("ZT_DIALOGLEVEL")) state.dialog_level = std::atoi(value);
  }
  if (level <= state.dialog_level.load()) MessageBoxShow("**DEBUG**", text, MB_OK | MB_SETFOREGROUND);
}

void TraceOutput(int level, const char* text) {
  LastErrorSaver keep;
  if (!text) return;
  TraceState& state = TheTraceState();
  if (!state.environment_file_read.exchange(true)) {
    if (const char* name = std::getenv("ZT_DEBUGFILE")) TraceOpenFile(name);
  }
  TraceWriteFile(text);
  TraceDialog(level, text);
  OutputDebugStringA(text);
}

}  // extern "C"
