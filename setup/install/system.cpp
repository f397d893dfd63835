// What the setups ask of the system: its family and version, its processor,
// the mail client's bitness, and the directories of Init.
#include <string>

#include "platform/base/file_system.h"
#include "platform/base/system_folders.h"
#include "platform/base/system_info.h"
#include "platform/registry/registry.h"
#include "platform/spool/winspool.h"
#include "setup/install/install_library.h"

namespace zt::setup {
namespace {

OSVERSIONINFO Version() {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionEx(&info)) info.dwPlatformId = VER_PLATFORM_WIN32_NT, info.dwMajorVersion = 5;
  return info;
}

// The environment whose folders and drivers the running system uses.
const char* Environment() { return IsWindows95() ? "Windows 4.0" : nullptr; }

bool ReadFolder(BOOL (*read)(const char*, const char*, DWORD, LPBYTE, DWORD, DWORD*), std::string* out) {
  BYTE buffer[MAX_PATH + 1] = {};
  DWORD needed = 0;
  if (!read(nullptr, Environment(), 1, buffer, sizeof buffer - 1, &needed)) return false;
  *out = reinterpret_cast<const char*>(buffer);
  return true;
}

// How often Init asks again for a print processor folder it cannot read,
// starting the spooler in between (on Windows 95 and 98 that start does
// nothing, so the asking must end somewhere).
constexpr int kFolderTries = 3;

}  // namespace

bool IsWindows95() { return Version().dwPlatformId == VER_PLATFORM_WIN32_WINDOWS; }

bool IsNT5() {
  const OSVERSIONINFO v = Version();
  return v.dwPlatformId == VER_PLATFORM_WIN32_NT && v.dwMajorVersion > 4;
}

std::string ProcessorArchitecture() {
  static const std::string word = [] {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
      case PROCESSOR_ARCHITECTURE_INTEL: return "x86";
      case PROCESSOR_ARCHITECTURE_IA64: return "ia64";
      case PROCESSOR_ARCHITECTURE_AMD64: return "amd64";
      default: return "unknown";
    }
  }();
  return word;
}

bool Is64BitMailClient() {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\outlook.exe", 0,
                   KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  char path[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH, type = 0;
  const LONG rc = RegQueryValueEx(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return false;
  std::string program = path;
  if (!program.empty() && program.back() != '/' && program.back() != '\\') program += '/';
  program += "outlook.exe";
  DWORD kind = 0;
  return GetBinaryType(program.c_str(), &kind) && kind == SCS_64BIT_BINARY;
}

bool Init() {
  InstallState& s = State();
  bool read = false;
  for (int attempt = 0; attempt < kFolderTries && !read; ++attempt) {
    read = ReadFolder(&GetPrintProcessorDirectory, &s.processor_dir);
    if (!read && !StartSpooler()) return RecordError();
  }
  if (!read) return RecordError();
  if (!ReadFolder(&GetPrinterDriverDirectory, &s.driver_dir)) return RecordError();
  char system[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectory(system, sizeof system);
  if (length == 0 || length >= sizeof system) return RecordError(ERROR_PATH_NOT_FOUND);
  s.system_dir = system;
  s.own_dir = OwnFolder();
  s.data_dir = s.own_dir + (IsWindows95() ? "/95" : "/NT");
  return true;
}

}  // namespace zt::setup
