// The names of the local printers as EnumPrinters lists them at level 2,
// in the spooler's process or through its socket, whichever is linked.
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

#endif
