// The spooler's folders, print processors by file name and printer
// drivers, as the setups use them.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "platform/base/profile.h"
#include "platform/base/system_libraries.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/spool_config.h"
#include "platform/spool/spooler_state.h"

namespace zt_spool {
namespace {

constexpr const char* kNtEnvironment = "Windows NT x86";
constexpr const char* k95Environment = "Windows 4.0";

// The environment's folder name; false with the last error.
bool EnvironmentFolder(const char* server, const char* environment, std::string* name, std::string* canonical) {
  if (server && *server) return Fail(ERROR_INVALID_NAME);
  if (!environment || !*environment || strcasecmp(environment, kNtEnvironment) == 0) {
    *name = "w32x86";
    *canonical = kNtEnvironment;
    return true;
  }
  if (strcasecmp(environment, k95Environment) == 0) {
    *name = "win40";
    *canonical = k95Environment;
    return true;
  }
  return Fail(ERROR_INVALID_ENVIRONMENT);
}

std::string SpoolFolder(const char* kind, const std::string& environment_folder) {
  return WindowsDirectory() + "/system32/spool/" + kind + "/" + environment_folder;
}

BOOL CopyFolderName(const std::string& folder, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed) {
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  *needed = static_cast<DWORD>(folder.size() + 1);
  if (!buffer || size < *needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return TRUE;
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// The name of the file in folder that name means, found without regard to
// case; a path must lie in folder itself. False with the last error.
bool FileInFolder(const std::string& folder, const std::string& given, std::string* found) {
  std::string name = given;
  if (name.rfind(folder + "/", 0) == 0) name = name.substr(folder.size() + 1);
  if (!PlainName(name)) return Fail(ERROR_INVALID_PARAMETER);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return Fail(ERROR_PATH_NOT_FOUND);
  found->clear();
  while (const dirent* entry = readdir(dir)) {
    if (name == entry->d_name) {
      *found = name;
      break;
    }
    if (found->empty() && strcasecmp(name.c_str(), entry->d_name) == 0) *found = entry->d_name;
  }
  closedir(dir);
  struct stat st {};
  if (found->empty() || lstat((folder + "/" + *found).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return Fail(ERROR_FILE_NOT_FOUND);
  return true;
}

std::vector<std::string> DependentList(const char* multi) {
  std::vector<std::string> names;
  for (const char* at = multi; at && *at; at += strlen(at) + 1) names.emplace_back(at);
  return names;
}

// The drivers of the saved configuration; false with the last error.
bool Drivers(std::vector<DriverRecord>* drivers) {
  Configuration configuration;
  if (ConfigRead(&configuration) != 0) return Fail(ERROR_CANTREAD);
  *drivers = std::move(configuration.drivers);
  return true;
}

// Every file a driver names.
std::set<std::string> FilesOf(const DriverRecord& d) {
  std::set<std::string> files(d.dependents.begin(), d.dependents.end());
  for (const std::string* f : {&d.driver, &d.data, &d.config, &d.help})
    if (!f->empty()) files.insert(*f);
  return files;
}

// Packs the driver records of level; the size needed in *needed.
BOOL DriversPack(const std::vector<DriverRecord>& drivers, const std::string& folder, DWORD level, LPBYTE buffer,
                 DWORD size, DWORD* needed, DWORD* returned) {
  const size_t entry = level == 1 ? sizeof(DRIVER_INFO_1A) : level == 2 ? sizeof(DRIVER_INFO_2A)
                                                                        : sizeof(DRIVER_INFO_3A);
  auto full = [&](const std::string& file) { return file.empty() ? std::string() : folder + "/" + file; };
  auto dependents = [&](const DriverRecord& d) {
    std::string list;
    for (const std::string& f : d.dependents) list += full(f) + '\0';
    return list;  // the packing adds the list's second NUL
  };
  size_t total = drivers.size() * entry;
  for (const DriverRecord& d : drivers) {
    total += d.name.size() + 1;
    if (level >= 2)
      total += d.environment.size() + full(d.driver).size() + full(d.data).size() + full(d.config).size() + 4;
    if (level == 3) total += full(d.help).size() + dependents(d).size() + d.monitor.size() + d.datatype.size() + 4;
  }
  *needed = static_cast<DWORD>(total);
  *returned = 0;
  if (total > 0 && (!buffer || size < total)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  LPBYTE end = buffer ? buffer + size : nullptr;
  auto place = [&end](const std::string& text) { return PackBelow(&end, text); };
  for (size_t i = 0; i < drivers.size(); ++i) {
    const DriverRecord& d = drivers[i];
    DRIVER_INFO_3A info{};
    info.cVersion = d.version;
    info.pName = place(d.name);
    if (level >= 2) {
      info.pEnvironment = place(d.environment);
      info.pDriverPath = place(full(d.driver));
      info.pDataFile = place(full(d.data));
      info.pConfigFile = place(full(d.config));
    }
    if (level == 3) {
      info.pHelpFile = place(full(d.help));
      info.pDependentFiles = place(dependents(d));
      info.pMonitorName = place(d.monitor);
      info.pDefaultDataType = place(d.datatype);
    }
    if (level == 1) {
      DRIVER_INFO_1A one{info.pName};
      std::memcpy(buffer + i * entry, &one, sizeof one);
    } else {
      std::memcpy(buffer + i * entry, &info, entry);  // level 2 is level 3's head
    }
  }
  *returned = static_cast<DWORD>(drivers.size());
  return TRUE;
}

bool InUseByPrinter(const std::string& driver) {
  for (const PrinterDescription& printer : PrintersDescribe())
    if (strcasecmp(printer.record.driver.c_str(), driver.c_str()) == 0) return true;
  return false;
}

}  // namespace
}  // namespace zt_spool

using zt_spool::DriverRecord;
using zt_spool::Fail;

BOOL GetPrintProcessorDirectory(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                                DWORD* needed) {
  std::string folder, canonical;
  if (!zt_spool::EnvironmentFolder(server, environment, &folder, &canonical)) return FALSE;
  return zt_spool::CopyFolderName(zt_spool::SpoolFolder("prtprocs", folder), level, buffer, size, needed);
}

BOOL GetPrinterDriverDirectory(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                               DWORD* needed) {
  std::string folder, canonical;
  if (!zt_spool::EnvironmentFolder(server, environment, &folder, &canonical)) return FALSE;
  return zt_spool::CopyFolderName(zt_spool::SpoolFolder("drivers", folder), level, buffer, size, needed);
}

BOOL AddPrintProcessor(const char* server, const char* environment, const char* file, const char* name) {
  std::string folder, canonical;
  if (!zt_spool::EnvironmentFolder(server, environment, &folder, &canonical)) return FALSE;
  if (!file || !zt_spool::PlainName(file) || !name) return Fail(ERROR_INVALID_PARAMETER);
  const std::string path = zt_spool::SpoolFolder("prtprocs", folder) + "/" + file;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Fail(ERROR_DLL_NOT_FOUND);
  return AddPrintProcessor(name, path.c_str());
}

BOOL AddPrinterDriver(const char* server, DWORD level, LPBYTE info) {
  if (level != 2 && level != 3) return Fail(ERROR_INVALID_LEVEL);
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  DRIVER_INFO_3A given{};
  std::memcpy(&given, info, level == 2 ? sizeof(DRIVER_INFO_2A) : sizeof(DRIVER_INFO_3A));
  std::string folder_name, canonical;
  if (!zt_spool::EnvironmentFolder(server, given.pEnvironment, &folder_name, &canonical)) return FALSE;
  if (!given.pName || !zt_spool::ConfigNameValid(given.pName, false) || !given.pDriverPath)
    return Fail(ERROR_INVALID_PARAMETER);
  const std::string folder = zt_spool::SpoolFolder("drivers", folder_name);
  DriverRecord d;
  d.name = given.pName;
  d.environment = canonical;
  d.version = given.cVersion;
  d.monitor = given.pMonitorName ? given.pMonitorName : "";
  d.datatype = given.pDefaultDataType ? given.pDefaultDataType : "";
  const std::pair<std::string*, const char*> files[] = {
      {&d.driver, given.pDriverPath}, {&d.data, given.pDataFile}, {&d.config, given.pConfigFile},
      {&d.help, given.pHelpFile}};
  for (const auto& [field, name] : files)
    if (name && *name && !zt_spool::FileInFolder(folder, name, field)) return FALSE;
  for (const std::string& dependent : zt_spool::DependentList(given.pDependentFiles)) {
    std::string found;
    if (!zt_spool::FileInFolder(folder, dependent, &found)) return FALSE;
    d.dependents.push_back(found);
  }
  return zt_spool::ConfigSaveDriver(d) == 0 ? TRUE : Fail(ERROR_CANTWRITE);
}

BOOL EnumPrinterDrivers(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                        DWORD* needed, DWORD* returned) {
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *needed = *returned = 0;
  if (level < 1 || level > 3) return Fail(ERROR_INVALID_LEVEL);
  std::string folder_name, canonical;
  if (!zt_spool::EnvironmentFolder(server, environment, &folder_name, &canonical)) return FALSE;
  std::vector<DriverRecord> all, drivers;
  if (!zt_spool::Drivers(&all)) return FALSE;
  for (DriverRecord& d : all)
    if (d.environment == canonical) drivers.push_back(std::move(d));
  return zt_spool::DriversPack(drivers, zt_spool::SpoolFolder("drivers", folder_name), level, buffer, size, needed,
                               returned);
}

BOOL DeletePrinterDriverEx(const char* server, const char* environment, const char* name, DWORD flags,
                           DWORD version) {
  std::string folder_name, canonical;
  if (!zt_spool::EnvironmentFolder(server, environment, &folder_name, &canonical)) return FALSE;
  if (!name) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<DriverRecord> all;
  if (!zt_spool::Drivers(&all)) return FALSE;
  std::vector<DriverRecord> going, staying;
  for (DriverRecord& d : all) {
    const bool named = d.environment == canonical && strcasecmp(d.name.c_str(), name) == 0 &&
                       (!(flags & DPD_DELETE_SPECIFIC_VERSION) || d.version == version);
    (named ? going : staying).push_back(std::move(d));
  }
  if (going.empty()) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  if (zt_spool::InUseByPrinter(name)) return Fail(ERROR_PRINTER_DRIVER_IN_USE);
  for (const DriverRecord& d : going)
    if (zt_spool::ConfigDeleteDriver(d) != 0) return Fail(ERROR_CANTWRITE);
  if (!(flags & (DPD_DELETE_UNUSED_FILES | DPD_DELETE_ALL_FILES))) return TRUE;
  // A file another driver of the environment still names stays.
  std::set<std::string> kept;
  for (const DriverRecord& d : staying)
    if (d.environment == canonical)
      for (const std::string& f : zt_spool::FilesOf(d)) kept.insert(f);
  const std::string folder = zt_spool::SpoolFolder("drivers", folder_name);
  for (const DriverRecord& d : going)
    for (const std::string& f : zt_spool::FilesOf(d))
      if (!kept.count(f)) unlink((folder + "/" + f).c_str());
  return TRUE;
}

BOOL DeletePrinterDriver(const char* server, const char* environment, const char* name) {
  return DeletePrinterDriverEx(server, environment, name, 0, 0);
}

namespace {

// A setup opens "WINSPOOL.DRV" by name for this entry.
[[maybe_unused]] const bool kWinspoolEntry =
    SystemLibraryAdd("WINSPOOL.DRV", "DeletePrinterDriverExA", reinterpret_cast<void*>(&DeletePrinterDriverEx));

}  // namespace
