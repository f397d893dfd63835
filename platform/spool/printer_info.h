// Printers as EnumPrinters lists them: the checks of its arguments, the
// level 1 and 2 records they are packed into, and their form on the
// spooler's socket. Shared by the spooler and the printing programs' side.
#ifndef ZT_PLATFORM_SPOOL_PRINTER_INFO_H
#define ZT_PLATFORM_SPOOL_PRINTER_INFO_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/spool/spool_config.h"
#include "platform/spool/spool_types.h"

namespace zt_spool {

struct PrinterDescription {
  PrinterRecord record;  // UTF-8
  DWORD jobs = 0;        // not yet ended
};

// EnumPrinters' checks of flags, name and level: FALSE with the error, or
// TRUE with *wanted false when there is nothing to list (no connections to
// other servers are kept). Clears *needed and *returned.
BOOL PrintersQuery(DWORD flags, const char* name, DWORD level, DWORD* needed, DWORD* returned, bool* wanted);

// The records of level into buffer, strings in the code page packed from
// its end; with too small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER and
// *needed the size.
BOOL PrintersPack(const std::vector<PrinterDescription>& printers, DWORD level, LPBYTE buffer, DWORD size,
                  DWORD* needed, DWORD* returned);

// GetPrinter: the record of level (1 or 2) of the printer named, from
// printers, into buffer; FALSE with ERROR_INVALID_PRINTER_NAME when it is
// not among them, ERROR_INVALID_LEVEL, or with too small a buffer
// ERROR_INSUFFICIENT_BUFFER and *needed the size.
BOOL PrinterPack(const std::vector<PrinterDescription>& printers, const std::string& name, DWORD level,
                 LPBYTE buffer, DWORD size, DWORD* needed);

// AddPrinter's checks of its arguments and the record of its level 2
// printer (ANSI strings); false with ERROR_INVALID_NAME (another server),
// ERROR_INVALID_LEVEL or ERROR_INVALID_PARAMETER.
bool PrinterRecordOf(const char* server, DWORD level, LPBYTE info, PrinterRecord* printer);

// SetPrinter's record of printer from its level 2 record: port, driver,
// print processor, datatype and attributes; false with ERROR_INVALID_LEVEL,
// or ERROR_INVALID_PARAMETER without a processor or datatype or for a name
// that is not the printer's own (printers are not renamed).
bool PrinterChangeOf(const std::string& printer, DWORD level, LPBYTE info, PrinterRecord* record);

std::string PrinterRecordEncode(const PrinterRecord& printer);
bool PrinterRecordDecode(const std::string& body, PrinterRecord* printer);
std::string PrintersEncode(const std::vector<PrinterDescription>& printers);
bool PrintersDecode(const std::string& body, std::vector<PrinterDescription>* printers);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
