/*
 * Scans a folder for names made of a prefix and a process id, and unlinks those whose process is
 * gone.
 */
#include "platform/base/stale_files.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The process id at the start of text, or 0 when it does not start with
// one that could be.
pid_t LeadingProcess(const char* text) {
  long value = 0;
  const char* at = text;
  for (; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + (*at - '0');
    // Checked after each digit, so value cannot overflow however long the digits run.
    if (value > 0x3fffffff) return 0;
  }
  return at == text ? 0 : static_cast<pid_t>(value);
}

// Only ESRCH proves the process gone; EPERM means it exists under another user.
bool Gone(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

int RemoveFilesOfDeadProcesses(const std::string& folder, const std::string& prefix) {
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    const pid_t pid = LeadingProcess(entry->d_name + prefix.size());
    // A pid of 0 must not reach kill, which would take it as the caller's own process group.
    if (pid > 0 && Gone(pid) && unlinkat(dirfd(listing), entry->d_name, 0) == 0) ++removed;
  }
  closedir(listing);
  return removed;
}
