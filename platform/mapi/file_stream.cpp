// The stream on a file: every call goes straight to the file, so nothing is
// lost when the stream is released without a commit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/mapi/open_stream_on_file.h"
#include "platform/mapi/stream_base.h"

namespace zt::mapi {
namespace {

// The span from the start of 1601, where FILETIME counts from, to the start of 1970 in units of
// 100 ns: 11644473600 seconds times 10000000.
constexpr ULONGLONG kFileTimeEpochUnits = 116444736000000000ull;

FILETIME FileTimeOf(const timespec& when) {
  // Times before 1601 cannot be expressed; they show as the file time epoch.
  LONGLONG units = 0;
  // One second and 500 ns after 1970 gives 116444736000000000 + 10000000 + 5. At exactly
  // -11644473600 seconds the two large terms cancel out, so this bound keeps the sum from going
  // negative.
  if (when.tv_sec >= -11644473600LL) {
    units = static_cast<LONGLONG>(kFileTimeEpochUnits) + when.tv_sec * 10000000LL + when.tv_nsec / 100;
  }
  return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(static_cast<ULONGLONG>(units) >> 32)};
}

// Owns the descriptor from construction on. Read, Write and Seek share the one file offset that
// the kernel keeps for it, so the class holds no position of its own.
class FileStream final : public StreamBase {
 public:
  FileStream(int fd, DWORD mode) : fd_(fd), mode_(mode) {}

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    // The low two bits hold the access mode as a number, not as flags: STGM_READ is 0, so it can
    // only be found by comparing.
    if ((mode_ & 3) == STGM_WRITE) return STG_E_ACCESSDENIED;
    ULONG total = 0;
    // One read may return less than was asked for, so the loop goes on until cb bytes are in or
    // the file ends. An interrupted call is repeated, and a failure still reports the bytes that
    // came before it.
    while (total < cb) {
      ssize_t got = read(fd_, static_cast<char*>(pv) + total, cb - total);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        if (pcbRead != nullptr) *pcbRead = total;
        return STG_E_READFAULT;
      }
      // The end of the file is no error: asking for 100 bytes with 30 left gives S_OK and a count
      // of 30.
      if (got == 0) break;
      total += static_cast<ULONG>(got);
    }
    if (pcbRead != nullptr) *pcbRead = total;
    return S_OK;
  }

  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    if ((mode_ & 3) == STGM_READ) return STG_E_ACCESSDENIED;
    ULONG total = 0;
    while (total < cb) {
      ssize_t put = write(fd_, static_cast<const char*>(pv) + total, cb - total);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        if (pcbWritten != nullptr) *pcbWritten = total;
        return errno == ENOSPC || errno == EFBIG || errno == EDQUOT ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
      }
      total += static_cast<ULONG>(put);
    }
    if (pcbWritten != nullptr) *pcbWritten = total;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
    off_t current = lseek(fd_, 0, SEEK_CUR);
    struct stat status;
    if (current < 0 || fstat(fd_, &status) != 0) return STG_E_SEEKERROR;
    // The offset and size were fetched first because the origin may be any of the three. A
    // negative target is refused before lseek, which leaves the position where it was.
    LONGLONG target = SeekTarget(dlibMove, dwOrigin, current, status.st_size);
    if (target < 0) return STG_E_INVALIDFUNCTION;
    if (lseek(fd_, target, SEEK_SET) != target) return STG_E_SEEKERROR;
    if (plibNewPosition != nullptr) plibNewPosition->QuadPart = static_cast<ULONGLONG>(target);
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER libNewSize) override {
    if ((mode_ & 3) == STGM_READ) return STG_E_ACCESSDENIED;
    // off_t is signed, so a larger value would turn negative in the cast below.
    if (libNewSize.QuadPart > static_cast<ULONGLONG>(INT64_MAX)) return STG_E_INVALIDFUNCTION;
    if (ftruncate(fd_, static_cast<off_t>(libNewSize.QuadPart)) != 0) {
      return errno == EFBIG || errno == ENOSPC ? STG_E_MEDIUMFULL : STG_E_INVALIDFUNCTION;
    }
    return S_OK;
  }

  HRESULT Commit(DWORD) override {
    if ((mode_ & 3) == STGM_READ) return S_OK;
    // EINVAL means that the descriptor is of a kind that cannot be synchronized, which counts as
    // success here.
    return fdatasync(fd_) == 0 || errno == EINVAL ? S_OK : STG_E_WRITEFAULT;
  }

  HRESULT Stat(STATSTG* pstatstg, DWORD) override {
    if (pstatstg == nullptr) return STG_E_INVALIDPOINTER;
    struct stat status;
    if (fstat(fd_, &status) != 0) return STG_E_ACCESSDENIED;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    pstatstg->cbSize.QuadPart = static_cast<ULONGLONG>(status.st_size);
    pstatstg->mtime = FileTimeOf(status.st_mtim);
    pstatstg->ctime = FileTimeOf(status.st_ctim);
    pstatstg->atime = FileTimeOf(status.st_atim);
    pstatstg->grfMode = mode_;
    return S_OK;
  }

 private:
  ~FileStream() override { close(fd_); }

  int fd_;
  DWORD mode_;
};

constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;
// The share bits pass the check and are kept in the mode that Stat reports, but no file lock is
// taken for them.
constexpr DWORD kKnownFlags = kAccessMask | kShareMask | STGM_CREATE;

}  // namespace
}  // namespace zt::mapi

HRESULT OpenStreamOnFile(LPALLOCATEBUFFER, LPFREEBUFFER, ULONG ulFlags, const char* lpszFileName,
                         const char*, LPSTREAM* lppStream) {
  if (lppStream == nullptr) return STG_E_INVALIDPOINTER;
  *lppStream = nullptr;
  if (lpszFileName == nullptr) return STG_E_INVALIDPOINTER;
  const DWORD access = ulFlags & zt::mapi::kAccessMask;
  // Access 3 would be write and read-write at once, which is no mode.
  if ((ulFlags & ~zt::mapi::kKnownFlags) != 0 || access == 3) return STG_E_INVALIDFLAG;
  int flags = O_CLOEXEC;
  flags |= access == STGM_READ ? O_RDONLY : access == STGM_WRITE ? O_WRONLY : O_RDWR;
  if ((ulFlags & STGM_CREATE) != 0) {
    // Creating a file needs write access, as on the original platform.
    if (access == STGM_READ) return STG_E_INVALIDFLAG;
    // Without O_EXCL an existing file is opened and emptied, not refused.
    flags |= O_CREAT | O_TRUNC;
  }
  int fd = open(lpszFileName, flags, 0666);
  if (fd < 0) return zt::mapi::HresultFromErrno(errno);
  struct stat status;
  // A directory can be opened for reading, so open alone does not keep directories out.
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(fd);
    return STG_E_ACCESSDENIED;
  }
  // Until the stream exists this function owns fd and must close it on each failure; afterwards
  // the stream's destructor does.
  auto* stream = new (std::nothrow) zt::mapi::FileStream(fd, ulFlags);
  if (stream == nullptr) {
    close(fd);
    return STG_E_INSUFFICIENTMEMORY;
  }
  *lppStream = stream;
  return S_OK;
}
