// What the INSTALL/REMOVE dialog finds when it opens: the system with its
// environment, driver subdirectory and extension, and what of the package
// is there (print processor, drivers, their printers, the "NUL:" port).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/system_info.h"
#include "platform/spool/winspool.h"
#include "setup/install/install_library.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

// Ties a major version to the System value and the name of the subdirectory that holds its files.
struct NtVersion {
  DWORD major;
  System system;
  const char* subdir;
};
// Matched by major version alone, so 5.0 and 5.1 both give kNT5 and "W2K". A major version without
// a row here is reported as not supported.
constexpr NtVersion kNtVersions[] = {
    {3, System::kNT351, "nt_351"}, {4, System::kNT4, "nt_40"}, {5, System::kNT5, "W2K"}};

// Version 4.0 of family "NT" gives "Microsoft Windows NT Version - 4.0". The casts match %lu
// whatever the width of DWORD.
std::string VersionLine(const char* family, const OSVERSIONINFO& v) {
  char line[96];
  std::snprintf(line, sizeof line, "Microsoft Windows %s Version - %lu.%lu", family,
                static_cast<unsigned long>(v.dwMajorVersion), static_cast<unsigned long>(v.dwMinorVersion));
  return line;
}

// The system's facts; false for one the package is not for.
bool ReadSystem(PrinterRun& run) {
  OSVERSIONINFO v{};
  v.dwOSVersionInfoSize = sizeof v;
  // A failed query is given a platform that neither test below accepts, so it ends in the
  // "required!" line and false.
  if (!GetVersionEx(&v)) v.dwPlatformId = VER_PLATFORM_WIN32s;
  if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    run.system_line = VersionLine("NT", v);
    for (const NtVersion& nt : kNtVersions)
      if (nt.major == v.dwMajorVersion) {
        run.system = nt.system;
        run.subdir = nt.subdir;
        run.extension = "dll";
        run.environment = "Windows NT x86";
        return true;
      }
    // The line break keeps the system line apart from the report text that follows it.
    run.system_line += "\r\n";
    run.report = "not supported!";
    return false;
  }
  if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    run.system_line = VersionLine("95", v);
    run.system = System::kWindows95;
    run.subdir = "95";
    run.extension = "drv";
    run.environment = "Windows 4.0";
    return true;
  }
  run.system_line = "Microsoft Windows NT or Windows 95 required!";
  run.report.clear();
  return false;
}

// Each name of a list the enumeration gives; the error dialog when it fails.
template <class Info, class Name>
std::vector<std::string> Listed(const std::function<BOOL(LPBYTE, DWORD, DWORD*, DWORD*)>& list, Name name) {
  std::vector<BYTE> buffer;
  DWORD count = 0;
  std::vector<std::string> names;
  // A failed enumeration has already been shown to the user; the empty list lets the detection go
  // on with the next kind of object.
  if (!ListOrTell(list, &buffer, &count)) return names;
  const auto* items = reinterpret_cast<const Info*>(buffer.data());
  // The records hold pointers to their names, so name has to return a copy: the buffer they were
  // read into goes away with this call.
  for (DWORD i = 0; i < count; ++i) names.push_back(name(items[i]));
  return names;
}

// Needs the environment that ReadSystem has filled in. Each find adds a line to the report; only
// the print processor sets installed, and without that flag the dialog's remove button chooses
// kNothing.
void FindPackage(PrinterRun& run) {
  const char* environment = run.environment.c_str();
  for (const std::string& processor : Listed<PRINTPROCESSOR_INFO_1A>(
           [](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) {
             return EnumPrintProcessors(nullptr, nullptr, 1, b, size, needed, n);
           },
           [](const PRINTPROCESSOR_INFO_1A& p) { return std::string(p.pName); }))
    if (processor == kProcessor) {
      run.installed = true;
      Report("Installed PrintProcessor " + processor + " found\r\n");
    }
  for (const std::string& driver : Listed<DRIVER_INFO_1A>(
           [environment](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) {
             return EnumPrinterDrivers(nullptr, environment, 1, b, size, needed, n);
           },
           [](const DRIVER_INFO_1A& d) { return std::string(d.pName); }))
    if (driver == kFaxDriver || driver == kTelexDriver) Report("Printer Driver " + driver + " found\r\n");
  for (const std::string& printer : Listed<PRINTER_INFO_2A>(
           [](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) {
             return EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, b, size, needed, n);
           },
           [](const PRINTER_INFO_2A& p) {
             const std::string driver = p.pDriverName ? p.pDriverName : "";
             // Printers of other drivers become empty strings, which the loop skips.
             return driver == kFaxDriver || driver == kTelexDriver ? std::string(p.pPrinterName) : std::string();
           }))
    if (!printer.empty()) Report("Printer " + printer + " found\r\n ");
  const std::vector<std::string> ports = Listed<PORT_INFO_1A>(
      [](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) { return EnumPorts(nullptr, 1, b, size, needed, n); },
      [](const PORT_INFO_1A& p) { return std::string(p.pName); });
  // Counts every port, not just "NUL:".
  run.ports = static_cast<DWORD>(ports.size());
  for (const std::string& port : ports)
    if (port == "NUL:") {
      // With this flag set, InstallPort returns without adding the port.
      run.nul_port = true;
      Report("Port " + port + " found\r\n ");
    }
}

}  // namespace

bool ListOrTell(const std::function<BOOL(BYTE* buffer, DWORD size, DWORD* needed, DWORD* count)>& list,
                std::vector<BYTE>* buffer, DWORD* count) {
  if (ListAll(list, buffer, count)) return true;
  // The last error has to be read here, before another call can replace it.
  ErrorDialog(GetLastError());
  return false;
}

void Report(const std::string& line) {
  std::string& report = ThisRun().report;
  // Cuts the line to the room that is left: with 10 characters free, a line of 30 loses its last
  // 20, and a full report takes nothing more. The min keeps the unsigned subtraction from wrapping
  // below zero.
  report += line.substr(0, kReportChars - std::min(kReportChars, report.size()));
}

bool Detect() {
  PrinterRun& run = ThisRun();
  if (!ReadSystem(run)) return false;
  // The folders, the print processor's asked again with the spooler
  // started while it cannot be read (bounded).
  if (!Init()) {
    ErrorDialog(State().error);
    // Still true, since the system itself is supported: the buttons stay enabled, but FindPackage
    // has not run and the report names no finds.
    return true;
  }
  FindPackage(run);
  return true;
}

}  // namespace zt::setup
