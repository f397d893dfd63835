// The trace object of the class library. Lines of at least the level of the
// key "Trace" of section "Zentra" in zentra.ini go to the trace file (key
// "Tracefile", default "FAXTRACE.LOG"); 0 or no key writes none. Lines of
// level 900 (warnings) and above also go to the error log (key "Errorfile",
// default "FAXERROR.LOG"). Names without a folder lie in the folder of the
// key "LogDir", by default the Windows directory. A line carries date,
// time, level, source file and line, and the scope.
#ifndef ZT_LEGACY_RPCCLASSES_TTRACE_H
#define ZT_LEGACY_RPCCLASSES_TTRACE_H

#include <mutex>
#include <string>

class T_TRACE {
 public:
  // Levels the library and its callers write.
  static constexpr int kInfo = 200;
  static constexpr int kEntry = 500;
  static constexpr int kExit = 600;
  static constexpr int kWarning = 900;

  // Writes one line; never fails towards the caller.
  void tracePrintf(const char* source, int line, const char* scope, int level, const char* format, ...)
      __attribute__((format(printf, 6, 7)));

  // Reads the settings again (they are read once, before the first line).
  void reload();

  std::string traceFile();
  std::string errorFile();
  int traceLevel();

 private:
  void LoadLocked();

  std::mutex mutex_;
  bool loaded_ = false;
  int level_ = 0;
  std::string trace_file_;
  std::string error_file_;
};

extern T_TRACE TTrace;

// Entry and exit lines of a method: "<-- NAME()" at 500 on construction,
// "--> NAME()" at 600 on destruction.
class TraceMethod {
 public:
  TraceMethod(const char* source, int line, const char* name);
  ~TraceMethod();
  TraceMethod(const TraceMethod&) = delete;
  TraceMethod& operator=(const TraceMethod&) = delete;

 private:
  const char* source_;
  int line_;
  const char* name_;
};

#define ZT_TRACE_METHOD(name) TraceMethod zt_trace_method_(__FILE__, __LINE__, name)

#endif
