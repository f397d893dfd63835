// The spooler's configuration in the registry store (the local machine's
// "SYSTEM\CurrentControlSet\Control\Print"): the print processors and
// monitors with the absolute paths they were registered from, and the
// printers. Written at each change, read when the spooler starts. Internal
// to the spooler; results are registry error codes (0 on success).
#ifndef ZT_PLATFORM_SPOOL_SPOOL_CONFIG_H
#define ZT_PLATFORM_SPOOL_SPOOL_CONFIG_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace zt_spool {

struct LibraryRecord {
  std::string name;
  std::string path;
};

struct PrinterRecord {
  std::string name;
  std::string driver;
  std::string port;
  std::string processor;
  std::string datatype;
  DWORD attributes = 0;
};

// A printer driver of an environment (level 3): its files are plain names
// in the environment's printer driver folder.
struct DriverRecord {
  std::string name;
  std::string environment;
  DWORD version = 0;
  std::string driver;
  std::string data;
  std::string config;
  std::string help;
  std::vector<std::string> dependents;
  std::string monitor;
  std::string datatype;
};

struct Configuration {
  std::vector<LibraryRecord> processors;
  std::vector<LibraryRecord> monitors;
  std::vector<PrinterRecord> printers;
  std::vector<DriverRecord> drivers;
};

// Whether name can be a key of its own: not empty, no "\" (printer names
// also no ","), no control characters.
bool ConfigNameValid(const std::string& name, bool printer);

// The saved configuration; an empty one when nothing was saved.
LONG ConfigRead(Configuration* configuration);

LONG ConfigSaveProcessor(const LibraryRecord& processor);
LONG ConfigSaveMonitor(const LibraryRecord& monitor);
LONG ConfigSavePrinter(const PrinterRecord& printer);
// Under "Environments\<environment>\Drivers\Version-<n>\<name>".
LONG ConfigSaveDriver(const DriverRecord& driver);
LONG ConfigDeleteDriver(const DriverRecord& driver);
// Forget the entry; one never saved is no error.
LONG ConfigDeletePrinter(const std::string& name);
LONG ConfigDeleteProcessor(const std::string& name);
LONG ConfigDeleteMonitor(const std::string& name);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
