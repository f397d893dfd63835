// The trace channel's process-wide state, shared by its sources.
#ifndef ZT_COMMON_TRACE_TRACE_STATE_H
#define ZT_COMMON_TRACE_TRACE_STATE_H
#pragma GCC visibility push(default)

#include <atomic>
#include <cstdio>

struct TraceState {
  std::atomic<int> level{2};
  std::atomic<FILE*> file{nullptr};
  std::atomic<bool> environment_file_read{false};
  std::atomic<int> dialog_level{-1};  // -1: no message box
  std::atomic<bool> dialog_level_read{false};
};

TraceState& TheTraceState();

// Back to the state at load: level 2, no file (an open one is closed), the
// environment variables unread (tests).
void TraceResetState();

#pragma GCC visibility pop
#endif
