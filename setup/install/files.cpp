// Printers removed, files copied and deleted, catalogs written, and the
// "NUL:" port.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/file_system.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/profile.h"
#include "platform/spool/winspool.h"
#include "setup/install/install_library.h"

namespace zt::setup {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// A failed enumeration counts as not listed, so the caller's polling simply goes on.
bool NulPortListed() {
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!ListAll([](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) { return EnumPorts(nullptr, 1, b, size, needed, n); },
               &buffer, &count))
    return false;
  const auto* ports = reinterpret_cast<const PORT_INFO_1A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    if (std::string(ports[i].pName) == "NUL:") return true;
  return false;
}

// How often Windows 95 and 98 are asked for the new port before the step
// gives up.
constexpr int kPortPolls = 10;

// How often a list that grows between the asking for its size and its
// reading is asked again.
constexpr int kListTries = 4;

}  // namespace

// The first pass offers size 0 and learns the size needed; later passes offer what the call before
// asked for. If the spooler asks for 300 bytes, the second pass allocates 301 and offers 300. An
// empty list can succeed on the first pass with a count of 0.
bool ListAll(const std::function<BOOL(BYTE* buffer, DWORD size, DWORD* needed, DWORD* count)>& list,
             std::vector<BYTE>* buffer, DWORD* count) {
  DWORD needed = 0;
  *count = 0;
  for (int attempt = 0; attempt < kListTries; ++attempt) {
    buffer->assign(needed + 1, 0);  // never empty, so its data is a buffer
    if (list(buffer->data(), needed, &needed, count)) return true;
    // Only a buffer too small is worth another pass; the last error stays set for the caller.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  }
  return false;
}

bool RemovePrinter(const char* name) {
  HANDLE printer = nullptr;
  // Deleting a printer needs a handle opened with administrative access, which the default access
  // may not give.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinter(name, &printer, &defaults)) {
    // Only a printer that is not there counts as removed; one that is there
    // but cannot be opened is not.
    return GetLastError() == ERROR_INVALID_PRINTER_NAME || RecordError();
  }
  // The error is recorded before ClosePrinter, which may change the last error.
  const bool deleted = DeletePrinter(printer) || RecordError();
  ClosePrinter(printer);
  return deleted;
}

bool CopyFileTo(const std::string& source_dir, const char* name, const std::string& target_dir,
                const char* target_name) {
  if (State().show_step_text) State().show_step_text(std::string("Copy ") + name + " ...");
  const std::string source = source_dir + "/" + name;
  const std::string target = target_dir + "/" + (target_name && *target_name ? target_name : name);
  // CopyFile does not overwrite a read-only or hidden target, so an old file loses its attributes
  // first.
  if (GetFileAttributes(target.c_str()) != INVALID_FILE_ATTRIBUTES) SetFileAttributes(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!CopyFile(source.c_str(), target.c_str(), FALSE)) return RecordError();
  // CopyFile carries the source's attributes over, so a read-only source would leave a read-only
  // copy.
  SetFileAttributes(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return true;
}

bool WriteCatalog(const std::string& source_dir, const std::string& source_name, const std::string& target_dir,
                  const std::string& target_name) {
  const std::string target = target_dir + "/" + target_name;
  File in(std::fopen((source_dir + "/" + source_name).c_str(), "rb"), &std::fclose);
  if (!in) return RecordError(ERROR_FILE_NOT_FOUND);
  if (GetFileAttributes(target.c_str()) != INVALID_FILE_ATTRIBUTES) SetFileAttributes(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  File out(std::fopen(target.c_str(), "wb"), &std::fclose);
  if (!out) return RecordError(ERROR_ACCESS_DENIED);
  const std::string& brand = State().brand_word;
  // A line longer than 1025 characters arrives in pieces; since "@" is replaced character by
  // character, a split between pieces changes nothing.
  char line[1026];
  while (std::fgets(line, sizeof line, in.get())) {
    std::string text;
    for (const char* c = line; *c; ++c) text += *c == '@' ? brand : std::string(1, *c);
    if (std::fputs(text.c_str(), out.get()) == EOF) return RecordError(ERROR_WRITE_FAULT);
  }
  // Output is buffered, so a full disk may show only at this flush.
  if (std::fflush(out.get()) != 0) return RecordError(ERROR_WRITE_FAULT);
  // Closes the catalog before its attributes are set.
  out.reset();
  SetFileAttributes(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return true;
}

// DeleteFile refuses a read-only file, hence the attributes first; both results are ignored, so a
// missing file is no error.
void DeleteFileQuietly(const std::string& path) {
  SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFile(path.c_str());
}

bool AddNulPort() {
  if (!WriteProfileString("ports", "NUL:", "")) return RecordError();
  if (!IsWindows95()) return true;
  // Looks before each pause: ten looks a second apart, so a port never listed costs about ten
  // seconds.
  for (int poll = 0; poll < kPortPolls; ++poll) {
    if (NulPortListed()) return true;
    Sleep(1000);
  }
  return RecordError(ERROR_TIMEOUT);
}

}  // namespace zt::setup
