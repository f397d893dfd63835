// The printers as a setup sees them, in the spooler's process or through
// its socket, whichever is linked: their names as EnumPrinters lists them
// at level 2, their addition and their deletion.
#ifndef ZT_TESTS_PLATFORM_SPOOL_PRINTER_LIST_H
#define ZT_TESTS_PLATFORM_SPOOL_PRINTER_LIST_H

#include <string>
#include <vector>

#include "platform/spool/winspool.h"

inline std::vector<std::string> PrinterNames() {
  DWORD needed = 0, count = 0;
  EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  if (!EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return {"failed"};
  for (DWORD i = 0; i < count; ++i) names.push_back(reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[i].pPrinterName);
  return names;
}

// Adds the printer as a setup does: a level 2 record on "NUL:" with the
// driver "InternalFPR" and the raw-only attribute.
inline HANDLE AddAsSetup(const char* name, const char* processor = "InternalPPR", const char* datatype = "RAW",
                         DWORD level = 2) {
  std::string printer = name, port = "NUL:", driver = "InternalFPR", proc = processor, type = datatype;
  PRINTER_INFO_2A info{};
  info.pPrinterName = printer.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  info.pPrintProcessor = proc.data();
  info.pDatatype = type.data();
  info.Attributes = PRINTER_ATTRIBUTE_RAW_ONLY;
  return AddPrinter(nullptr, level, reinterpret_cast<LPBYTE>(&info));
}

// Opens printer asking for access and deletes it; 0, or the error of the
// open or the deletion.
inline DWORD DeleteAsking(const char* printer, DWORD access) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE handle = nullptr;
  if (!OpenPrinter(printer, &handle, &defaults)) return GetLastError();
  const DWORD error = DeletePrinter(handle) ? 0 : GetLastError();
  return ClosePrinter(handle) ? error : GetLastError();
}

#endif
