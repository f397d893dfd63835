// zt-spooler: the print spooler as a program of its own, run under the
// spooler's account. It loads the configuration saved in the registry
// store, serves printing programs on its socket and ends on SIGTERM or
// SIGINT, after the jobs that are running.
//
//   zt-spooler [--ready-event NAME] [--stop-event NAME]
//
// --ready-event sets that named event once the socket is served;
// --stop-event ends the program when that named event is set (for a
// starter that cannot send signals). Exit code 0, or 1 when it cannot
// serve, 2 on a usage error.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/base/kernel_objects.h"
#include "platform/spool/spool_service.h"
#include "platform/spool/winspool.h"

int main(int argc, char** argv) {
  std::string ready_name, stop_name;
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--ready-event") == 0 && has_value) {
      ready_name = argv[++i];
    } else if (std::strcmp(argv[i], "--stop-event") == 0 && has_value) {
      stop_name = argv[++i];
    } else {
      std::fprintf(stderr, "usage: zt-spooler [--ready-event NAME] [--stop-event NAME]\n");
      return 2;
    }
  }
  // Blocked in every thread, so sigwait below takes them.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  HANDLE ready = ready_name.empty() ? nullptr : OpenEvent(EVENT_ALL_ACCESS, FALSE, ready_name.c_str());
  HANDLE stop = stop_name.empty() ? nullptr : OpenEvent(SYNCHRONIZE, FALSE, stop_name.c_str());
  if ((!ready_name.empty() && !ready) || (!stop_name.empty() && !stop)) {
    std::fprintf(stderr, "zt-spooler: cannot open the events (error %u)\n", GetLastError());
    return 1;
  }
  // An entry that no longer loads is named and left out; the others serve.
  if (!SpoolerLoadConfiguration())
    std::fprintf(stderr, "zt-spooler: part of the configuration did not load (error %u)\n", GetLastError());
  if (!SpoolerStartServing()) {
    std::fprintf(stderr, "zt-spooler: cannot serve the spooler's socket (error %u)\n", GetLastError());
    return 1;
  }
  if (stop) {
    std::thread([stop] {
      WaitForSingleObject(stop, INFINITE);
      kill(getpid(), SIGTERM);
    }).detach();
  }
  if (ready) SetEvent(ready);
  int signal_number = 0;
  while (sigwait(&ending, &signal_number) != 0) {
  }
  SpoolerStopServing();
  SpoolerReset();
  return 0;
}
