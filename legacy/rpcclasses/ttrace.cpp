/*
 * Writes trace and error lines to two text files chosen by the settings. The public methods take
 * the mutex and then call LoadLocked, which reads the settings on first use. TraceMethod brackets
 * a method's run by calling tracePrintf on construction and destruction.
 */
#include "legacy/rpcclasses/ttrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/base/clock.h"
#include "platform/base/last_error.h"
#include "platform/base/profile.h"

T_TRACE TTrace;

namespace {

constexpr char kIni[] = "zentra.ini";
constexpr char kSection[] = "Zentra";

std::string Setting(const char* key, const char* fallback) {
  char value[260];
  GetPrivateProfileString(kSection, key, fallback, value, sizeof value, kIni);
  return value;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return name;
  return folder + "/" + name;
}

// The file is opened and closed for a single line; if it cannot be opened, the line is dropped
// silently.
void Append(const std::string& path, const char* text) {
  if (FILE* file = std::fopen(path.c_str(), "a")) {
    std::fputs(text, file);
    std::fclose(file);
  }
}

const char* BaseName(const char* path) {
  const char* base = path ? path : "";
  for (const char* p = base; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}

}  // namespace

// The caller must hold mutex_. It is not recursive, so locking it again in here would hang.
void T_TRACE::LoadLocked() {
  if (loaded_) return;
  level_ = static_cast<int>(GetPrivateProfileInt(kSection, "Trace", 0, kIni));
  std::string folder = Setting("LogDir", "");
  if (folder.empty()) folder = WindowsDirectory();
  trace_file_ = InFolder(folder, Setting("Tracefile", "FAXTRACE.LOG"));
  error_file_ = InFolder(folder, Setting("Errorfile", "FAXERROR.LOG"));
  loaded_ = true;
}

void T_TRACE::reload() {
  std::lock_guard<std::mutex> guard(mutex_);
  loaded_ = false;
  LoadLocked();
}

std::string T_TRACE::traceFile() {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadLocked();
  return trace_file_;
}

std::string T_TRACE::errorFile() {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadLocked();
  return error_file_;
}

int T_TRACE::traceLevel() {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadLocked();
  return level_;
}

void T_TRACE::tracePrintf(const char* source, int line, const char* scope, int level, const char* format,
                          ...) {
  LastErrorSaver keep_error;
  std::lock_guard<std::mutex> guard(mutex_);
  LoadLocked();
  // With a trace level of 600, exit lines (600) are traced and entry lines (500) are not. Level 0
  // turns the trace off, yet warnings still reach the error log.
  bool to_trace = level_ > 0 && level >= level_;
  bool to_errors = level >= kWarning;
  if (!to_trace && !to_errors) return;

  char message[1024] = "";
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
  }
  LocalTime now = ClockLocalNow();
  char text[1400];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %4d %s:%d %s: %s\n", now.year, now.month,
                now.day, now.hour, now.minute, now.second, level, BaseName(source), line, scope ? scope : "",
                message);
  if (to_trace) Append(trace_file_, text);
  if (to_errors) Append(error_file_, text);
}

// Keeps the pointers and copies no text, so source and name must outlive the object, as string
// literals do.
TraceMethod::TraceMethod(const char* source, int line, const char* name)
    : source_(source), line_(line), name_(name) {
  TTrace.tracePrintf(source_, line_, name_, T_TRACE::kEntry, "<-- %s()", name_);
}

TraceMethod::~TraceMethod() { TTrace.tracePrintf(source_, line_, name_, T_TRACE::kExit, "--> %s", name_); }
