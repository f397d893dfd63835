/*
 * Turns environment names into spooler folders, and carries driver records between three forms:
 * the interface's packed structs, DriverRecord and the socket's byte string. A listing passes
 * DriversQuery for its checks and folder, then DriversPack, which sizes everything before it
 * writes a byte. DriverRecordOf goes the other way, from a caller's struct to a record. The
 * encoders and ReadDriver must agree on field order, since the bytes carry no field names.
 * Failures of the folder, query, pack and struct calls go through Fail, which sets the last error.
 */
#include "platform/spool/driver_info.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "platform/base/profile.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/spool_wire.h"
#include "platform/spool/winspool.h"

namespace zt_spool {
namespace {

constexpr const char* kNtEnvironment = "Windows NT x86";
constexpr const char* k95Environment = "Windows 4.0";

// The folder is created even when the caller only asks for the size, and a failure to create it is
// not reported. *needed is set before the buffer check, so a first call with a null buffer learns
// the size: a folder name of 20 characters needs 21 bytes with its NUL.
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

BOOL FolderOf(const char* kind, const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
              DWORD* needed) {
  std::string folder, canonical;
  // The server and environment are checked before the level, so a call wrong in both reports the
  // environment's error.
  if (!EnvironmentFolder(server, environment, &folder, &canonical)) return FALSE;
  return CopyFolderName(SpoolFolder(kind, folder), level, buffer, size, needed);
}

std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

bool EnvironmentFolder(const char* server, const char* environment, std::string* name, std::string* canonical) {
  if (server && *server) return Fail(ERROR_INVALID_NAME);
  // The comparison ignores case, and *canonical gets the constant's spelling, so "windows nt X86"
  // comes out as "Windows NT x86". Both outputs are left untouched on failure.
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

bool PlainName(const std::string& name) {
  // Both separators are refused, so a name that passes adds exactly one component when it is
  // joined to a folder.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

BOOL DriversQuery(const char* server, const char* environment, DWORD level, DWORD* needed, DWORD* returned,
                  std::string* folder, std::string* canonical) {
  // The pointers are checked first because the counts are cleared next; a later failure then
  // leaves both at 0.
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *needed = *returned = 0;
  if (level < 1 || level > 3) return Fail(ERROR_INVALID_LEVEL);
  std::string folder_name;
  if (!EnvironmentFolder(server, environment, &folder_name, canonical)) return FALSE;
  *folder = SpoolFolder("drivers", folder_name);
  return TRUE;
}

BOOL DriversPack(const std::vector<DriverRecord>& drivers, const std::string& folder, DWORD level, LPBYTE buffer,
                 DWORD size, DWORD* needed, DWORD* returned) {
  const size_t entry = level == 1 ? sizeof(DRIVER_INFO_1A) : level == 2 ? sizeof(DRIVER_INFO_2A)
                                                                        : sizeof(DRIVER_INFO_3A);
  // An unset file stays an empty string instead of becoming the bare folder path.
  auto full = [&](const std::string& file) { return file.empty() ? std::string() : folder + "/" + file; };
  auto dependents = [&](const DriverRecord& d) {
    std::string list;
    for (const std::string& f : d.dependents) list += full(f) + '\0';
    return list;  // the packing adds the list's second NUL
  };
  // This sum must match what the loop below places, string for string, or the packing would run
  // down into the records. The first 4 counts the NULs of the four level 2 strings, the second
  // those of help, monitor, datatype and the end of the dependents list. Dependents "a" and "b" in
  // folder "/d" take 10 bytes with their own NULs, and 11 with the last.
  size_t total = drivers.size() * entry;
  for (const DriverRecord& d : drivers) {
    total += d.name.size() + 1;
    if (level >= 2)
      total += d.environment.size() + full(d.driver).size() + full(d.data).size() + full(d.config).size() + 4;
    if (level == 3) total += full(d.help).size() + dependents(d).size() + d.monitor.size() + d.datatype.size() + 4;
  }
  *needed = static_cast<DWORD>(total);
  *returned = 0;
  // With no drivers the total is 0, so a null buffer succeeds with nothing written.
  if (total > 0 && (!buffer || size < total)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  LPBYTE end = buffer ? buffer + size : nullptr;
  // Each call moves end down: in a 100-byte buffer the name "Laser" takes bytes 94 to 99, and the
  // next string ends just below 94. Records grow up from the start, and any spare room stays
  // between the two.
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
    // A level 1 record holds the name alone, while the level 3 struct starts with the version, so
    // it cannot be copied as a head the way level 2 is.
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

bool DriverRecordOf(DWORD level, LPBYTE info, DriverRecord* driver) {
  if (level != 2 && level != 3) return Fail(ERROR_INVALID_LEVEL);
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  DRIVER_INFO_3A given{};
  // For level 2 only the shorter struct is read, as the caller's memory may end there. The level 3
  // fields stay null and become empty texts and no dependents.
  std::memcpy(&given, info, level == 2 ? sizeof(DRIVER_INFO_2A) : sizeof(DRIVER_INFO_3A));
  *driver = DriverRecord{};
  driver->version = given.cVersion;
  driver->name = Text(given.pName);
  driver->environment = Text(given.pEnvironment);
  driver->driver = Text(given.pDriverPath);
  driver->data = Text(given.pDataFile);
  driver->config = Text(given.pConfigFile);
  driver->help = Text(given.pHelpFile);
  driver->monitor = Text(given.pMonitorName);
  driver->datatype = Text(given.pDefaultDataType);
  // The list ends at an empty string: "a\0b\0\0" gives "a" and "b". A null pointer gives none.
  for (const char* at = given.pDependentFiles; at && *at; at += std::strlen(at) + 1) driver->dependents.emplace_back(at);
  // Name and driver file are the two required fields; *driver has already been overwritten when
  // this fails.
  if (driver->name.empty() || driver->driver.empty()) return Fail(ERROR_INVALID_PARAMETER);
  return true;
}

// The version, the texts each ended by a \0, then the counted dependents.
std::string DriverRecordEncode(const DriverRecord& d) {
  // ReadDriver reads the fields in this same order, so a field added here has to be added there at
  // the same place.
  std::string body = WireWord(d.version);
  for (const std::string* text : {&d.name, &d.environment, &d.driver, &d.data, &d.config, &d.help, &d.monitor,
                                  &d.datatype})
    body += *text + '\0';
  body += WireWord(static_cast<std::uint32_t>(d.dependents.size()));
  for (const std::string& f : d.dependents) body += f + '\0';
  return body;
}

namespace {

bool ReadDriver(const std::string& body, size_t* at, DriverRecord* d) {
  std::uint32_t count = 0;
  // count serves twice: it holds the version here and the number of dependents further down.
  if (!WireReadWord(body, at, &count)) return false;
  d->version = count;
  for (std::string* text : {&d->name, &d->environment, &d->driver, &d->data, &d->config, &d->help, &d->monitor,
                            &d->datatype})
    if (!WireReadText(body, at, text)) return false;
  // Every dependent takes at least its NUL byte, so a count above the body's size cannot be true
  // and is refused before the loop starts.
  if (!WireReadWord(body, at, &count) || count > body.size()) return false;
  d->dependents.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string file;
    if (!WireReadText(body, at, &file)) return false;
    d->dependents.push_back(std::move(file));
  }
  return true;
}

}  // namespace

bool DriverRecordDecode(const std::string& body, DriverRecord* driver) {
  size_t at = 0;
  // The record must fill the body exactly; leftover bytes make it fail. After a failure *driver
  // may be partly filled.
  return ReadDriver(body, &at, driver) && at == body.size();
}

std::string DriversEncode(const std::vector<DriverRecord>& drivers) {
  // Records follow the count without lengths of their own, as each one shows where it ends.
  std::string body = WireWord(static_cast<std::uint32_t>(drivers.size()));
  for (const DriverRecord& d : drivers) body += DriverRecordEncode(d);
  return body;
}

bool DriversDecode(const std::string& body, std::vector<DriverRecord>* drivers) {
  return WireReadList(body, drivers, &ReadDriver);
}

}  // namespace zt_spool

using zt_spool::Fail;

BOOL GetPrintProcessorDirectory(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                                DWORD* needed) {
  return zt_spool::FolderOf("prtprocs", server, environment, level, buffer, size, needed);
}

BOOL GetPrinterDriverDirectory(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                               DWORD* needed) {
  return zt_spool::FolderOf("drivers", server, environment, level, buffer, size, needed);
}

BOOL AddPrintProcessor(const char* server, const char* environment, const char* file, const char* name) {
  std::string folder, canonical;
  if (!zt_spool::EnvironmentFolder(server, environment, &folder, &canonical)) return FALSE;
  // PlainName runs before the path is joined, so the file looked up is named directly in the
  // environment's print processor folder.
  if (!file || !zt_spool::PlainName(file) || !name) return Fail(ERROR_INVALID_PARAMETER);
  const std::string path = zt_spool::SpoolFolder("prtprocs", folder) + "/" + file;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Fail(ERROR_DLL_NOT_FOUND);
  // Registration itself is left to the overload that takes a name and a full path; this one only
  // resolves the file and requires that it exists.
  return AddPrintProcessor(name, path.c_str());
}
