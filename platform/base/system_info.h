// What the setups ask of the system they run on: its version record, its
// processor, whether a program is 32- or 64-bit,. Linux has
// no Windows version; the record is the one the environment names, so a
// branch for an older system is chosen without emulating that system:
//   ZT_WINVER  "95", "98" or "NT <major>.<minor>" (default "NT 5.1");
//   ZT_ARCH    the native processor: "x86", "amd64" or "ia64" (default the
//              machine's own, "unknown" for any other);
//   ZT_WOW64   "1": the calling process counts as a 32-bit one on a 64-bit
//              system (default: it runs natively).
#ifndef ZT_PLATFORM_BASE_SYSTEM_INFO_H
#define ZT_PLATFORM_BASE_SYSTEM_INFO_H
#pragma GCC visibility push(default)

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};

// Fills the record (its dwOSVersionInfoSize must be sizeof(OSVERSIONINFO))
// from ZT_WINVER: Windows 95 is 4.0, 98 is 4.10 of VER_PLATFORM_WIN32_WINDOWS,
// "NT <major>.<minor>" the NT family (unset: "NT 5.1"), "Win32s" version
// 3.10 of VER_PLATFORM_WIN32s.
// FALSE with ERROR_INVALID_PARAMETER for a null record or a wrong size, or
// when ZT_WINVER names no system of that form.
BOOL GetVersionEx(OSVERSIONINFO* info);

inline constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr WORD PROCESSOR_ARCHITECTURE_IA64 = 6;
inline constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
inline constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  DWORD dwNumberOfProcessors;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};

// The machine's processor as ZT_ARCH says (else the machine's own), its page
// size and its processor count.
void GetNativeSystemInfo(SYSTEM_INFO* info);

// *wow64 TRUE when the process is the calling one and ZT_WOW64 is "1".
// Another process handle is answered FALSE too (every process here runs as
// its binary was built). FALSE with ERROR_INVALID_PARAMETER for a null out
// parameter.
BOOL IsWow64Process(HANDLE process, BOOL* wow64);

// The pseudo handle of the calling process.
HANDLE GetCurrentProcess();

inline constexpr DWORD SCS_32BIT_BINARY = 0;
inline constexpr DWORD SCS_64BIT_BINARY = 6;

// The kind of the program file at path: its ELF class. FALSE with
// ERROR_FILE_NOT_FOUND when it cannot be read, ERROR_BAD_EXE_FORMAT when it
// is no ELF file.
BOOL GetBinaryType(const char* path, DWORD* type);

#pragma GCC visibility pop
#endif
