#include "legacy/drvjob/debug_message.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "legacy/rpcclasses/ttrace.h"
#include "platform/base/debug_output.h"
#include "platform/base/profile.h"
#include "platform/com/ansi.h"

namespace ztdrv {

namespace {

// The formatted line in the system's code page; the caller's text is never
// the format.
std::string Format(const char* format, va_list arguments) {
  char line[kDebugLineChars];
  std::vsnprintf(line, sizeof line, format, arguments);
  return DebugPrefix() + std::string(line);
}

}  // namespace

#if defined(ZT_DRIVER_OLDER_BUILD)

const char* DebugPrefix() { return ""; }

void DebugMessage(DebugLevel level, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string line = Format(format, arguments);
  va_end(arguments);
  // Entry and exit lines are marked as the class library's methods mark theirs.
  const char* mark = level == kDebugEntry ? "<-- " : level == kDebugExit ? "--> " : "";
  TTrace.tracePrintf(__FILE__, __LINE__, "ztdrvw32", level, "%s%s", mark, line.c_str());
}

#else

const char* DebugPrefix() { return "zntdrv32: "; }

void DebugMessage(DebugLevel, const char* format, ...) {
  if (GetPrivateProfileInt("Debug", "Level", 1, kDebugIni) == 0) return;
  va_list arguments;
  va_start(arguments, format);
  const std::string line = Format(format, arguments);
  va_end(arguments);
  wchar_t wide[kDebugLineChars];
  size_t n = 0;
  for (; n < line.size() && n + 1 < kDebugLineChars; ++n)
    wide[n] = static_cast<wchar_t>(zt::com::AnsiCharToWide(static_cast<unsigned char>(line[n])));
  wide[n] = L'\0';
  OutputDebugStringW(wide);
  // A debugger shows each write as its line; a capture keeps them apart.
  OutputDebugStringW(L"\n");
}

#endif

}  // namespace ztdrv
