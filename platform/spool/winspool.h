// The print spooler: printers with their print processors, jobs and the
// job threads that run them, and the printer and job functions that
// printing programs and print processors call. One spooler per process;
// processors are loaded only from the absolute paths registered for them.
#ifndef ZT_PLATFORM_SPOOL_WINSPOOL_H
#define ZT_PLATFORM_SPOOL_WINSPOOL_H
#pragma GCC visibility push(default)

#include <sys/types.h>

#include <string>

#include "platform/spool/monitor_types.h"
#include "platform/spool/spool_types.h"

// ---- The spooler's own configuration (what the setups and tests call)

// Registers the print processor name as the library at path, which must be
// absolute; its datatypes are asked of it once. FALSE with the last error
// (ERROR_INVALID_PARAMETER for a relative path, ERROR_DLL_NOT_FOUND (1157)
// when it or a library it needs cannot be loaded, ERROR_MOD_NOT_FOUND (126)
// when it lacks an entry).
BOOL AddPrintProcessor(const char* name, const char* path);

// Adds a printer served by a registered print processor with its datatype.
// FALSE with ERROR_PRINTER_ALREADY_EXISTS, ERROR_UNKNOWN_PRINTPROCESSOR or
// ERROR_INVALID_DATATYPE.
BOOL SpoolerAddPrinter(const char* name, const char* driver, const char* port, const char* processor,
                       const char* datatype);

// Removes a printer without jobs; FALSE with ERROR_INVALID_PRINTER_NAME.
BOOL SpoolerDeletePrinter(const char* name);

// Each of the calls above and AddMonitor also saves what it registered in
// the registry store (local machine, "SYSTEM\CurrentControlSet\Control\Print");
// a change that cannot be saved is undone and fails with ERROR_CANTWRITE.

// Loads the saved processors, monitors and printers, as the spooler does
// when it starts. An entry that no longer loads (its library gone, its
// processor unknown) is skipped and stays saved; FALSE then with the first
// such entry's error, TRUE when every entry loaded.
BOOL SpoolerLoadConfiguration();

// Adds a printer from a level 2 record (name, driver, port, print
// processor, datatype, attributes; the rest is ignored) and opens it with
// full access; null with the last error as for SpoolerAddPrinter, or
// ERROR_INVALID_LEVEL, or ERROR_INVALID_PRINTER_NAME for a name with "\"
// or ",".
HANDLE AddPrinter(const char* server, DWORD level, LPBYTE printer);

// Deletes the printer of a handle opened with PRINTER_ALL_ACCESS (or
// DELETE); FALSE with ERROR_ACCESS_DENIED otherwise or while it has
// jobs. The handle stays to be closed.
BOOL DeletePrinter(HANDLE printer);

// The local printers at level 1 or 2 (PRINTER_ENUM_LOCAL or PRINTER_ENUM_NAME
// without a server name), strings packed from the end of buffer; with too
// small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER, *needed the size and
// *returned 0. Another server's name: ERROR_INVALID_NAME.
BOOL EnumPrinters(DWORD flags, const char* name, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
                  DWORD* returned);

// The printer of a handle at level 1 or 2, as EnumPrinters gives it; with
// too small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER and *needed the size.
// ERROR_INVALID_PRINTER_NAME once the printer is gone.
BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed);

// Changes the printer of a handle opened with PRINTER_ACCESS_ADMINISTER
// (PRINTER_ALL_ACCESS has it; ERROR_ACCESS_DENIED otherwise) from a level 2
// record: port, driver, print processor, datatype and attributes, checked
// as AddPrinter checks them and saved. command must be 0; the name must be
// null or the printer's own (ERROR_INVALID_PARAMETER). Jobs that have not
// started yet print the new way.
BOOL SetPrinter(HANDLE printer, DWORD level, LPBYTE info, DWORD command);

// The registered print processors at level 1 (ANSI names packed from the
// end of buffer); with too small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER,
// *needed the size and *returned 0. server and environment null or this
// spooler's ("Windows NT x86"): ERROR_INVALID_NAME, ERROR_INVALID_ENVIRONMENT.
BOOL EnumPrintProcessors(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                         DWORD* needed, DWORD* returned);

