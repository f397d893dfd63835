// Any bytes as one message to a spooler serving its socket, from a program
// of its own user: it answers or ends the connection, and goes on serving.
// The spooler has no printers or libraries here; messages that would make
// it load a library, and job data (which has no answer), are left out.
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/spool/spool_service.h"
#include "platform/spool/spool_wire.h"

namespace {

std::string SocketPath() {
  static const std::string path = [] {
    char folder[] = "/tmp/zt_spool_fuzz_XXXXXX";
    if (!mkdtemp(folder)) __builtin_trap();
    setenv("ZT_RUNTIME_DIR", folder, 1);
    setenv("ZT_REGISTRY_DIR", (std::string(folder) + "/registry").c_str(), 1);
    setenv("ZT_SPOOL_DIR", (std::string(folder) + "/spool").c_str(), 1);
    // The drivers' folders are the Windows directory's: this one's own.
    setenv("ZT_WINDIR", (std::string(folder) + "/windows").c_str(), 1);
    if (!SpoolerStartServing()) __builtin_trap();
    static std::string made = folder;
    atexit([] {
      SpoolerStopServing();
      std::filesystem::remove_all(made);
    });
    return std::string(folder) + "/pipe/" + zt_spool::kSpoolerSocket;
  }();
  return path;
}

int Dial() {
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
  const timeval bound{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) __builtin_trap();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size >= zt_spool::kWireMessage) return 0;
  const char kind = static_cast<char>(data[0]);
  if (kind == 'D' || kind == 'R' || kind == 'M') return 0;
  const int fd = Dial();
  if (send(fd, data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) __builtin_trap();
  char reply[256];
  // An answer, or the end of the connection; never silence.
  if (recv(fd, reply, sizeof reply, 0) < 0) __builtin_trap();
  close(fd);
  return 0;
}
