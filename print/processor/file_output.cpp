// File mode's output and its hand-over to the printer mailer.
#include "print/processor/file_output.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "common/export/tiff_writer.h"
#include "common/files/unique_file.h"
#include "platform/base/system_folders.h"
#include "platform/com/ansi.h"

namespace {

// Turns what the parser reports for a file-mode job into a finished file, either at the job's own
// output path or as a fresh temporary file that the user's mailer is asked to send. Prepare has to
// run first, because a temporary job needs the folder descriptor and stem it sets. Raster pages
// gather in a scratch TIFF and reach the destination only in Finish, while text opens the
// destination and is written as soon as it ends. Finish closes the destination before calling the
// mailer, then removes placeholder and scratch file whatever the result.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// A lone slash survives: "/tmp//" becomes "/tmp", and "//" becomes "/".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A fresh name "DOC" and six letters or digits, created empty in the folder.
bool CreatePlaceholder(int folder, std::string* name) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    std::string candidate = "DOC";
    // The array's size counts its closing NUL, so one is taken off to keep that byte out of names.
    for (int i = 0; i < 6; ++i) candidate += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = openat(folder, candidate.c_str(), kCreateFlags, 0600);
    if (fd >= 0) {
      close(fd);
      *name = candidate;
      return true;
    }
    // Only a name clash is worth another try; another error would come back each time.
    if (errno != EEXIST) break;
  }
  SetLastError(WinErrorFromErrno(errno));
  return false;
}

}  // namespace

FileOutput::FileOutput(JobUser user, std::string output, std::u16string document)
    : user_(std::move(user)), output_(std::move(output)), document_(std::move(document)) {
  // Case is ignored and only four characters count, so "nul:x" is temporary too, but "NUL" without
  // the colon is a real file name.
  temporary_ = output_.empty() || strncasecmp(output_.c_str(), "NUL:", 4) == 0;
}

// Covers a job that never reached Finish. Finish resets what it closes, so nothing is closed
// twice; the folder stays open until here because Finish still deletes through it.
FileOutput::~FileOutput() {
  if (fd_ >= 0) close(fd_);
  if (output_file_ != INVALID_HANDLE_VALUE) CloseHandle(output_file_);
  if (folder_fd_ >= 0) close(folder_fd_);
  if (!scratch_.empty()) unlink(scratch_.c_str());
}

bool FileOutput::Prepare() { return !temporary_ || (OpenFolder() && CreatePlaceholder(folder_fd_, &stem_)); }

