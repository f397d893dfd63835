/*
 * Keeps the open output files in one table from file number to stream, shared by the whole
 * program. OpenForOutput adds an entry, PrintLine looks it up and Close removes it; failures are
 * raised as runtime errors.
 */
#include "platform/ui/forms/file_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "platform/com/ansi.h"
#include "platform/ui/forms/err.h"

namespace zt::ui {
namespace {

std::map<int, std::FILE*>& OpenFiles() {
  static std::map<int, std::FILE*> files;
  return files;
}

bool FolderExists(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare file name lies in the current directory.
  if (slash == std::string::npos) return true;
  struct stat st {};
  // For "/a.txt" the part before the slash is empty, so the root is tested instead.
  return stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// The number is not reserved: two calls with no open between them return the same one.
int FreeFile() {
  for (int number = 1; number <= 255; ++number)
    if (!OpenFiles().count(number)) return number;
  RaiseError(67);
}

void OpenForOutput(int number, const std::string& path) {
  if (number < 1 || number > 255) RaiseError(vbErrBadFileNameOrNumber);
  if (OpenFiles().count(number)) RaiseError(vbErrFileAlreadyOpen);
  if (path.empty()) RaiseError(vbErrBadFileNameOrNumber);
  // Tested before fopen, whose failure alone would give error 75.
  if (!FolderExists(path)) RaiseError(76);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) RaiseError(vbErrPathFileAccess);
  OpenFiles()[number] = file;
}

void PrintLine(int number, const std::string& text) {
  auto it = OpenFiles().find(number);
  if (it == OpenFiles().end()) RaiseError(vbErrBadFileNameOrNumber);
  const std::string bytes = zt::com::WideToAnsi(zt::com::Utf8ToWide(text)) + "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), it->second) != bytes.size()) RaiseError(61);
}

void Close(int number) {
  auto it = OpenFiles().find(number);
  if (it == OpenFiles().end()) return;
  std::FILE* file = it->second;
  // The entry goes before fclose, so the number is free even when closing fails.
  OpenFiles().erase(it);
  if (std::fclose(file) != 0) RaiseError(61);
}

void CloseAll() {
  while (!OpenFiles().empty()) Close(OpenFiles().begin()->first);
}

}  // namespace zt::ui
