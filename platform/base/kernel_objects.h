// Windows kernel objects on Linux: named mutexes, events and file mappings
// shared between processes, process handles, files, named pipes and the
// waits over them. Every call sets the thread's last Windows error
// (win_error.h) on failure.
//
// Names: "Global\" names are machine-wide, any other name (with or without
// "Local\") belongs to the calling user's session. Both live under the
// runtime folder: $ZT_RUNTIME_DIR, else /run/zentra when it exists, else
// /tmp/zentra. Inside it "global/" and "pipe/" are shared by the owner and
// the group $ZT_RUNTIME_GROUP names (owner only without one), "user-<uid>/"
// by its user alone. A name never reaches the file system as a path: it
// becomes one escaped file name inside its folder.
//
// Lifetime: a named object exists while some process holds a handle to it;
// opening a name nobody holds fails with ERROR_FILE_NOT_FOUND, and the last
// close (or the death of the last holder) removes it.
#ifndef ZT_PLATFORM_BASE_KERNEL_OBJECTS_H
#define ZT_PLATFORM_BASE_KERNEL_OBJECTS_H
#pragma GCC visibility push(default)

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// Accepted and ignored: every object and pipe gets its folder's owner-only
// (or owner and group) modes, whatever a caller's descriptor says.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  void* lpSecurityDescriptor;
  BOOL bInheritHandle;
};

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x80;
inline constexpr DWORD WAIT_ABANDONED = WAIT_ABANDONED_0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD STILL_ACTIVE = 259;

// Access rights: accepted for the callers' sake; a handle always has full
// access to its object.
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;
inline constexpr DWORD FILE_MAP_COPY = 0x0001;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
// A link at the path is not followed: opening it fails (ERROR_ACCESS_DENIED).
inline constexpr DWORD FILE_FLAG_OPEN_REPARSE_POINT = 0x00200000;

inline constexpr DWORD PIPE_ACCESS_DUPLEX = 0x3;
inline constexpr DWORD PIPE_TYPE_BYTE = 0x0;
inline constexpr DWORD PIPE_TYPE_MESSAGE = 0x4;
inline constexpr DWORD PIPE_READMODE_BYTE = 0x0;
inline constexpr DWORD PIPE_READMODE_MESSAGE = 0x2;
inline constexpr DWORD PIPE_WAIT = 0x0;
inline constexpr DWORD NMPWAIT_USE_DEFAULT_WAIT = 0x0;
inline constexpr DWORD NMPWAIT_WAIT_FOREVER = 0xFFFFFFFFu;

inline constexpr DWORD QS_ALLINPUT = 0x04FF;

// ---- Handles and waits

// Closes a handle of any kind. The object goes when its last handle in any
// process does; a mutex stays owned by its thread until that thread releases
// it or ends.
BOOL CloseHandle(HANDLE handle);

// Waits until the object is signalled or ms milliseconds pass (INFINITE: no
// limit; 0: a probe). A mutex is acquired by the wait (WAIT_OBJECT_0, or
// WAIT_ABANDONED when its owner ended without releasing it); an auto-reset
// event is reset by the wait that it releases; a process is signalled once
// it has ended. WAIT_TIMEOUT, or WAIT_FAILED with the last error.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);

// As WaitForSingleObject for the first of count objects (at most
// MAXIMUM_WAIT_OBJECTS) that is signalled: WAIT_OBJECT_0 + i or
// WAIT_ABANDONED_0 + i. Waiting for all of several objects at once is not
// supported (WAIT_FAILED, ERROR_NOT_SUPPORTED).
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD ms);

// The wait of a thread that owns windows: as WaitForMultipleObjects (count
// may be 0), but it also ends with WAIT_OBJECT_0 + count when messages were
// pending for the windows, which it has delivered by then through the pump
// the windows layer installed. Without a pump, or with a wake_mask of 0, it
// is a plain wait.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD ms,
                                DWORD wake_mask);

// Delivers the messages pending for the calling thread's windows, without
// blocking; true when there were any. It must answer false on a thread that
// owns no windows.
using MessagePump = bool (*)();

// Installs the pump MsgWaitForMultipleObjects calls between its waits (null:
// none).
void MessageWaitSetPump(MessagePump pump);

// ---- Mutexes