// Forgets a print processor and its saved entry; FALSE with
// ERROR_UNKNOWN_PRINTPROCESSOR, or ERROR_CAN_NOT_COMPLETE while a printer
// uses it.
BOOL DeletePrintProcessor(const char* server, const char* environment, const char* name);

// Forgets a port monitor and its saved entry; FALSE with
// ERROR_UNKNOWN_PRINT_MONITOR, or ERROR_PRINT_MONITOR_IN_USE while it serves
// a printer's port.
BOOL DeleteMonitor(const char* server, const char* environment, const char* name);

// Forgets every printer, processor, monitor and finished job (tests). Running jobs
// are waited for first.
void SpoolerReset();

// How a job ended.
enum class JobEnd { kPending, kPrinted, kFailed, kCancelled };

struct JobState {
  JobEnd end = JobEnd::kPending;
  DWORD error = 0;      // the processor's last error when it failed
  DWORD status = 0;     // JOB_STATUS_* bits, with those SetJob gave
  std::string status_text;
  std::string user;
  std::string document;
};

// Waits until the job has ended and gives its state; kPending with nothing
// else for an unknown job.
JobState SpoolerJobWait(DWORD job_id);

// The job's state now.
JobState SpoolerJobState(DWORD job_id);

// For tests: queues a job of the printer under the named user with the
// bytes as its data, as a program run by that user would; its id, or 0 with
// the last error. The spooler's socket does not offer it and its program
// never calls it: everywhere else a job's user is who runs the program.
DWORD SpoolerQueueJobAs(const char* printer, const char* user, const char* document, const void* bytes,
                        DWORD size);

// Pause, resume or cancel (JOB_CONTROL_*) of a job: passed to its
// processor's ControlPrintProcessor while it runs, on the calling thread.
BOOL SpoolerJobControl(DWORD job_id, DWORD command);

// ---- Folders, print processors by file name and printer drivers (what
// the setups call). Environments: "Windows NT x86" (null or empty) and
// "Windows 4.0"; another one fails with ERROR_INVALID_ENVIRONMENT, another
// server with ERROR_INVALID_NAME. Folder and driver records are ANSI, their
// strings packed from the end of buffer; with too small a buffer FALSE,
// ERROR_INSUFFICIENT_BUFFER and *needed the size (*returned 0).

// The environment's print processor folder (level 1), "spool/prtprocs/w32x86"
// or ".../win40" in the system folder of the Windows directory; made when
// missing.
BOOL GetPrintProcessorDirectory(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                                DWORD* needed);
// The environment's printer driver folder, "spool/drivers/w32x86" or
// ".../win40" beside it; made when missing.
BOOL GetPrinterDriverDirectory(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                               DWORD* needed);

// Registers the print processor name from file, a plain file name in the
// environment's print processor folder (ERROR_INVALID_PARAMETER for a name
// with a folder or ".."), through AddPrintProcessor above: a missing file
// fails with ERROR_DLL_NOT_FOUND.
BOOL AddPrintProcessor(const char* server, const char* environment, const char* file, const char* name);

struct DRIVER_INFO_1A {
  LPSTR pName;
};
struct DRIVER_INFO_2A {
  DWORD cVersion;
  LPSTR pName;
  LPSTR pEnvironment;
  LPSTR pDriverPath;
  LPSTR pDataFile;
  LPSTR pConfigFile;
};
struct DRIVER_INFO_3A {
  DWORD cVersion;
  LPSTR pName;
  LPSTR pEnvironment;
  LPSTR pDriverPath;
  LPSTR pDataFile;
  LPSTR pConfigFile;
  LPSTR pHelpFile;
  LPSTR pDependentFiles;  // names, each ended by a NUL, the list by a second one
  LPSTR pMonitorName;
  LPSTR pDefaultDataType;
};

// Adds (or replaces) a driver from a level 2 or 3 record. Its files are
// names in the environment's driver folder (or paths there), found without
// regard to case, and must exist (ERROR_FILE_NOT_FOUND); a name that leaves
// the folder is refused (ERROR_INVALID_PARAMETER). ERROR_INVALID_LEVEL for
// other levels.
BOOL AddPrinterDriver(const char* server, DWORD level, LPBYTE info);

// The environment's drivers at level 1, 2 or 3 (files as full paths).
BOOL EnumPrinterDrivers(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                        DWORD* needed, DWORD* returned);

