// Program start and the process's identity.
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "common/os/os.h"
#include "platform/base/process.h"

extern "C" {

int OsRunProgram(const char* path, ...) {
  if (!path || !*path) return 0;
  std::vector<std::string> args;
  size_t command_line = 0;
  va_list list;
  va_start(list, path);
  while (const char* arg = va_arg(list, const char*)) {
    args.emplace_back(arg);
    command_line += std::strlen(arg) + 3;  // the two quotes and the blank after each
  }
  va_end(list);
  // Refused rather than cut: a cut argument would run the program wrongly.
  if (command_line > OS_MAX_COMMAND_LINE) return 0;
  return ProcessStart(path, args);
}

void OsNothing(void) {}

uint32_t OsGetProcessId(void) { return static_cast<uint32_t>(getpid()); }

}  // extern "C"
