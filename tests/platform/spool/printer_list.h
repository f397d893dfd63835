// The printers as a setup sees them, in the spooler's process or through
// its socket, whichever is linked: their names as EnumPrinters lists them
// at level 2, their addition and their deletion; the names of the print
// processors and ports.
#ifndef ZT_TESTS_PLATFORM_SPOOL_PRINTER_LIST_H
#define ZT_TESTS_PLATFORM_SPOOL_PRINTER_LIST_H

#include <string>
#include <vector>

#include "platform/com/ansi.h"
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

// Adds the printer as a setup does: a level 2 record (on "NUL:" unless
// another port is given) with the driver "InternalFPR" and the raw-only
// attribute.
inline HANDLE AddAsSetup(const char* name, const char* processor = "InternalPPR", const char* datatype = "RAW",
                         DWORD level = 2, const char* on = "NUL:") {
  std::string printer = name, port = on, driver = "InternalFPR", proc = processor, type = datatype;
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

// The print processors' names as EnumPrintProcessors lists them, or
// {"failed <error>"}.
inline std::vector<std::string> ProcessorNames() {
  DWORD needed = 0, count = 0;
  EnumPrintProcessors(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  if (!EnumPrintProcessors(nullptr, "Windows NT x86", 1, buffer.data(), needed, &needed, &count))
    return {"failed " + std::to_string(GetLastError())};
  std::vector<std::string> names;
  for (DWORD i = 0; i < count; ++i) names.push_back(reinterpret_cast<PRINTPROCESSOR_INFO_1A*>(buffer.data())[i].pName);
  return names;
}

// The ports' names as EnumPortsW lists them at level 1, or {"failed <error>"}.
inline std::vector<std::string> PortNames() {
  DWORD needed = 0, count = 0;
  EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 2);
  if (!EnumPortsW(nullptr, 1, buffer.data(), needed, &needed, &count))
    return {"failed " + std::to_string(GetLastError())};
  std::vector<std::string> names;
  for (DWORD i = 0; i < count; ++i) {
    const LPWSTR name = reinterpret_cast<PORT_INFO_1W*>(buffer.data())[i].pName;
    names.push_back(zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(name)));
  }
  return names;
}

// Changes printer as a setup does: its level 2 record read with GetPrinter,
// change applied, written back with SetPrinter through a handle opened with
// access; 0, or the first error.
template <class Change>
DWORD ChangePrinter(const char* printer, DWORD access, Change change) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE handle = nullptr;
  if (!OpenPrinter(printer, &handle, &defaults)) return GetLastError();
  DWORD needed = 0;
  GetPrinter(handle, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  DWORD error = 0;
  if (!GetPrinter(handle, 2, buffer.data(), needed, &needed)) {
    error = GetLastError();
  } else {
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    change(info);
    if (!SetPrinter(handle, 2, buffer.data(), 0)) error = GetLastError();
  }
  ClosePrinter(handle);
  return error;
}

// A change of a printer through SetPrinter as a row of a table: what it
// is, the access its handle is opened with, the processor and datatype it
// asks for, the name (null keeps the printer's own) and the error it gets
// (0 for none).
struct PrinterChangeCase {
  const char* what;
  DWORD access;
  const char* processor;
  const char* datatype;
  const char* name;
  DWORD error;
};

// The changes a spooler refuses, with a processor "Second" of the RAW
// datatype registered.
inline const std::vector<PrinterChangeCase> kRefusedPrinterChanges = {
    {"a handle for use only", PRINTER_ACCESS_USE, "Second", "RAW", nullptr, ERROR_ACCESS_DENIED},
    {"an unknown processor", PRINTER_ALL_ACCESS, "NoSuchProcessor", "RAW", nullptr, ERROR_UNKNOWN_PRINTPROCESSOR},
    {"a datatype the processor lacks", PRINTER_ALL_ACCESS, "Second", "NT EMF 1.008", nullptr, ERROR_INVALID_DATATYPE},
    {"another name", PRINTER_ALL_ACCESS, "Second", "RAW", "Renamed", ERROR_INVALID_PARAMETER},
};

// Makes the change of the row on printer, moving it to port and adding
// attributes as well; 0 or the error.
inline DWORD ChangeAsIn(const char* printer, const PrinterChangeCase& row, const char* port, DWORD attributes = 0) {
  return ChangePrinter(printer, row.access, [&](PRINTER_INFO_2A* info) {
    info->pPortName = const_cast<char*>(port);
    info->pPrintProcessor = const_cast<char*>(row.processor);
    info->pDatatype = const_cast<char*>(row.datatype);
    info->Attributes |= attributes;
    if (row.name) info->pPrinterName = const_cast<char*>(row.name);
  });
}

#endif
