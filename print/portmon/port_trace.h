// The port monitor's own trace: its lines carry a prefix of the local time
// (on the platform clock), the process, the level's letter, the source and
// the line. A line at or below the current level (2 at start) goes to the
// filter hook, which may suppress it, then to the trace file, the "**DEBUG**"
// box up to the dialog level and the debug output. The thread's last error
// is kept across a trace call.
#ifndef ZT_PRINT_PORTMON_PORT_TRACE_H
#define ZT_PRINT_PORTMON_PORT_TRACE_H

#include <string>

namespace portmon {

enum TraceLevel { kTraceError = 0, kTraceWarning = 1, kTraceDebug = 2, kTraceCall = 3 };

// False suppresses the line; null removes the hook.
using TraceFilter = bool (*)(int level, const char* text);
void PortTraceSetFilter(TraceFilter filter);
void PortTraceSetLevel(int level);

// "hh:mm:ss MM/DD/YYYY\n<pid>:00:<letter>><source>, <line>:\r\n".
std::string PortTracePrefix(int level, const char* source, int line);

// The prefix, then the formatted message.
void PortTrace(const char* source, int line, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The formatted message alone.
void PortTracePlain(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace portmon

#define PORT_TRACE(level, ...) ::portmon::PortTrace("portmon", __LINE__, level, __VA_ARGS__)

#endif
