// Buffered file streams and command pipes held in a caller's holder.
#ifndef ZT_COMMON_FILES_FILE_STREAMS_H
#define ZT_COMMON_FILES_FILE_STREAMS_H

#include <cstdint>
#include <cstdio>

// A stream, and whether it is a command pipe.
struct FileHolder {
  std::FILE* stream = nullptr;
  bool pipe = false;
};

// Opens path for reading ("rb") into the holder, or reopens the holder's
// open stream on it. *ok = the holder holds a stream.
void OpenFileRead(FileHolder* holder, const char* path, int32_t* ok);

// The same for writing ("w").
void OpenFileWrite(FileHolder* holder, const char* path, int32_t* ok);

// Closes the holder's stream (waiting for the command of a pipe) and clears
// the holder.
void CloseFile(FileHolder* holder);

// Starts the command with a pipe to read its standard output or, with
// write, to write its standard input. The command text is split into an
// argument vector and the program started directly (OpenCommandPipe): no
// shell reads it. *ok = the pipe is open.
void OpenPipe(FileHolder* holder, const char* command, bool write, int32_t* ok);

// Closes the pipe and waits for the command. *ok = it exited with status 0;
// an empty holder counts as ok, a file as ok when it closed. The holder is
// cleared.
void ClosePipe(FileHolder* holder, int32_t* ok);

// Positions at the absolute offset; true on success.
bool SeekFile(std::FILE* stream, int64_t offset);

// The current position, -1 on failure.
int64_t TellFile(std::FILE* stream);

// True when the holder holds a stream.
bool IsStreamOpen(const FileHolder* holder);

#endif
