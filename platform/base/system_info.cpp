/*
 * Answers questions about the Windows version, the processor and a program's bitness from
 * environment variables, the running Linux system and ELF headers. The environment is read again
 * on each call, so a changed variable shows in the next answer. The functions that return BOOL set
 * the last error when they return FALSE.
 */
#include "platform/base/system_info.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/win_error.h"

namespace {

// The handle value with all bits set, that is -1; it is only compared, never dereferenced.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// ZT_WINVER as platform, major and minor; false when it names nothing.
bool VersionFromEnvironment(DWORD* platform, DWORD* major, DWORD* minor) {
  const char* text = getenv("ZT_WINVER");
  if (!text || !*text) text = "NT 5.1";
  if (strcmp(text, "95") == 0) {
    *platform = VER_PLATFORM_WIN32_WINDOWS;
    *major = 4;
    *minor = 0;
    return true;
  }
  if (strcmp(text, "Win32s") == 0) {
    *platform = VER_PLATFORM_WIN32s;
    *major = 3;
    *minor = 10;
    return true;
  }
  if (strcmp(text, "98") == 0) {
    *platform = VER_PLATFORM_WIN32_WINDOWS;
    *major = 4;
    *minor = 10;
    return true;
  }
  unsigned a = 0, b = 0;
  char tail = 0;
  // The trailing %c catches leftover text: "NT 5.1" converts two fields and passes, "NT 5.1x"
  // converts three and "NT 5" one, and both are refused.
  if (sscanf(text, "NT %u.%u%c", &a, &b, &tail) != 2 || a > 99 || b > 99) return false;
  *platform = VER_PLATFORM_WIN32_NT;
  *major = a;
  *minor = b;
  return true;
}

WORD ArchitectureFromEnvironment() {
  std::string name;
  if (const char* text = getenv("ZT_ARCH"); text && *text) {
    name = text;
  } else {
    utsname machine{};
    if (uname(&machine) == 0) name = machine.machine;
    // Only the kernel's machine names are translated, here and for i386 to i686 below; a ZT_ARCH
    // of "x86_64" stays as it is and ends as unknown.
    if (name == "x86_64") name = "amd64";
    if (name.size() == 4 && name[0] == 'i' && name.substr(2) == "86") name = "x86";
  }
  if (name == "x86") return PROCESSOR_ARCHITECTURE_INTEL;
  if (name == "amd64") return PROCESSOR_ARCHITECTURE_AMD64;
  if (name == "ia64") return PROCESSOR_ARCHITECTURE_IA64;
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info) {
  DWORD platform = 0, major = 0, minor = 0;
  // Both checks come before the first store, so a refused record is left unchanged.
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO) ||
      !VersionFromEnvironment(&platform, &major, &minor)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwPlatformId = platform;
  // Outside the NT family the high word repeats the version: for "98" it is 4 and 10 over 950,
  // giving 0x040A03B6.
  info->dwBuildNumber = platform == VER_PLATFORM_WIN32_NT ? 2600 : ((major << 24) | (minor << 16) | 950);
  info->szCSDVersion[0] = '\0';
  return TRUE;
}

void GetNativeSystemInfo(SYSTEM_INFO* info) {
  if (!info) return;
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture = ArchitectureFromEnvironment();
  info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf may fail with -1; the count is then 1, so callers never see zero processors.
  info->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
}

HANDLE GetCurrentProcess() { return kCurrentProcess; }

BOOL IsWow64Process(HANDLE process, BOOL* wow64) {
  if (!wow64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const char* text = getenv("ZT_WOW64");
  *wow64 = process == kCurrentProcess && text && strcmp(text, "1") == 0 ? TRUE : FALSE;
  return TRUE;
}

BOOL GetBinaryType(const char* path, DWORD* type) {
  if (!path || !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  unsigned char ident[EI_NIDENT] = {};
  const ssize_t got = read(fd, ident, sizeof ident);
  close(fd);
  // A file shorter than the ELF identification gives a short read and is refused like one with the
  // wrong magic.
  if (got != static_cast<ssize_t>(sizeof ident) || memcmp(ident, ELFMAG, SELFMAG) != 0 ||
      (ident[EI_CLASS] != ELFCLASS32 && ident[EI_CLASS] != ELFCLASS64)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return FALSE;
  }
  *type = ident[EI_CLASS] == ELFCLASS64 ? SCS_64BIT_BINARY : SCS_32BIT_BINARY;
  return TRUE;
}
