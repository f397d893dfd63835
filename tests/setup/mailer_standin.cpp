// Test helper in the printer mailer's place: appends one line to the file
// $ZT_TEST_MAILER_LOG with its arguments, its folder and whether it leads a
// process group of its own, then ends. With "--stubborn" it is a service
// that lets its first stop pass unheeded and ends at the second; with
// "--service" a service that ends with its stop or with the thread of the
// setup that started it, so none outlives a test; with "--register" it
// enters itself as that service "spooler" into the machine's table.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstring>

#include <cstdlib>
#include <string>

#include "platform/base/module_path.h"
#include "platform/setup/service_control.h"

namespace {
volatile sig_atomic_t g_stops = 0;
void Stop(int) {
  g_stops = g_stops + 1;
  if (g_stops == 2) _exit(0);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--stubborn") == 0) {
    signal(SIGTERM, &Stop);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // whatever happens, not beyond its starter
    // Says when its first stop will pass unheeded.
    if (const char* log = std::getenv("ZT_TEST_MAILER_LOG")) {
      const int out = open(log, O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
      if (out >= 0 && write(out, "stubborn\n", 9) == 9) close(out);
    }
    for (;;) pause();
  }
  if (argc > 1 && std::strcmp(argv[1], "--register") == 0)
    return ServiceTableAdd("spooler", {ModulePathOfProgram(), "--service"}, {}) ? 0 : 6;
  if (argc > 1 && std::strcmp(argv[1], "--service") == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (;;) pause();
  }
  const char* log = std::getenv("ZT_TEST_MAILER_LOG");
  if (!log) return 2;
  std::string line;
  for (int i = 0; i < argc; ++i) line += std::string(i ? " " : "") + argv[i];
  char folder[4096] = {};
  if (!getcwd(folder, sizeof folder)) return 3;
  line += std::string(" | ") + folder + (getpgrp() == getpid() ? " | leader" : " | member") + "\n";
  // A pipe nobody reads any more is given up at once, never waited on.
  const int out = open(log, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
  if (out < 0) return 4;
  const bool written = write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return close(out) == 0 && written ? 0 : 5;
}
