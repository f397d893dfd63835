/*
 * Installs a printer driver from an INF. The model is followed through the manufacturer sections
 * to its install section, the three folders are tied to their directory ids, the files are copied,
 * and then the driver is registered with the spooler. The order matters: the copy needs the ids,
 * and the spooler is told of the files after they are in place. A step that fails ends the run
 * with a nonzero error.
 */
#include "platform/setup/printui.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/system_folders.h"
#include "platform/setup/inf_file.h"
#include "platform/setup/setupapi.h"
#include "platform/spool/winspool.h"

namespace {

constexpr DWORD kDriverFolderId = 66000;
constexpr DWORD kProcessorFolderId = 66001;
constexpr DWORD kSystemFolderId = 66002;

std::string SpoolFolder(BOOL (*get)(const char*, const char*, DWORD, LPBYTE, DWORD, DWORD*)) {
  char folder[4096];
  DWORD needed = 0;
  // The nulls stand for this machine and its own environment; level 1 asks for the folder as plain
  // text.
  if (!get(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder, &needed)) return {};
  return folder;
}

// The install section of model, from [Manufacturer] and its sections.
std::string InstallSection(const zt::setup::InfText& text, const std::string& model) {
  const zt::setup::InfSection* makers = text.Section("Manufacturer");
  if (!makers) return {};
  // With "Maker"=Models in [Manufacturer] and "Laser 1"=L1 in [Models], the model laser 1 gives
  // L1. A maker whose section is missing is skipped, and the first match wins.
  for (const zt::setup::InfLine& maker : makers->lines) {
    const std::string& section = maker.Field(1);
    const zt::setup::InfSection* models = text.Section(section);
    if (!models) continue;
    for (const zt::setup::InfLine& line : models->lines)
      if (zt::setup::SameName(line.key, model)) return line.Field(1);
  }
  return {};
}

// The target names the install section's CopyFiles copy.
std::vector<std::string> CopiedFiles(const zt::setup::InfText& text, const std::string& section) {
  std::vector<std::string> files;
  const zt::setup::InfSection* install = text.Section(section);
  if (!install) return files;
  for (const zt::setup::InfLine& line : install->lines) {
    if (!zt::setup::SameName(line.key, "CopyFiles")) continue;
    for (const std::string& name : line.fields) {
      if (name.empty()) continue;
      // '@' names one file directly; any other entry names a section that lists files.
      if (name[0] == '@') {
        files.push_back(name.substr(1));
        continue;
      }
      // A list line such as a.dll,b.dll has no key, so its first field, a.dll, is taken.
      if (const zt::setup::InfSection* list = text.Section(name))
        for (const zt::setup::InfLine& file : list->lines) files.push_back(file.key.empty() ? file.Field(1) : file.key);
    }
  }
  return files;
}

std::string Value(const zt::setup::InfText& text, const std::string& section, const char* key) {
  const zt::setup::InfLine* line = text.Line(section, key);
  return line ? line->Field(1) : std::string();
}

// Replaces a last error of 0, which the caller would read as success.
DWORD Failed() {
  const DWORD error = GetLastError();
  return error ? error : ERROR_CAN_NOT_COMPLETE;
}

}  // namespace

DWORD PrintUIEntry(const std::vector<std::string>& words) {
  bool install = false;
  std::string model, inf_path;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "/ia") {
      // A switch standing last has no value and falls through to the error; a repeated one
      // overwrites the earlier value.
      install = true;
    } else if ((words[i] == "/m" || words[i] == "/f") && i + 1 < words.size()) {
      (words[i] == "/m" ? model : inf_path) = words[i + 1];
      ++i;
    } else {
      return ERROR_INVALID_PARAMETER;
    }
  }
  if (!install || model.empty() || inf_path.empty()) return ERROR_INVALID_PARAMETER;
  // Must come before the parent folder is taken, since '\' does not separate folders in a path on
  // this platform.
  std::replace(inf_path.begin(), inf_path.end(), '\\', '/');
  const std::string media = std::filesystem::absolute(inf_path).parent_path().string();

  HINF inf = SetupOpenInfFile(inf_path.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
  if (inf == INVALID_HANDLE_VALUE_INF) return Failed();
  // Closes the INF on each return below. The return value is worked out first, so closing cannot
  // disturb the error Failed reads.
  struct Closer {
    HINF inf;
    ~Closer() { SetupCloseInfFile(inf); }
  } closer{inf};
  const zt::setup::InfText& text = zt::setup::InfFromHandle(inf)->text;
  const std::string section = InstallSection(text, model);
  if (section.empty() || !text.Section(section)) return ERROR_UNKNOWN_PRINTER_DRIVER;

  char system[4096];
  const UINT length = GetSystemDirectory(system, sizeof system);
  const std::string drivers = SpoolFolder(GetPrinterDriverDirectory);
  const std::string processors = SpoolFolder(GetPrintProcessorDirectory);
  // GetSystemDirectory returns 0 on failure and the size it needs when the buffer is too short,
  // hence both tests on length.
  if (drivers.empty() || processors.empty() || length == 0 || length >= sizeof system ||
      !SetupSetDirectoryId(inf, kDriverFolderId, drivers.c_str()) ||
      !SetupSetDirectoryId(inf, kProcessorFolderId, processors.c_str()) ||
      !SetupSetDirectoryId(inf, kSystemFolderId, system))
    return Failed();
  if (!SetupInstallFromInfSection(nullptr, inf, section.c_str(), SPINST_FILES, nullptr, media.c_str(), 0, nullptr,
                                  nullptr, nullptr, nullptr))
    return Failed();

  std::string driver = Value(text, section, "DriverFile"), data = Value(text, section, "DataFile"),
              config = Value(text, section, "ConfigFile"), help = Value(text, section, "HelpFile");
  if (data.empty()) data = section;
  std::string dependents, environment = "Windows NT x86", datatype = "RAW";
  // Builds a list with a NUL after each name and one more at the end: a.dll NUL b.dll NUL NUL.
  for (const std::string& file : CopiedFiles(text, section)) dependents += file + '\0';
  dependents += '\0';
  // info only borrows the strings above, so they must stay alive and unchanged until
  // AddPrinterDriver returns.
  DRIVER_INFO_3A info{};
  info.cVersion = 3;
  info.pName = model.data();
  info.pEnvironment = environment.data();
  info.pDriverPath = driver.data();
  info.pDataFile = data.data();
  info.pConfigFile = config.data();
  info.pHelpFile = help.empty() ? nullptr : help.data();
  info.pDependentFiles = dependents.data();
  info.pDefaultDataType = datatype.data();
  if (!AddPrinterDriver(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) return Failed();
  return ERROR_SUCCESS;
}
