// The messages between printing programs and the spooler program, on a
// local sequenced-packet socket: one request, one reply, a descriptor
// riding along where a file changes hands. Shared by both ends.
#ifndef ZT_PLATFORM_SPOOL_SPOOL_WIRE_H
#define ZT_PLATFORM_SPOOL_SPOOL_WIRE_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

namespace zt_spool {

// The socket's file name in the runtime folder's "pipe/".
inline constexpr const char* kSpoolerSocket = "spooler";

// The first byte of a message; the rest as noted.
enum class Wire : char {
  kOpen = 'H',   // printer: whether the spooler has it
  kStart = 'S',  // printer \0 document \0 datatype; the output file's descriptor, if any
  kData = 'D',   // bytes of the job
  kEnd = 'E',    // the job is complete: queue it
  kAbort = 'A',  // drop the job
  kWait = 'W',   // 4-byte job id: wait for its end
  kGetJob = 'G', // 4-byte job id, printer: describe the job (reply kJob)
  kSetJob = 'K', // job id, level, command, status (4 bytes each), printer \0 status text
  kJob = 'J',    // reply to kGetJob: the job's description (job_info.h)
  kPrinters = 'P',      // list the printers (reply kList)
  kList = 'L',          // reply to kPrinters, kProcessors, kPorts: the list
  kAddPrinter = 'N',    // a printer's record (printer_info.h): add and save it
  kDeletePrinter = 'Z', // printer: delete it
  kSetPrinter = 'B',    // a printer's record (printer_info.h): change and save it
  kAddProcessor = 'R',  // name \0 absolute library path: register and save a print processor
  kAddMonitor = 'M',    // name \0 absolute library path: register and save a port monitor
  kDeleteProcessor = 'Y',  // name: forget a print processor
  kDeleteMonitor = 'V',    // name: forget a port monitor
  kProcessors = 'C',    // list the print processors (reply kList, processor_info.h)
  kPorts = 'Q',         // 4-byte level: list the ports (reply kList, port_info.h)
  kAddDriver = 'U',     // a driver's record (driver_info.h), its files as given: add and save it
  kDrivers = 'I',       // environment: list its drivers (reply kList, driver_info.h)
  kDeleteDriver = 'F',  // 4-byte flags, 4-byte version, environment \0 name: forget a driver
  kOk = 'O',     // reply: 4-byte value (job id, or 0)
  kState = 'T',  // reply to kWait: end, error, status (4 bytes each), user \0 document \0 status text
  kError = 'X',  // reply: 4-byte Windows error code
};

// Largest message; job data goes in pieces of at most this less one byte.
inline constexpr size_t kWireMessage = 65536;

// Sends one message with an optional descriptor; false on failure and for a
// body of kWireMessage bytes or more.
bool WireSend(int socket, Wire kind, const std::string& body, int fd = -1);

// Receives one message and any descriptor with it (-1 when none); false at
// the end of the connection, on failure, and for a message cut short or
// carrying more than one descriptor (every one of them closed).
bool WireReceive(int socket, Wire* kind, std::string* body, int* fd);

std::string WireWord(std::uint32_t value);
std::uint32_t WireWordAt(const std::string& body, size_t at);

// Read a 4-byte word or a \0-ended text at *at and move past it; false when
// the body ends first.
bool WireReadWord(const std::string& body, size_t* at, std::uint32_t* value);
bool WireReadText(const std::string& body, size_t* at, std::string* text);

// A counted list (a 4-byte count, then the items, each read by
// read(body, &at, &item)); false unless it is exactly the body.
template <class T, class Read>
bool WireReadList(const std::string& body, std::vector<T>* items, Read read) {
  items->clear();
  size_t at = 0;
  std::uint32_t count = 0;
  if (!WireReadWord(body, &at, &count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    T item{};
    if (!read(body, &at, &item)) return false;
    items->push_back(item);
  }
  return at == body.size();
}

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