// Creates the mutex name (unnamed when null) or opens it when it exists
// (then the last error is ERROR_ALREADY_EXISTS and initial_owner is
// ignored). initial_owner makes the calling thread the owner of a new mutex.
// A mutex is recursive for its owning thread.
HANDLE CreateMutex(const SECURITY_ATTRIBUTES* attributes, BOOL initial_owner, const char* name);

// Opens an existing mutex; null with ERROR_FILE_NOT_FOUND when nobody holds it.
HANDLE OpenMutex(DWORD access, BOOL inherit, const char* name);

// Gives up one level of the calling thread's ownership; FALSE with
// ERROR_NOT_OWNER when the thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// ---- Events

// Creates the event name (unnamed when null) or opens it when it exists
// (ERROR_ALREADY_EXISTS; the existing event keeps its kind and state).
HANDLE CreateEvent(const SECURITY_ATTRIBUTES* attributes, BOOL manual_reset, BOOL initial_state,
                   const char* name);

// Opens an existing event; null with ERROR_FILE_NOT_FOUND when nobody holds it.
HANDLE OpenEvent(DWORD access, BOOL inherit, const char* name);

// Signals the event: a manual-reset event releases every waiter until it is
// reset, an auto-reset event exactly one waiter.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// ---- File mappings

// Creates the shared memory name (unnamed when null) of size_high:size_low
// bytes, or opens it when it exists (ERROR_ALREADY_EXISTS). With file
// INVALID_HANDLE_VALUE the memory is new and zeroed; with a file handle of
// CreateFile it is that file's bytes (a size of 0 takes the file's size,
// a larger size extends the file). protect: PAGE_READWRITE or PAGE_READONLY.
HANDLE CreateFileMapping(HANDLE file, const SECURITY_ATTRIBUTES* attributes, DWORD protect,
                         DWORD size_high, DWORD size_low, const char* name);

// Opens an existing mapping; null with ERROR_FILE_NOT_FOUND when nobody holds it.
HANDLE OpenFileMapping(DWORD access, BOOL inherit, const char* name);

// Maps bytes (0: all) of the mapping from offset (a multiple of the page
// size) into the process, writable unless access is FILE_MAP_READ; null on
// failure. A view stays valid after its mapping handle is closed.
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low, size_t bytes);

// Unmaps a view that MapViewOfFile returned; FALSE (ERROR_INVALID_ADDRESS)
// for any other address.
BOOL UnmapViewOfFile(const void* view);

// ---- Files and pipes

// Opens or creates the file at path as disposition says, for reading and/or
// writing (GENERIC_READ, GENERIC_WRITE); the share mode is not enforced.
// "\\.\pipe\<name>" connects to the named pipe as its client (the pipe's
// server must run as the calling user). "/proc/self/fd/<n>" opens a
// duplicate of this process's descriptor n, with the access n was opened
// with (ERROR_ACCESS_DENIED for more): a file a program handed over is
// written with the program's rights. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFile(const char* path, DWORD access, DWORD share, const SECURITY_ATTRIBUTES* attributes,
                  DWORD disposition, DWORD flags, HANDLE template_file);

// The user owning the file behind a handle of CreateFile; FALSE with the
// last error for a handle of anything else.
BOOL GetFileOwner(HANDLE file, uid_t* owner);

// The folder of the calling user's own objects, made when missing: a real
// folder only that user may enter. False with the last error set when it
// cannot be made or is not to be trusted.
bool UserRuntimeFolder(std::string* path);

// Reads up to size bytes from a file or one message from a pipe. A message
// longer than size leaves its rest for the next read; in message read mode
// that read reports FALSE with ERROR_MORE_DATA. A pipe whose other end has
// gone gives FALSE with ERROR_BROKEN_PIPE. overlapped must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* read, void* overlapped);

// Writes size bytes to a file, or one message to a pipe.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written, void* overlapped);

// Creates the server end of the pipe "\\.\pipe\<name>": duplex, of message
// or byte type, of one instance (max_instances other than 1 is refused with
// ERROR_NOT_SUPPORTED). A second server of the same name fails with
// ERROR_PIPE_BUSY while the first lives. Clients are accepted when they run
// as the server's user, as root, or as a member of the runtime group.
HANDLE CreateNamedPipe(const char* name, DWORD open_mode, DWORD pipe_mode, DWORD max_instances,
                       DWORD out_buffer_size, DWORD in_buffer_size, DWORD default_timeout,
                       const SECURITY_ATTRIBUTES* attributes);

