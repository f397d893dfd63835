// Records, constants and entry types of the print spooler's interfaces, as
// print processors, port monitors and printing programs use them. Strings
// of the wide interface are UTF-16.
#ifndef ZT_PLATFORM_SPOOL_SPOOL_TYPES_H
#define ZT_PLATFORM_SPOOL_SPOOL_TYPES_H
#pragma GCC visibility push(default)

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"
#include "platform/com/date.h"
#include "platform/com/types.h"

// The same as the MAPI headers' (either may come first).
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPBYTE = BYTE*;

// Its error codes are the platform's (platform/base/win_error.h).

struct DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
};

struct JOB_INFO_1W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pDatatype;
  LPWSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME Submitted;
};

struct DATATYPES_INFO_1W {
  LPWSTR pName;
};

// What OpenPrintProcessor gets for a job.
struct PRINTPROCESSOROPENDATA {
  void* pDevMode;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  LPWSTR pDocumentName;
  DWORD JobId;
  LPWSTR pOutputFile;
  LPWSTR pPrinterName;
};

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  void* pDevMode;
  DWORD DesiredAccess;
};

// Printer records of EnumPrinters and AddPrinter (ANSI forms, the
// system's code page).
struct PRINTER_INFO_1A {
  DWORD Flags;
  char* pDescription;
  char* pName;
  char* pComment;
};

struct PRINTER_INFO_2A {
  char* pServerName;
  char* pPrinterName;
  char* pShareName;
  char* pPortName;
  char* pDriverName;
  char* pComment;
  char* pLocation;
  void* pDevMode;
  char* pSepFile;
  char* pPrintProcessor;
  char* pDatatype;
  char* pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};

// The print processors EnumPrintProcessors lists (ANSI form).
struct PRINTPROCESSOR_INFO_1A {
  char* pName;
};

inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x2;
inline constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x4;
inline constexpr DWORD PRINTER_ENUM_NAME = 0x8;
inline constexpr DWORD PRINTER_ENUM_ICON8 = 0x00800000;

inline constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x40;
inline constexpr DWORD PRINTER_ATTRIBUTE_RAW_ONLY = 0x1000;

// Access asked of OpenPrinter; deleting a printer needs DELETE, which
// PRINTER_ALL_ACCESS includes.
inline constexpr DWORD DELETE = 0x10000;
inline constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x4;
inline constexpr DWORD PRINTER_ACCESS_USE = 0x8;
inline constexpr DWORD PRINTER_ALL_ACCESS = 0xF000C;

// Job status bits.
inline constexpr DWORD JOB_STATUS_PAUSED = 0x1;
inline constexpr DWORD JOB_STATUS_ERROR = 0x2;
inline constexpr DWORD JOB_STATUS_DELETING = 0x4;
inline constexpr DWORD JOB_STATUS_SPOOLING = 0x8;
inline constexpr DWORD JOB_STATUS_PRINTING = 0x10;
inline constexpr DWORD JOB_STATUS_PRINTED = 0x80;
inline constexpr DWORD JOB_STATUS_DELETED = 0x100;

// SetJob commands; also the ControlPrintProcessor commands 1 to 3.
inline constexpr DWORD JOB_CONTROL_PAUSE = 1;
inline constexpr DWORD JOB_CONTROL_RESUME = 2;
inline constexpr DWORD JOB_CONTROL_CANCEL = 3;
inline constexpr DWORD JOB_CONTROL_RESTART = 4;
inline constexpr DWORD JOB_CONTROL_DELETE = 5;
inline constexpr DWORD JOB_CONTROL_SENT_TO_PRINTER = 6;
inline constexpr DWORD JOB_CONTROL_LAST_PAGE_EJECTED = 7;

// The exports of a print processor library.
using EnumPrintProcessorDatatypesWFn = BOOL (*)(LPWSTR server, LPWSTR processor, DWORD level, LPBYTE buffer,
                                                DWORD size, DWORD* needed, DWORD* returned);
using OpenPrintProcessorFn = HANDLE (*)(LPWSTR printer, PRINTPROCESSOROPENDATA* data);
using PrintDocumentOnPrintProcessorFn = BOOL (*)(HANDLE processor, LPWSTR document);
using ClosePrintProcessorFn = BOOL (*)(HANDLE processor);
using ControlPrintProcessorFn = BOOL (*)(HANDLE processor, DWORD command);

#pragma GCC visibility pop
#endif
