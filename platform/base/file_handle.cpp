// Files as handles: CreateFile, ReadFile and WriteFile over a descriptor,
// with pipe names passed on to the pipe client.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/kernel_handle.h"
#include "platform/base/kernel_objects.h"

namespace zt_kernel {

namespace {

// An open file behind a handle. It owns its descriptor and closes it when the last shared pointer
// to the object goes, so whoever builds one must not close that descriptor afterwards.
class FileObject : public ByteStream {
 public:
  explicit FileObject(int fd) : fd_(fd) {}
  ~FileObject() override { close(fd_); }
  int fd() const { return fd_; }

  bool Read(void* buffer, DWORD size, DWORD* read) override {
    ssize_t n;
    // A signal that arrives before any byte was read is no failure; the read is simply started
    // again.
    while ((n = ::read(fd_, buffer, size)) < 0 && errno == EINTR) {
    }
    if (n < 0) {
      SetLastError(WinErrorFromErrno(errno));
      return false;
    }
    // At the end of the file n is 0, which is a success with no bytes read, not an error.
    if (read) *read = static_cast<DWORD>(n);
    return true;
  }

  // write may take fewer bytes than offered, so the loop goes on from done until all are out. A
  // failure part way still reports how many bytes were written before it.
  bool Write(const void* buffer, DWORD size, DWORD* written) override {
    const char* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, bytes + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      // A result of 0 also ends the loop, as it sets no errno and retrying could go on forever.
      if (n <= 0) {
        if (written) *written = done;
        SetLastError(n < 0 ? WinErrorFromErrno(errno) : ERROR_WRITE_FAULT);
        return false;
      }
      done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return true;
  }