// Waits for a client to connect to the server end; clients that may not use
// the pipe are turned away unseen. FALSE with ERROR_PIPE_CONNECTED when a
// client is connected already. overlapped must be null.
BOOL ConnectNamedPipe(HANDLE pipe, void* overlapped);

// From now on the server end admits only clients running as one of users
// (others are turned away unseen); FALSE for a handle that is no pipe
// server's.
BOOL NamedPipeAdmitOnly(HANDLE pipe, const std::vector<uid_t>& users);

// The accounts a pipe that serves the services admits: the calling user,
// root and the spooler's account ($ZT_SPOOLER_USER) when one is named.
std::vector<uid_t> ServiceUsers();

// Ends the connection with the present client; the pipe waits for the next.
BOOL DisconnectNamedPipe(HANDLE pipe);

// TRUE when a server of the pipe name exists (ms is how long a Windows
// client would wait for a free instance; a waiting client queues here);
// FALSE with ERROR_FILE_NOT_FOUND when none does.
BOOL WaitNamedPipe(const char* name, DWORD ms);

// Writes one message and reads the reply message on a connected pipe.
BOOL TransactNamedPipe(HANDLE pipe, const void* in, DWORD in_size, void* out, DWORD out_size,
                       DWORD* read, void* overlapped);

// Connects to the pipe name, sends one message, reads the reply and
// disconnects. The pipe's server must run as server_user (the calling user
// by default): a pipe that another user made is refused with
// ERROR_ACCESS_DENIED. While the server is busy, or holds the name but does
// not listen yet (it is starting), the connect is tried again until ms (of
// the platform clock; NMPWAIT_USE_DEFAULT_WAIT: 50, NMPWAIT_WAIT_FOREVER:
// no end) have passed, then fails with its last error; a name no live
// server holds fails at once with ERROR_FILE_NOT_FOUND.
BOOL CallNamedPipe(const char* name, const void* in, DWORD in_size, void* out, DWORD out_size,
                   DWORD* read, DWORD ms, uid_t server_user = static_cast<uid_t>(-1));

// As CreateFile on a pipe name, with the server's user stated
// (static_cast<uid_t>(-1): the calling user).
HANDLE NamedPipeConnect(const char* name, uid_t server_user);

// ---- Processes

// Starts the program file at path (not searched along PATH) with argv as its
// whole argument vector (argv[0] included; empty gives {path}), the caller's
// environment and folder, and no descriptors but the standard three and the
// channel through which ExitProcess reports its code. Its handle is
// signalled when it ends; null when it cannot start.
HANDLE ProcessCreate(const char* path, const std::vector<std::string>& argv);

// Creation flags of ProcessCreateIn.
inline constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;

// As ProcessCreate, started in folder (the caller's when null or empty) and,
// with CREATE_NEW_PROCESS_GROUP, as the leader of a process group of its own
// (a terminal's interrupt then no longer reaches it). Other flags are
// accepted and ignored. Null when it cannot start, in the folder too.
HANDLE ProcessCreateIn(const char* path, const std::vector<std::string>& argv, DWORD flags, const char* folder);

// The process's exit code, or STILL_ACTIVE while it runs: the whole 32-bit
// code a child of ProcessCreate gave ExitProcess, else its 8-bit exit
// status. A process killed by a signal reports 128 + the signal number, one
// ended by TerminateProcess the code given there.
BOOL GetExitCodeProcess(HANDLE process, DWORD* code);

// Ends the calling process (exit handlers run) with a 32-bit exit code,
// which the parent that started it with ProcessCreate reads back whole. Its
// 8-bit exit status is the code's low byte, or 1 when that byte alone would
// read as success.
[[noreturn]] void ExitProcess(UINT code);

// Ends the process at once; its exit code becomes code.
BOOL TerminateProcess(HANDLE process, UINT code);

// The process id behind a process handle; 0 for any other handle.
DWORD GetProcessId(HANDLE process);

#pragma GCC visibility pop
#endif
