// One port's jobs: the port record and what StartDocPort, WritePort and
// EndDocPort do with the job's client and server document. Both builds of
// the monitor share it; names reach it in UTF-16.
#ifndef ZT_PRINT_PORTMON_PORT_JOB_H
#define ZT_PRINT_PORTMON_PORT_JOB_H

#include <cstdint>
#include <string>

#include "platform/spool/winspool.h"
#include "print/portmon/alpha_client.h"
#include "print/portmon/settings.h"

namespace portmon {

inline constexpr char kPostScriptPort[] = "Postscript->FAX";
inline constexpr char kTextPort[] = "Ascii->FAX";

struct PortRecord {
  HANDLE printer = nullptr;  // opened per job
  bool job_open = false;
  DWORD job_id = 0;
  bool postscript = false;  // the port is exactly "Postscript->FAX"
  AlphaClient* client = nullptr;
  int32_t position = 0;  // bytes stored so far: where the next block goes
  int32_t document = 0;
  Settings settings;  // as the job started
};

// Opens the printer, makes the job's client and document (checking the user
// first when the settings ask it). FALSE with the last error, everything
// made so far cleaned up.
BOOL JobStart(PortRecord& port, const std::u16string& printer, DWORD job_id);
// Stores the bytes without any 0x14 (behind the user header, first time
// round); *written is the whole size. FALSE with the last error and the job
// cleaned up.
BOOL JobWrite(PortRecord& port, const BYTE* buffer, DWORD size, DWORD* written);
// Asks the server to print the document, tells the spooler, deletes the
// document and the client. FALSE when the print request failed.
BOOL JobEnd(PortRecord& port);

}  // namespace portmon

#endif