// Forgets a driver (every version), keeping its files. FALSE with
// ERROR_UNKNOWN_PRINTER_DRIVER, or ERROR_PRINTER_DRIVER_IN_USE while a
// printer uses it.
BOOL DeletePrinterDriver(const char* server, const char* environment, const char* name);

inline constexpr DWORD DPD_DELETE_UNUSED_FILES = 0x1;
inline constexpr DWORD DPD_DELETE_SPECIFIC_VERSION = 0x2;
inline constexpr DWORD DPD_DELETE_ALL_FILES = 0x4;

// As DeletePrinterDriver, only version with DPD_DELETE_SPECIFIC_VERSION;
// with DPD_DELETE_UNUSED_FILES or DPD_DELETE_ALL_FILES also deletes the
// driver's files that no other driver of the environment uses (a file
// another driver uses is kept either way).
BOOL DeletePrinterDriverEx(const char* server, const char* environment, const char* name, DWORD flags,
                           DWORD version);

// EnumPortsW's ports, ANSI, at level 1 or 2. Both also list the entries of
// win.ini's "ports" section that no monitor serves ("NUL:", "FILE:"), as
// local ports.
BOOL EnumPorts(const char* server, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned);

// ---- Port monitors

// Loads the port monitor at path (absolute) as name, through its wide table
// or, without one, the older ANSI one. FALSE with ERROR_INVALID_PARAMETER
// or ERROR_MOD_NOT_FOUND (126).
BOOL AddMonitor(const char* name, const char* path);

// The ports of every monitor at level 1 or 2, strings packed from the end of
// buffer; with too small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER, *needed
// the size and *returned 0. Other levels: ERROR_INVALID_LEVEL; another
// server: ERROR_INVALID_NAME.
BOOL EnumPortsW(LPWSTR server, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned);

// Passed to the monitor that serves the port (or, for AddPortW, the monitor
// named); FALSE with ERROR_INVALID_PARAMETER when there is none, with
// ERROR_NOT_SUPPORTED when the monitor lacks the entry.
BOOL ConfigurePortW(LPWSTR server, HWND window, LPWSTR port);
BOOL DeletePortW(LPWSTR server, HWND window, LPWSTR port);
BOOL AddPortW(LPWSTR server, HWND window, LPWSTR monitor);

// A monitor's message box, through the message-box responder; the answer.
DWORD PrinterMessageBoxW(HANDLE printer, DWORD error, HWND window, LPWSTR text, LPWSTR caption, DWORD type);

// ---- Printer and job functions

// Opens a printer by its name, or a job of it by "<printer>, Job <id>" (as a
// print processor reads it). FALSE with ERROR_INVALID_PRINTER_NAME.
BOOL OpenPrinterW(LPCWSTR name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults);
BOOL OpenPrinter(const char* name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults);
BOOL ClosePrinter(HANDLE printer);

// A program starts a job on a printer handle (level 1); its id, or 0. From
// a print processor's own printer handle the document goes to the printer's
// port: OpenPort and StartDocPort of the monitor that serves it; then
// WritePrinter hands every byte to WritePort (a FALSE there fails with the
// monitor's error) and EndDocPrinter ends with EndDocPort and ClosePort.
DWORD StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE doc_info);
BOOL WritePrinter(HANDLE printer, const void* buffer, DWORD size, DWORD* written);
// Ends the document: a program's job is queued for its printer.
BOOL EndDocPrinter(HANDLE printer);
// Drops the job being written.
BOOL AbortPrinter(HANDLE printer);

// Reads the next bytes of a job opened as "<printer>, Job <id>"; 0 bytes
// read with TRUE at its end.
BOOL ReadPrinter(HANDLE job, void* buffer, DWORD size, DWORD* read);

// Level 1 description of a job into buffer (strings packed behind the
// record); with too small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER and
// *needed the size.
BOOL GetJobW(HANDLE printer, DWORD job_id, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed);

// Level 1 sets the job's status text and status; level 0 runs command
// (JOB_CONTROL_SENT_TO_PRINTER, ..., or pause, resume, cancel).
BOOL SetJobW(HANDLE printer, DWORD job_id, DWORD level, LPBYTE job, DWORD command);

#pragma GCC visibility pop
#endif
