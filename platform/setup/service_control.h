// The service control manager's stand-in: the services of the machine
// stand-in, each a program started from an argument vector (no shell), with
// the services it depends on. The table lies in the registry store under
// HKEY_LOCAL_MACHINE "SYSTEM\CurrentControlSet\Services\<name>": "ImagePath"
// the argument vector (REG_MULTI_SZ, the program's absolute path first),
// "DependOnService" the names it needs (REG_MULTI_SZ) and, for a program
// that says when it serves, "ReadyEvent" the named event it sets then
// (REG_SZ). The running state is the calling process's: services are the
// programs it started.
//
// A service with a ready event is SERVICE_START_PENDING after its start
// until the program sets the event (SERVICE_RUNNING) or ends
// (SERVICE_STOPPED); a query waits up to ten seconds of real time for
// either. One without runs once its program has started.
//
// A stop answers at once (SERVICE_STOP_PENDING, the program sent SIGTERM);
// the state is read on the platform clock: once the clock has moved on past
// the stop, a query waits for the program to end and then reads
// SERVICE_STOPPED. Tests advance a fixed clock, nothing sleeps.
#ifndef ZT_PLATFORM_SETUP_SERVICE_CONTROL_H
#define ZT_PLATFORM_SETUP_SERVICE_CONTROL_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

struct SC_HANDLE__;
using SC_HANDLE = SC_HANDLE__*;

inline constexpr DWORD SC_MANAGER_ALL_ACCESS = 0xF003F;
inline constexpr DWORD SERVICE_ALL_ACCESS = 0xF01FF;

inline constexpr DWORD SERVICE_STOPPED = 1;
inline constexpr DWORD SERVICE_START_PENDING = 2;
inline constexpr DWORD SERVICE_STOP_PENDING = 3;
inline constexpr DWORD SERVICE_RUNNING = 4;

inline constexpr DWORD SERVICE_CONTROL_STOP = 1;
inline constexpr DWORD SERVICE_ACTIVE = 1;
inline constexpr DWORD SERVICE_INACTIVE = 2;
inline constexpr DWORD SERVICE_STATE_ALL = 3;
inline constexpr DWORD SERVICE_WIN32_OWN_PROCESS = 0x10;
inline constexpr DWORD SERVICE_ACCEPT_STOP = 0x1;

struct SERVICE_STATUS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
};

struct ENUM_SERVICE_STATUS {
  char* lpServiceName;
  char* lpDisplayName;
  SERVICE_STATUS ServiceStatus;
};

// The manager of this machine (machine null or empty; another one:
// ERROR_INVALID_NAME).
SC_HANDLE OpenSCManager(const char* machine, const char* database, DWORD access);
// A service of the table; null with ERROR_SERVICE_DOES_NOT_EXIST.
SC_HANDLE OpenService(SC_HANDLE manager, const char* name, DWORD access);
BOOL CloseServiceHandle(SC_HANDLE handle);

// Starts the service's program (the services it depends on first, when they
// are not running). FALSE with ERROR_SERVICE_ALREADY_RUNNING, or the error
// of a program that cannot start.
BOOL StartService(SC_HANDLE service, DWORD argc, const char** argv);

// SERVICE_CONTROL_STOP only (ERROR_INVALID_SERVICE_CONTROL otherwise):
// FALSE with ERROR_SERVICE_NOT_ACTIVE when it does not run,
// ERROR_DEPENDENT_SERVICES_RUNNING while a service that depends on it runs.
BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status);

BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status);

// The services that depend on this one directly, in the table's order,
// whose state matches (SERVICE_ACTIVE: running or stopping), names packed at
// the end of buffer. Too small: FALSE, ERROR_MORE_DATA, *needed the size.
BOOL EnumDependentServices(SC_HANDLE service, DWORD state, ENUM_SERVICE_STATUS* buffer, DWORD size, DWORD* needed,
                           DWORD* returned);

// Adds (or replaces) a service of the table (setups and tests); ready_event
// as above, none when empty.
BOOL ServiceTableAdd(const char* name, const std::vector<std::string>& argv,
                     const std::vector<std::string>& depends_on, const std::string& ready_event = "");

// What the manager did, one line each ("start <name>", "stop <name>",
// "stopped <name>"), since the last call; the log is emptied.
std::vector<std::string> ServiceLogTake();

#pragma GCC visibility pop
#endif
