// Starting programs. A program always gets an argument vector; no shell ever
// reads a command text, so blanks, quotes or ';' in an argument stay in it.
#ifndef ZT_PLATFORM_BASE_PROCESS_H
#define ZT_PLATFORM_BASE_PROCESS_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

// The caller's end of a child's standard input or output.
struct ProcessPipe {
  int fd = -1;
  int pid = -1;
};

// Starts the program file at path (not searched along PATH) with argv as its
// whole argument vector (argv[0] included; empty gives {path}), the caller's
// environment and folder, and no descriptors but the standard three. Nobody
// waits for it and it leaves no zombie. False when it cannot start.
bool ProcessStart(const char* path, const std::vector<std::string>& argv);

// Starts argv[0] (searched along PATH when it has no '/') with argv as its
// argument vector and its standard output (read_output) or standard input on
// a pipe; *out gets the caller's end (close-on-exec) and the child's id.
// False, nothing started, when argv is empty or the program cannot start.
bool ProcessStartPiped(const std::vector<std::string>& argv, bool read_output, ProcessPipe* out);

// Where a child started by ProcessStartReading sends its standard error.
enum class ProcessErrors {
  kInherit,  // the caller's own
  kDiscard,  // nowhere
  kMerge,    // the output pipe, with its standard output
};

// As ProcessStartPiped reading the output, with standard input read from the
// file at input_path (the caller's own when empty) and standard error as
// errors says. False, nothing started, also when input_path cannot be opened.
bool ProcessStartReading(const std::vector<std::string>& argv, const std::string& input_path,
                         ProcessErrors errors, ProcessPipe* out);

// Waits for a child started by ProcessStartPiped or ProcessStartReading; its exit code, or -1 when it
// did not exit normally or cannot be waited for.
int ProcessWait(int pid);

#pragma GCC visibility pop
#endif
