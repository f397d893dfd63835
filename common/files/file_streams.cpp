/*
 * Keeps one stream at a time in a caller's FileHolder. Each open first goes through CloseFile to
 * ClosePipe, which closes whatever is held, file or pipe, and leaves the holder empty for the new
 * stream.
 */
#include "common/files/file_streams.h"

#include "common/util/command_pipe.h"

namespace {

void OpenFile(FileHolder* holder, const char* path, const char* mode, int32_t* ok) {
  // The held stream is closed and replaced; a failed open leaves the holder
  // empty. (freopen would do the same but loses the stream's memory when
  // the open fails.)
  CloseFile(holder);
  holder->stream = std::fopen(path, mode);
  *ok = holder->stream != nullptr ? 1 : 0;
}

}  // namespace

void OpenFileRead(FileHolder* holder, const char* path, int32_t* ok) { OpenFile(holder, path, "rb", ok); }

void OpenFileWrite(FileHolder* holder, const char* path, int32_t* ok) { OpenFile(holder, path, "w", ok); }

void CloseFile(FileHolder* holder) {
  // The close result is dropped; a caller that must know whether buffered data was written or a
  // command succeeded uses ClosePipe.
  int32_t ok = 0;
  ClosePipe(holder, &ok);
}

void OpenPipe(FileHolder* holder, const char* command, bool write, int32_t* ok) {
  CloseFile(holder);
  holder->stream = command != nullptr ? OpenCommandPipe(command, write ? "w" : "r") : nullptr;
  // The flag must match the stream, because ClosePipe chooses between CloseCommandPipe and fclose
  // by it.
  holder->pipe = holder->stream != nullptr;
  *ok = holder->pipe ? 1 : 0;
}

void ClosePipe(FileHolder* holder, int32_t* ok) {
  *ok = 1;
  if (holder->stream != nullptr) {
    bool closed = holder->pipe ? CloseCommandPipe(holder->stream) == 0 : std::fclose(holder->stream) == 0;
    *ok = closed ? 1 : 0;
  }
  // Cleared even when closing failed, since a stream must not be used or closed again after
  // fclose.
  holder->stream = nullptr;
  holder->pipe = false;
}

bool SeekFile(std::FILE* stream, int64_t offset) {
  return stream != nullptr && offset >= 0 && fseeko(stream, offset, SEEK_SET) == 0;
}

int64_t TellFile(std::FILE* stream) { return stream != nullptr ? ftello(stream) : -1; }

bool IsStreamOpen(const FileHolder* holder) { return holder != nullptr && holder->stream != nullptr; }
