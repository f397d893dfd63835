// The spooler's printer drivers, as the setups use them: records of its
// configuration whose files lie in the environment's driver folder.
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
#include "platform/spool/driver_info.h"
#include "platform/spool/spool_config.h"
#include "platform/spool/spooler_state.h"

namespace zt_spool {
namespace {

// The name of the file in folder that name means, found without regard to
// case; a path must lie in folder itself. False with the last error.
bool FileInFolder(const std::string& folder, const std::string& given, std::string* found) {
  std::string name = given;
  // A path into the folder loses the folder part, so with folder "/d/x" the name "/d/x/a.drv"
  // becomes "a.drv". A path elsewhere keeps its slashes and goes to PlainName as it is.
  if (name.rfind(folder + "/", 0) == 0) name = name.substr(folder.size() + 1);
  if (!PlainName(name)) return Fail(ERROR_INVALID_PARAMETER);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return Fail(ERROR_PATH_NOT_FOUND);
  found->clear();
  while (const dirent* entry = readdir(dir)) {
    // An exact match ends the search, because it must win over a file that differs only in case.
    if (name == entry->d_name) {
      *found = name;
      break;
    }
    // Kept only for the time being: a later inexact match does not replace it, but a later exact
    // one does. With "A.DRV" and "a.drv" both present, asking for "a.drv" gives "a.drv" in
    // whichever order readdir lists them.
    if (found->empty() && strcasecmp(name.c_str(), entry->d_name) == 0) *found = entry->d_name;
  }
  closedir(dir);
  struct stat st {};
  // lstat does not follow links, so a symbolic link is refused here just as a directory is.
  if (found->empty() || lstat((folder + "/" + *found).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return Fail(ERROR_FILE_NOT_FOUND);
  return true;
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
  // The set folds duplicates, so a file named both as the driver and as a dependent is listed
  // once.
  std::set<std::string> files(d.dependents.begin(), d.dependents.end());
  for (const std::string* f : {&d.driver, &d.data, &d.config, &d.help})
    if (!f->empty()) files.insert(*f);
  return files;
}

bool InUseByPrinter(const std::string& driver) {
  // A printer's record holds only a driver name, so a match counts whatever environment the driver
  // was added for.
  for (const PrinterDescription& printer : PrintersDescribe())
    if (strcasecmp(printer.record.driver.c_str(), driver.c_str()) == 0) return true;
  return false;
}

}  // namespace
}  // namespace zt_spool

using zt_spool::DriverRecord;
using zt_spool::Fail;

namespace zt_spool {

// Builds a fresh record instead of saving the given one, so the saved environment is the canonical
// name and the files are spelled as they are on disk. Nothing is saved until all the files have
// been found in the folder.
BOOL DriverAdd(const DriverRecord& given) {
  std::string folder_name, canonical;
  if (!EnvironmentFolder(nullptr, given.environment.c_str(), &folder_name, &canonical)) return FALSE;
  if (!ConfigNameValid(given.name, false) || given.driver.empty()) return Fail(ERROR_INVALID_PARAMETER);
  const std::string folder = SpoolFolder("drivers", folder_name);
  DriverRecord d;
  d.name = given.name;
  d.environment = canonical;
  d.version = given.version;
  d.monitor = given.monitor;
  d.datatype = given.datatype;
  // Pairs each field to fill with the name given for it. An empty data, config or help name is
  // skipped and stays empty; an empty driver name has been refused above.
  const std::pair<std::string*, const std::string*> files[] = {
      {&d.driver, &given.driver}, {&d.data, &given.data}, {&d.config, &given.config}, {&d.help, &given.help}};
  for (const auto& [field, name] : files)
    if (!name->empty() && !FileInFolder(folder, *name, field)) return FALSE;
  for (const std::string& dependent : given.dependents) {
    std::string found;
    if (!FileInFolder(folder, dependent, &found)) return FALSE;
    d.dependents.push_back(found);
  }
  return ConfigSaveDriver(d) == 0 ? TRUE : Fail(ERROR_CANTWRITE);
}

// The caller's list is cleared only once the environment is known and the configuration has been
// read, so a failure leaves it as it was.
bool DriversOf(const char* environment, std::vector<DriverRecord>* drivers) {
  std::string folder_name, canonical;
  if (!EnvironmentFolder(nullptr, environment, &folder_name, &canonical)) return false;
  std::vector<DriverRecord> all;
  if (!Drivers(&all)) return false;
  drivers->clear();
  for (DriverRecord& d : all)
    if (d.environment == canonical) drivers->push_back(std::move(d));
  return true;
}

}  // namespace zt_spool

BOOL AddPrinterDriver(const char* server, DWORD level, LPBYTE info) {
  // Null and "" both mean this machine; a named server is refused.
  if (server && *server) return Fail(ERROR_INVALID_NAME);
  DriverRecord given;
  return zt_spool::DriverRecordOf(level, info, &given) ? zt_spool::DriverAdd(given) : FALSE;
}

BOOL EnumPrinterDrivers(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                        DWORD* needed, DWORD* returned) {
  std::string folder, canonical;
  if (!zt_spool::DriversQuery(server, environment, level, needed, returned, &folder, &canonical)) return FALSE;
  std::vector<DriverRecord> drivers;
  if (!zt_spool::DriversOf(environment, &drivers)) return FALSE;
  return zt_spool::DriversPack(drivers, folder, level, buffer, size, needed, returned);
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
    // Without DPD_DELETE_SPECIFIC_VERSION all versions under the name go. With it and version 3, a
    // version 2 record of the same name lands in staying, and its files are then protected below.
    const bool named = d.environment == canonical && strcasecmp(d.name.c_str(), name) == 0 &&
                       (!(flags & DPD_DELETE_SPECIFIC_VERSION) || d.version == version);
    (named ? going : staying).push_back(std::move(d));
  }
  if (going.empty()) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  // Tested before a record is deleted, so a driver that a printer uses loses nothing.
  if (zt_spool::InUseByPrinter(name)) return Fail(ERROR_PRINTER_DRIVER_IN_USE);
  // Records go before files: when one cannot be deleted the call ends here, with no file unlinked.
  for (const DriverRecord& d : going)
    if (zt_spool::ConfigDeleteDriver(d) != 0) return Fail(ERROR_CANTWRITE);
  if (!(flags & (DPD_DELETE_UNUSED_FILES | DPD_DELETE_ALL_FILES))) return TRUE;
  // A file another driver of the environment still names stays.
  std::set<std::string> kept;
  // Only this environment's records count, since the files lie in its own folder. If the deleted
  // driver names a.dll and common.dll and a staying one names common.dll, only a.dll is unlinked.
  // The names are compared case-sensitively, which relies on DriverAdd having stored the spelling
  // on disk.
  for (const DriverRecord& d : staying)
    if (d.environment == canonical)
      for (const std::string& f : zt_spool::FilesOf(d)) kept.insert(f);
  const std::string folder = zt_spool::SpoolFolder("drivers", folder_name);
  // The result of unlink is ignored: two deleted versions may name the same file, and the second
  // attempt then finds it gone.
  for (const DriverRecord& d : going)
    for (const std::string& f : zt_spool::FilesOf(d))
      if (!kept.count(f)) unlink((folder + "/" + f).c_str());
  return TRUE;
}

BOOL DeletePrinterDriver(const char* server, const char* environment, const char* name) {
  // With no flags, all versions of the driver go and their files stay.
  return DeletePrinterDriverEx(server, environment, name, 0, 0);
}

namespace {

// A setup opens "WINSPOOL.DRV" by name for this entry.
[[maybe_unused]] const bool kWinspoolEntry =
    SystemLibraryAdd("WINSPOOL.DRV", "DeletePrinterDriverExA", reinterpret_cast<void*>(&DeletePrinterDriverEx));

}  // namespace
