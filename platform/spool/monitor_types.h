// The port monitor interface: the function tables a monitor returns (the
// wide 14-entry one and the older ANSI 13-entry one) and the port records.
#ifndef ZT_PLATFORM_SPOOL_MONITOR_TYPES_H
#define ZT_PLATFORM_SPOOL_MONITOR_TYPES_H
#pragma GCC visibility push(default)

#include "platform/spool/spool_types.h"

struct HWND__;
using HWND = HWND__*;
using LPSTR = char*;

// EnumPorts writes an array of these at the start of the buffer, with pName leading to text in the
// same buffer; Monitor::Ports refuses a pointer that leads outside it.
struct PORT_INFO_1W {
  LPWSTR pName;
};
// With 8-byte pointers a record takes 32 bytes: three pointers and two 4-byte numbers.
struct PORT_INFO_2W {
  LPWSTR pPortName;
  LPWSTR pMonitorName;
  LPWSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};
// Laid out like the wide record; just the text behind the pointer differs, so the reader must know
// which table filled the buffer.
struct PORT_INFO_1A {
  LPSTR pName;
};
struct PORT_INFO_2A {
  LPSTR pPortName;
  LPSTR pMonitorName;
  LPSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};

inline constexpr DWORD PORT_TYPE_WRITE = 0x1;

struct MONITOR;

// The wide table, in its order; a monitor leaves what it lacks null.
struct MONITOR {
  // Monitor::Ports calls it twice: without a buffer to get *needed, then with one of that size.
  BOOL (*pfnEnumPorts)(LPWSTR name, DWORD level, LPBYTE ports, DWORD size, DWORD* needed, DWORD* returned);
  // A document goes through OpenPort, StartDocPort, WritePort, EndDocPort and ClosePort in this
  // order, and MonitorLoad refuses a monitor that lacks one of them.
  BOOL (*pfnOpenPort)(LPWSTR name, HANDLE* port);
  BOOL (*pfnOpenPortEx)(LPWSTR port, LPWSTR printer, HANDLE* handle, MONITOR* monitor);
  BOOL (*pfnStartDocPort)(HANDLE port, LPWSTR printer, DWORD job_id, DWORD level, LPBYTE doc_info);
  // May take fewer bytes than offered; *written tells how many, and the rest is offered again.
  BOOL (*pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD size, DWORD* written);
  BOOL (*pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD size, DWORD* read);
  BOOL (*pfnEndDocPort)(HANDLE port);
  BOOL (*pfnClosePort)(HANDLE port);
  // MonitorLoad accepts a table that reaches at least up to this entry, 64 bytes with 8-byte
  // pointers, so moving it changes which monitors load.
  BOOL (*pfnAddPort)(LPWSTR name, HWND window, LPWSTR monitor);
  BOOL (*pfnAddPortEx)(LPWSTR name, DWORD level, LPBYTE buffer, LPWSTR monitor);
  BOOL (*pfnConfigurePort)(LPWSTR name, HWND window, LPWSTR port);
  BOOL (*pfnDeletePort)(LPWSTR name, HWND window, LPWSTR port);
  BOOL (*pfnGetPrinterDataFromPort)(HANDLE port, DWORD control, LPWSTR value, LPWSTR in, DWORD in_size,
                                    LPWSTR out, DWORD out_size, DWORD* returned);
  BOOL (*pfnSetPortTimeOuts)(HANDLE port, void* timeouts, DWORD reserved);
};

struct MONITOREX {
  // Lets a table with fewer entries be copied without reading past its end.
  DWORD dwMonitorSize;  // sizeof(MONITOR)
  MONITOR Monitor;
};

// The older table: the same entries in the same order, ANSI strings, no
// time-out entry.
struct MONITORA {
  // The monitor fills this table in place and is not told its size, so entries may be neither
  // dropped nor reordered.
  BOOL (*pfnEnumPorts)(LPSTR name, DWORD level, LPBYTE ports, DWORD size, DWORD* needed, DWORD* returned);
  BOOL (*pfnOpenPort)(LPSTR name, HANDLE* port);
  BOOL (*pfnOpenPortEx)(LPSTR port, LPSTR printer, HANDLE* handle, MONITORA* monitor);
  BOOL (*pfnStartDocPort)(HANDLE port, LPSTR printer, DWORD job_id, DWORD level, LPBYTE doc_info);
  BOOL (*pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD size, DWORD* written);
  BOOL (*pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD size, DWORD* read);
  BOOL (*pfnEndDocPort)(HANDLE port);
  BOOL (*pfnClosePort)(HANDLE port);
  BOOL (*pfnAddPort)(LPSTR name, HWND window, LPSTR monitor);
  BOOL (*pfnAddPortEx)(LPSTR name, DWORD level, LPBYTE buffer, LPSTR monitor);
  BOOL (*pfnConfigurePort)(LPSTR name, HWND window, LPSTR port);
  BOOL (*pfnDeletePort)(LPSTR name, HWND window, LPSTR port);
  BOOL (*pfnGetPrinterDataFromPort)(HANDLE port, DWORD control, LPSTR value, LPSTR in, DWORD in_size, LPSTR out,
                                    DWORD out_size, DWORD* returned);
};

struct DOC_INFO_1A {
  LPSTR pDocName;
  LPSTR pOutputFile;
  LPSTR pDatatype;
};

using InitializePrintMonitorFn = MONITOREX* (*)(LPWSTR registry_root);
using InitializeMonitorExFn = BOOL (*)(LPSTR registry_root, MONITORA* monitor);

#pragma GCC visibility pop
#endif
