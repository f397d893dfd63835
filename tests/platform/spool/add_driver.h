// A level 3 printer driver added as a setup adds one: its files named as
// they lie in the environment's driver folder, its dependent files a list
// of names each ended by a NUL.
#ifndef ZT_TESTS_PLATFORM_SPOOL_ADD_DRIVER_H
#define ZT_TESTS_PLATFORM_SPOOL_ADD_DRIVER_H

#include <string>

#include "platform/spool/winspool.h"

struct DriverFields {
  const char* environment = "Windows NT x86";
  const char* name;
  const char* driver;
  const char* data;
  const char* config;
  const char* help = "";
  std::string dependents;  // "a.dll\0b.dll\0"
  DWORD version = 2;
};

// AddPrinterDriver's result for the record.
inline BOOL AddDriverRecord(const DriverFields& f) {
  std::string n = f.name, d = f.driver, da = f.data, c = f.config, h = f.help, env = f.environment, type = "RAW";
  std::string deps = f.dependents + '\0';
  DRIVER_INFO_3A info{};
  info.cVersion = f.version;
  info.pName = n.data();
  info.pEnvironment = env.data();
  info.pDriverPath = d.data();
  info.pDataFile = da.data();
  info.pConfigFile = c.data();
  info.pHelpFile = h.data();
  info.pDependentFiles = deps.data();
  info.pDefaultDataType = type.data();
  return AddPrinterDriver(nullptr, 3, reinterpret_cast<LPBYTE>(&info));
}

#endif