bool FileOutput::OpenFolder() {
  const char* set = std::getenv("ZTMAPIPRTMP");
  if (set && *set) {
    folder_ = WithoutTrailingSlashes(set);
    folder_fd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else {
    PrinterMailerRequest request{};
    request.code = MAILER_GET_TEMP_DIR;
    PrinterMailerReply reply{};
    if (MailerCall(user_, request, &reply)) {
      // The user names the folder the spooler's account writes into: only
      // a real folder of the user's own is taken.
      folder_ = WithoutTrailingSlashes(MailerFieldText(reply.path));
      // O_NOFOLLOW refuses a link only as the last part of the path. A trailing slash would have
      // the link followed, so the trimming above matters.
      folder_fd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      struct stat info{};
      // The owner is read from the open descriptor, so the folder checked is the one used later,
      // even if its path changes meanwhile.
      if (folder_fd_ >= 0 && (fstat(folder_fd_, &info) != 0 || info.st_uid != user_.uid)) {
        close(folder_fd_);
        folder_fd_ = -1;
        errno = EACCES;
      }
      if (folder_fd_ < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
      }
      return true;
    }
    // Reached only when the mailer call failed; a folder that was named but refused has already
    // ended the job.
    folder_ = WithoutTrailingSlashes(TempFolderPath());
    folder_fd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (folder_fd_ < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return false;
  }
  return true;
}

bool FileOutput::OpenDestination() {
  if (!temporary_) {
    output_file_ = CreateFile(output_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    return output_file_ != INVALID_HANDLE_VALUE;
  }
  name_ = stem_ + (kind_ == DocumentKind::kRaster ? ".tif" : ".txt");
  fd_ = openat(folder_fd_, name_.c_str(), kCreateFlags, 0600);
  if (fd_ < 0) {
    SetLastError(WinErrorFromErrno(errno));
    // Forgotten so that Discard can't delete a file this job did not create.
    name_.clear();
    return false;
  }
  path_ = (folder_ == "/" ? "" : folder_) + "/" + name_;
  // Done through the descriptor while the file is still empty; not needed when the process already
  // runs as the user.
  if (geteuid() != user_.uid && fchown(fd_, user_.uid, user_.gid) != 0) {
    SetLastError(WinErrorFromErrno(errno));
    return false;  // Finish deletes it
  }
  return true;
}

bool FileOutput::Write(const void* bytes, size_t size) {
  if (fd_ >= 0) {
    if (ztfiles::WriteAll(fd_, bytes, size)) return true;
    SetLastError(WinErrorFromErrno(errno));
    return false;
  }
  DWORD written = 0;
  return output_file_ != INVALID_HANDLE_VALUE &&
         WriteFile(output_file_, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

bool FileOutput::PageEnded(MailBox* box, int32_t page) {
  if (scratch_.empty()) {
    const int fd = ztfiles::CreateUniqueFile(WithoutTrailingSlashes(TempFolderPath()), "ztprocnt", ".tif", 0600,
                                             &scratch_);
    if (fd < 0) {
      SetLastError(WinErrorFromErrno(errno));
      return false;
    }
    // The descriptor only served to claim the name; the TIFF writer works by path.
    close(fd);
  }
  int32_t number = page;
  if (scratch_pages_.WritePage(reinterpret_cast<Bitmap*>(box->payload), scratch_.c_str(), kTiffCompressG4, &number, 0,
                               "", "", "", "", 0, 0) == 0)
    return true;
  SetLastError(ERROR_WRITE_FAULT);
  return false;
}

bool FileOutput::TextEnded(MailBox* box) {
  if (!OpenDestination()) return false;
  // Text mode: each line feed becomes carriage return and line feed.
  std::vector<uint8_t> converted;
  converted.reserve(static_cast<size_t>(box->length) + 4096);
  for (int32_t i = 0; i < box->length; ++i) {
    if (box->payload[i] == '\n') converted.push_back('\r');
    converted.push_back(box->payload[i]);
  }
  return Write(converted.data(), converted.size());
}

bool FileOutput::CopyScratch() {
  // Closed first so that the TIFF is complete on disk before it is read back.
  scratch_pages_.Close();
  const int in = open(scratch_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return false;
  }
  std::vector<uint8_t> buffer(65536);
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!Write(buffer.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  close(in);
  return ok;
}

void FileOutput::Discard() {
  if (temporary_ && !name_.empty()) unlinkat(folder_fd_, name_.c_str(), 0);
  name_.clear();
}

bool FileOutput::Finish(bool parsed) {
  bool ok = parsed;
  // Pages wait in the scratch file until the stream has ended well.
  if (ok && kind_ == DocumentKind::kRaster && !scratch_.empty()) ok = OpenDestination() && CopyScratch();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (output_file_ != INVALID_HANDLE_VALUE) CloseHandle(output_file_);
  output_file_ = INVALID_HANDLE_VALUE;
  if (!ok) {
    // Kept aside so that the clean-up can't change the error the caller reads.
    const DWORD error = GetLastError();
    Discard();
    SetLastError(error);
  } else if (temporary_ && !name_.empty()) {
    PrinterMailerRequest request{};
    request.code = MAILER_SEND_FILE;
    MailerPathCopy(request.path, path_);
    MailerFieldCopy(request.text, zt::com::WideToAnsi(document_));
    PrinterMailerReply reply{};
    if (!MailerCall(user_, request, &reply)) {
      ok = false;
      Discard();
      SetLastError(ERROR_PIPE_NOT_CONNECTED);
    }
  }
  // The placeholder holds its stem until the hand-over is over. After a failed Prepare the stem is
  // empty and nothing is removed.
  if (temporary_ && !stem_.empty()) unlinkat(folder_fd_, stem_.c_str(), 0);
  stem_.clear();
  scratch_pages_.Close();
  if (!scratch_.empty()) unlink(scratch_.c_str());
  scratch_.clear();
  return ok;
}
