/*
 * Turns printer descriptions into the ANSI structures of the printing calls and back, and into a
 * flat byte form and back. For a listing, PrintersQuery checks the arguments and PrintersPack
 * measures the whole result before it writes a record; PrinterPack reuses it with a list of one.
 * In the other direction PrinterRecordOf and PrinterChangeOf check a caller's structure and copy
 * it into a UTF-8 record. The byte form has one writer and one reader for a record's fields, which
 * must change together. No state is kept between calls.
 */
#include "platform/spool/printer_info.h"

#include <cstring>

#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/spool_wire.h"

namespace zt_spool {

namespace {

// The result may differ in length from the UTF-8 text, so sizes must be measured after the
// conversion.
std::string ToAnsi(const std::string& utf8) { return zt::com::WideToAnsi(zt::com::Utf8ToWide(utf8)); }

// Null becomes an empty string, which is how an omitted driver or port is recorded.
std::string FromAnsi(const char* ansi) { return ansi ? zt::com::WideToUtf8(zt::com::AnsiToWide(ansi)) : ""; }

// attributes (4 bytes), then name \0 driver \0 port \0 processor \0 datatype \0.
std::string RecordFields(const PrinterRecord& printer) {
  // The zero bytes are the only separators, so a field must not contain one. The texts "P", "D",
  // "LPT1:", "winprint" and "RAW" take 4 + 2 + 2 + 6 + 9 + 4 = 27 bytes.
  return WireWord(printer.attributes) + printer.name + '\0' + printer.driver + '\0' + printer.port + '\0' +
         printer.processor + '\0' + printer.datatype + '\0';
}

// Reads RecordFields at *at and moves past them; false when they are not.
bool ReadRecord(const std::string& body, size_t* at, PrinterRecord* printer) {
  if (!WireReadWord(body, at, &printer->attributes)) return false;
  // The order must match RecordFields, since nothing in the bytes tells one field from another. A
  // failure midway leaves the earlier fields filled in.
  for (std::string* field : {&printer->name, &printer->driver, &printer->port, &printer->processor,
                             &printer->datatype})
    if (!WireReadText(body, at, field)) return false;
  return true;
}

}  // namespace

BOOL PrintersQuery(DWORD flags, const char* name, DWORD level, DWORD* needed, DWORD* returned, bool* wanted) {
  *wanted = false;
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (level != 1 && level != 2) return Fail(ERROR_INVALID_LEVEL);
  // A non-empty name together with PRINTER_ENUM_NAME asks for another server's printers, which is
  // refused.
  if ((flags & PRINTER_ENUM_NAME) && name && *name) return Fail(ERROR_INVALID_NAME);
  *wanted = (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) != 0;
  return TRUE;
}

BOOL PrintersPack(const std::vector<PrinterDescription>& printers, DWORD level, LPBYTE buffer, DWORD size,
                  DWORD* needed, DWORD* returned) {
  struct Row {
    std::string name, driver, port, processor, datatype, description;
  };
  // Converted once and kept, so the sizes measured and the strings packed come from the same text.
  std::vector<Row> rows;
  for (const PrinterDescription& printer : printers) {
    const PrinterRecord& r = printer.record;
    Row row{ToAnsi(r.name), ToAnsi(r.driver), ToAnsi(r.port), ToAnsi(r.processor), ToAnsi(r.datatype), {}};
    // Level 1 describes a printer as "name,driver,location".
    row.description = row.name + "," + row.driver + ",";
    rows.push_back(row);
  }
  const std::string empty;
  const size_t entry = level == 1 ? sizeof(PRINTER_INFO_1A) : sizeof(PRINTER_INFO_2A);
  // Fixed records plus their strings, each with its terminator. At level 1 a printer "P" with
  // driver "D" adds 5 bytes for "P,D,", 2 for the name and 1 for the empty comment, 8 in all. At
  // level 2 there are five terminators and five empty strings.
  size_t total = rows.size() * entry;
  for (const Row& row : rows) {
    if (level == 1)
      total += row.description.size() + 1 + row.name.size() + 1 + empty.size() + 1;
    else  // with empty share, comment, location, separator file and parameters
      total += row.name.size() + row.port.size() + row.driver.size() + row.processor.size() + row.datatype.size() +
               5 + 5 * (empty.size() + 1);
  }
  *needed = static_cast<DWORD>(total);
  *returned = 0;
  // An empty list fits any buffer, even none.
  if (total > 0 && (!buffer || size < total)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // Records fill the buffer from the front while strings are packed downwards from its end. As
  // size is at least total the two cannot meet; spare room is left between them.
  LPBYTE end = buffer ? buffer + size : nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (level == 1) {
      PRINTER_INFO_1A info{};
      info.Flags = PRINTER_ENUM_ICON8;
      info.pDescription = PackBelow(&end, row.description);
      info.pName = PackBelow(&end, row.name);
      info.pComment = PackBelow(&end, empty);
      // Copied rather than written through a structure pointer, because the caller's byte buffer
      // need not be aligned for one.
      std::memcpy(buffer + i * entry, &info, sizeof info);
    } else {
      PRINTER_INFO_2A info{};
      info.pPrinterName = PackBelow(&end, row.name);
      info.pShareName = PackBelow(&end, empty);
      info.pPortName = PackBelow(&end, row.port);
      info.pDriverName = PackBelow(&end, row.driver);
      info.pComment = PackBelow(&end, empty);
      info.pLocation = PackBelow(&end, empty);
      info.pSepFile = PackBelow(&end, empty);
      info.pPrintProcessor = PackBelow(&end, row.processor);
      info.pDatatype = PackBelow(&end, row.datatype);
      info.pParameters = PackBelow(&end, empty);
      // The local bit is added on the way out, whether or not the stored attributes have it.
      info.Attributes = printers[i].record.attributes | PRINTER_ATTRIBUTE_LOCAL;
      info.Priority = 1;
      info.cJobs = printers[i].jobs;
      std::memcpy(buffer + i * entry, &info, sizeof info);
    }
  }
  *returned = static_cast<DWORD>(rows.size());
  return TRUE;
}

BOOL PrinterPack(const std::vector<PrinterDescription>& printers, const std::string& name, DWORD level,
                 LPBYTE buffer, DWORD size, DWORD* needed) {
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  if (level != 1 && level != 2) return Fail(ERROR_INVALID_LEVEL);
  for (const PrinterDescription& printer : printers) {
    // Names are compared exactly, case included.
    if (printer.record.name != name) continue;
    DWORD returned = 0;
    return PrintersPack({printer}, level, buffer, size, needed, &returned);
  }
  return Fail(ERROR_INVALID_PRINTER_NAME);
}

bool PrinterRecordOf(const char* server, DWORD level, LPBYTE printer, PrinterRecord* record) {
  if (server && *server) return Fail(ERROR_INVALID_NAME);
  if (level != 2) return Fail(ERROR_INVALID_LEVEL);
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(printer);
  // Name, processor and datatype must be present, though empty strings pass; a null driver or port
  // is accepted and becomes empty.
  if (!info || !info->pPrinterName || !info->pPrintProcessor || !info->pDatatype) return Fail(ERROR_INVALID_PARAMETER);
  *record = PrinterRecord{FromAnsi(info->pPrinterName), FromAnsi(info->pDriverName), FromAnsi(info->pPortName),
                          FromAnsi(info->pPrintProcessor), FromAnsi(info->pDatatype), info->Attributes};
  return true;
}

bool PrinterChangeOf(const std::string& printer, DWORD level, LPBYTE info, PrinterRecord* record) {
  if (level != 2) return Fail(ERROR_INVALID_LEVEL);
  const auto* given = reinterpret_cast<const PRINTER_INFO_2A*>(info);
  if (!given || !given->pPrintProcessor || !given->pDatatype) return Fail(ERROR_INVALID_PARAMETER);
  // A null name means the printer's own. A given one is converted to UTF-8 before the comparison,
  // since printer is held in that form.
  if (given->pPrinterName && FromAnsi(given->pPrinterName) != printer) return Fail(ERROR_INVALID_PARAMETER);
  *record = PrinterRecord{printer, FromAnsi(given->pDriverName), FromAnsi(given->pPortName),
                          FromAnsi(given->pPrintProcessor), FromAnsi(given->pDatatype), given->Attributes};
  return true;
}

std::string PrinterRecordEncode(const PrinterRecord& printer) { return RecordFields(printer); }

bool PrinterRecordDecode(const std::string& body, PrinterRecord* printer) {
  size_t at = 0;
  // Bytes left over after the last field make the whole record invalid.
  return ReadRecord(body, &at, printer) && at == body.size();
}

std::string PrintersEncode(const std::vector<PrinterDescription>& printers) {
  // The count comes first, then for each printer its jobs and its record.
  std::string body = WireWord(static_cast<std::uint32_t>(printers.size()));
  for (const PrinterDescription& printer : printers) body += WireWord(printer.jobs) + RecordFields(printer.record);
  return body;
}

bool PrintersDecode(const std::string& body, std::vector<PrinterDescription>* printers) {
  return WireReadList(body, printers, [](const std::string& list, size_t* at, PrinterDescription* printer) {
    // Reads one entry in the order PrintersEncode writes it, the job count before the record.
    return WireReadWord(list, at, &printer->jobs) && ReadRecord(list, at, &printer->record);
  });
}

}  // namespace zt_spool
