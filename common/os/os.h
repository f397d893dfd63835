/* The OS layer: the one door through which the client base library reaches
 * the operating system for threads, synchronisation, program start, dynamic
 * loading, files and folders. Every function reports failure only through
 * its result; none traces or shows a message. Callable from any thread.
 * Truth values are int (non-zero = true) so C code can use it too. */
#ifndef ZT_COMMON_OS_OS_H
#define ZT_COMMON_OS_OS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest path, temporary path included, with its terminator. */
#define OS_MAX_PATH 260
/* Longest command line OsRunProgram builds from its arguments. */
#define OS_MAX_COMMAND_LINE 16384
/* A wait without limit. */
#define OS_INFINITE 0xFFFFFFFFu
/* What OsPumpMessages returns when its time-out ran out. */
#define OS_WAIT_TIMEOUT 0x102u

/* A waitable object: a thread or an event. A closed or unknown handle makes
 * every call on it fail; it never crashes. */
typedef struct OsHandleTag* OsHandle;
/* A recursive critical section; the handle is its address. */
typedef struct OsCriticalSectionTag* OsCriticalSection;
/* A loaded module; null names the program itself where a call allows it. */
typedef struct OsModuleTag* OsModule;
/* A thread's function: takes one pointer-sized argument. */
typedef void (*OsThreadFunc)(void* argument);

/* ---- threads ---- */

/* Starts func(argument) on a new thread with the stack size (0 = default).
 * return_normally 0: the handle stays valid after the thread ended, for the
 * starter to wait on and close. Non-zero: the handle closes itself when the
 * thread ends. Null when the thread cannot be started. */
OsHandle OsStartThread(OsThreadFunc func, size_t stack_size, void* argument, int return_normally);

/* Sets a thread's priority (null = the calling thread) by level: 0 idle,
 * 1 lowest, 2 below normal, 3 normal, 4 above normal, 5 highest, 6 time
 * critical; any other level is normal. Non-zero on success. */
int OsSetThreadPriority(OsHandle thread, int level);

/* ---- events, waits, critical sections ---- */

/* Waits up to ms milliseconds (OS_INFINITE = without limit) for a thread to
 * end or an event to be set; an auto-reset event is reset by the wait that
 * sees it. Non-zero only when signalled (not on time-out or a bad handle). */
int OsWaitEvent(OsHandle handle, uint32_t ms);

/* The same; ms -1 (or any negative value) waits without limit. */
int OsWaitObject(OsHandle handle, int32_t ms);

/* Closes a handle; a running thread runs on. Non-zero on success. */
int OsCloseHandle(OsHandle handle);

/* Closes an event; the same as OsCloseHandle. */
int OsCloseEvent(OsHandle event);

/* An unnamed event, manual- or auto-reset, set when initial_state is
 * non-zero; null on failure. */
OsHandle OsCreateEvent(int manual_reset, int initial_state);

/* Sets an event: wakes every waiter (manual) or one (auto). Non-zero on
 * success. */
int OsSetEvent(OsHandle event);

/* Resets an event. Non-zero on success. */
int OsResetEvent(OsHandle event);

/* A new recursive critical section; null when memory is short. */
OsCriticalSection OsNewCriticalSection(void);

/* Enters a critical section (again, for the thread that holds it). */
void OsEnterCriticalSection(OsCriticalSection section);

/* Leaves it once. */
void OsLeaveCriticalSection(OsCriticalSection section);

/* Deletes a critical section nobody holds and frees it; null is ignored. */
void OsDeleteCriticalSection(OsCriticalSection section);

/* Sleeps ms milliseconds. */
void OsSleep(uint32_t ms);

/* Waits ms milliseconds (no message queue exists to serve) and returns
 * OS_WAIT_TIMEOUT. */
uint32_t OsPumpMessages(uint32_t ms);

/* ---- processes ---- */

/* Starts the program file at path with the arguments after it, a null ending
 * the list, as its argument vector, unchanged (blanks, quotes and ';'
 * included; no shell). The first argument is what the program sees as its
 * name; with none it sees path. Does not wait. Non-zero when it started; 0
 * when it cannot start or the quoted arguments would exceed
 * OS_MAX_COMMAND_LINE bytes. */
int OsRunProgram(const char* path, ...);

/* Does nothing. */
void OsNothing(void);

/* The current process id. */
uint32_t OsGetProcessId(void);

/* ---- modules ---- */

/* Loads a shared library; null on failure. */
OsModule OsLoadLibrary(const char* file);

/* Unloads a module once. Non-zero on success. */
int OsFreeLibrary(OsModule module);

/* An exported function's address; null when absent. */
void* OsGetProcAddress(OsModule module, const char* name);

/* Writes "<file name> <major>.<minor>.<build>.<revision>" of the module's own
 * version record (null = the program) into buffer of size bytes, cut to fit,
 * or "(no version stamp)" when its file has none. Returns buffer. */
char* OsVersionStamp(OsModule module, char* buffer, size_t size);

/* ---- folders and files ---- */

/* The entry OsReadDir gives out; name points at the current file name. */
typedef struct OsDirEntry {
  const char* name;
} OsDirEntry;

/* A folder iteration. */
typedef struct OsDir OsDir;

/* A new iteration over the folder path; null when memory is short or path is
 * null or too long. A missing folder shows at the first OsReadDir. */
OsDir* OsOpenDir(const char* path);

/* The next entry ("." and ".." included), valid until the next call; null at
 * the end or on error. */
OsDirEntry* OsReadDir(OsDir* dir);

/* Ends the iteration and frees it; -1 for null, else 0. */
int OsCloseDir(OsDir* dir);

/* Removes an empty folder. Non-zero on success. */
int OsRemoveDir(const char* path);

/* Whether path allows mode: 0 exists, 2 write, 4 read, 6 read and write.
 * Non-zero when it does. */
int OsAccess(const char* path, int mode);

/* A file's status. */
typedef struct OsStatRecord {
  uint32_t dev;
  uint16_t ino;
  uint16_t mode;
  int16_t nlink;
  uint32_t uid;
  uint32_t gid;
  uint32_t rdev;
  int32_t size;
  int64_t atime; /* seconds since 1970 */
  int64_t mtime;
  int64_t ctime;
} OsStatRecord;

/* Fills *record; 0 on success, -1 (record untouched) when the file cannot be
 * read or its size does not fit 32 bits. */
int OsStat(const char* path, OsStatRecord* record);

/* Deletes a file. Non-zero on success. */
int OsDeleteFile(const char* path);

/* Renames a file or folder; fails when new_path exists already. Non-zero on
 * success. */
int OsRename(const char* old_path, const char* new_path);

/* Writes the temporary folder ($TMPDIR, else /tmp) with a trailing '/' into
 * buffer (OS_MAX_PATH bytes); its length, 0 when it does not fit. */
uint32_t OsTempPath(char* buffer);

/* Creates a new empty file "<dir>/<prefix><4 hex digits>.tmp" (at most three
 * characters of prefix; dir null = the temporary folder) exclusively: a name
 * that exists in any form is skipped, never opened. Writes its path into
 * buffer (OS_MAX_PATH bytes); returns the unique number, 0 on failure. */
uint32_t OsTempFileName(char* buffer, const char* prefix, const char* dir);

#ifdef __cplusplus
}
#endif

#endif