 private:
  int fd_;
};

// The Windows code of a failed open: a missing file and a missing folder
// are told apart.
DWORD OpenError(const char* path, int error, DWORD disposition) {
  // Some part of the path before its last name is a file and not a folder.
  if (error == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  if (error != ENOENT) return WinErrorFromErrno(error);
  // The other dispositions would have created a missing file, so ENOENT there means that its
  // folder is missing.
  if (disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING) return ERROR_PATH_NOT_FOUND;
  std::string folder = path;
  const size_t slash = folder.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/", and "/tmp/a.txt" gives "/tmp".
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

bool PipeName(const char* path) { return strncasecmp(path, "\\\\.\\pipe\\", 9) == 0; }

// The descriptor a "/proc/self/fd/<n>" path names, or -1. Such a file is
// opened as a duplicate of that descriptor, with the access it was opened
// with: reopening it by the path would check the file against this
// process's user instead (a spooler writing a program's output file).
int DescriptorPath(const char* path) {
  static const char kPrefix[] = "/proc/self/fd/";
  if (std::strncmp(path, kPrefix, sizeof kPrefix - 1) != 0) return -1;
  const char* digits = path + sizeof kPrefix - 1;
  if (!*digits) return -1;
  long value = 0;
  for (const char* at = digits; *at; ++at) {
    // The bound is tested before each digit is added, so value never passes 10000009 and fits an
    // int. A path such as "/proc/self/fd/12/x" is refused at the second slash and handled as an
    // ordinary one.
    if (*at < '0' || *at > '9' || value > 1000000) return -1;
    value = value * 10 + (*at - '0');
  }
  return static_cast<int>(value);
}

// CreateFile on a descriptor of this process: a duplicate, refused when it
// lacks the access asked for; CREATE_ALWAYS and TRUNCATE_EXISTING empty it.
HANDLE OpenDescriptor(int source, DWORD access, DWORD disposition) {
  const int flags = fcntl(source, F_GETFL);
  if (flags < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const int mode = flags & O_ACCMODE;
  // A descriptor opened with O_PATH only names a file and can neither read nor write, whatever its
  // mode bits say.
  const bool can_read = !(flags & O_PATH) && (mode == O_RDONLY || mode == O_RDWR);
  const bool can_write = !(flags & O_PATH) && (mode == O_WRONLY || mode == O_RDWR);
  // The file behind a descriptor already exists, so CREATE_NEW can only fail.
  if (((access & GENERIC_READ) && !can_read) || ((access & GENERIC_WRITE) && !can_write) ||
      (!can_read && !can_write) || disposition == CREATE_NEW) {
    SetLastError(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  const int fd = fcntl(source, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  if ((disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && can_write) {
    // The duplicate shares its file offset with the source. Without the seek, the next write would
    // land at the old offset and leave a gap of zeros before it.
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) < 0) {
      SetLastError(WinErrorFromErrno(errno));
      close(fd);
      return INVALID_HANDLE_VALUE;
    }
  }
  HANDLE handle = HandleAdd(std::make_shared<FileObject>(fd));
  // For these two dispositions ERROR_ALREADY_EXISTS comes with a valid handle; it tells the caller
  // that the file was there before.
  SetLastError(disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

}  // namespace

// The descriptor still belongs to the handle's object: a caller must not close it, and duplicates
// it to keep it longer, as CreateFileMapping does.
int FileDescriptorOf(HANDLE file) {
  std::shared_ptr<FileObject> object = HandleGetAs<FileObject>(file);
  return object ? object->fd() : -1;
}

}  // namespace zt_kernel

HANDLE CreateFile(const char* path, DWORD access, DWORD /*share*/, const SECURITY_ATTRIBUTES* /*attributes*/,
                  DWORD disposition, DWORD flags, HANDLE /*template_file*/) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (zt_kernel::PipeName(path)) {
    HANDLE pipe = NamedPipeConnect(path, static_cast<uid_t>(-1));
    // A failed pipe connection is null, while callers of CreateFile test for INVALID_HANDLE_VALUE.
    return pipe ? pipe : INVALID_HANDLE_VALUE;
  }
  if (const int descriptor = zt_kernel::DescriptorPath(path); descriptor >= 0)
    return zt_kernel::OpenDescriptor(descriptor, access, disposition);
  const bool reading = (access & GENERIC_READ) != 0;
  const bool writing = (access & GENERIC_WRITE) != 0;
  int mode = reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  mode |= O_CLOEXEC;
  if (flags & FILE_FLAG_OPEN_REPARSE_POINT) mode |= O_NOFOLLOW;
  // A temporary file is for its owner alone; any other starts from 0666, which the process's umask
  // narrows.
  const mode_t permissions = (flags & FILE_ATTRIBUTE_TEMPORARY) ? 0600 : 0666;
  int fd = -1;
  bool existed = false;
  switch (disposition) {
    case CREATE_NEW:
      fd = open(path, mode | O_CREAT | O_EXCL, permissions);
      break;
    case TRUNCATE_EXISTING:
      fd = open(path, mode | O_TRUNC);
      break;
    case OPEN_EXISTING:
      fd = open(path, mode);
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
      // Whether the file was there is part of the answer.
      for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        // Tries the existing file first, then an exclusive create. If another process creates the
        // file between the two, the create fails with EEXIST and the next round opens it. The
        // limit of 8 rounds stops a dangling symbolic link, which gives ENOENT and then EEXIST
        // every time, from looping forever.
        fd = open(path, mode | (disposition == CREATE_ALWAYS ? O_TRUNC : 0));
        if (fd >= 0) {
          existed = true;
        } else if (errno == ENOENT) {
          fd = open(path, mode | O_CREAT | O_EXCL, permissions);
          if (fd < 0 && errno != EEXIST) break;
        } else {
          break;
        }
      }
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    // errno still comes from the last open, as no other call was made in between.
    SetLastError(zt_kernel::OpenError(path, errno, disposition));
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = zt_kernel::HandleAdd(std::make_shared<zt_kernel::FileObject>(fd));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL GetFileOwner(HANDLE file, uid_t* owner) {
  const int fd = zt_kernel::FileDescriptorOf(file);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *owner = st.st_uid;
  return TRUE;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* read, void* overlapped) {
  // Cleared first, so that a call refused before it reaches the stream reports no bytes.
  if (read) *read = 0;
  if (overlapped || (!buffer && size > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Asks for the ByteStream base and not for FileObject, so a handle to another kind of stream is
  // read the same way.
  std::shared_ptr<zt_kernel::ByteStream> stream = zt_kernel::HandleGetAs<zt_kernel::ByteStream>(file);
  return stream && stream->Read(buffer, size, read) ? TRUE : FALSE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written, void* overlapped) {
  if (written) *written = 0;
  if (overlapped || (!buffer && size > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<zt_kernel::ByteStream> stream = zt_kernel::HandleGetAs<zt_kernel::ByteStream>(file);
  return stream && stream->Write(buffer, size, written) ? TRUE : FALSE;
}
