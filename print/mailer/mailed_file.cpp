/*
 * Accepts a path for mailing only after checking its spelling against the temporary folder and its
 * type on disk. The folder's descriptor stays open in the object, so the later removal acts in
 * that same folder even if its path has come to mean another.
 */
#include "print/mailer/mailed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/trace/trace.h"
#include "platform/base/system_folders.h"

std::unique_ptr<MailedFile> MailedFile::Take(const std::string& path) {
  const std::string folder = TempFolderPath();
  // With the folder "/tmp/", "/tmp/a.tif" leaves "a.tif", while "/tmp/sub/a.tif" leaves
  // "sub/a.tif" and is refused for its slash.
  const std::string name = path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : std::string();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    TracePrintf("ztprnwnd", __LINE__, TRACE_ERROR, "refused: %s is not in %s\n", path.c_str(), folder.c_str());
    return nullptr;
  }
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  if (dir < 0 || fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
    TracePrintf("ztprnwnd", __LINE__, TRACE_ERROR, "refused: %s is no plain file\n", path.c_str());
    if (dir >= 0) close(dir);
    return nullptr;
  }
  return std::unique_ptr<MailedFile>(new MailedFile(dir, name, path));
}

MailedFile::MailedFile(int folder, std::string name, std::string path)
    : folder_(folder), name_(std::move(name)), path_(std::move(path)) {}

MailedFile::~MailedFile() { close(folder_); }

void MailedFile::Remove() { unlinkat(folder_, name_.c_str(), 0); }
