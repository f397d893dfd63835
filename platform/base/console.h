// A console for a program that writes to one: Linux has no console windows,
// so "attaching" finds the terminal or pipe the program was started from and
// "allocating" opens the process's controlling terminal.
#ifndef ZT_PLATFORM_BASE_CONSOLE_H
#define ZT_PLATFORM_BASE_CONSOLE_H
#pragma GCC visibility push(default)

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

inline constexpr DWORD ATTACH_PARENT_PROCESS = 0xFFFFFFFFu;

// With ATTACH_PARENT_PROCESS: TRUE when standard output is a terminal or a
// pipe, which is then the console. FALSE with ERROR_ACCESS_DENIED when a
// console is attached already, ERROR_INVALID_HANDLE when standard output is
// neither, ERROR_INVALID_PARAMETER for any other process.
BOOL AttachConsole(DWORD process);

// Makes the controlling terminal standard output and error. FALSE with
// ERROR_ACCESS_DENIED when a console is attached already,
// ERROR_INVALID_HANDLE when the process has no terminal.
BOOL AllocConsole();

// Detaches from the console (what was attached stays open as it is).
BOOL FreeConsole();

#pragma GCC visibility pop
#endif
