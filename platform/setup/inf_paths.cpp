/*
 * Three checks that keep names read from an INF inside a chosen folder. The first two judge the
 * text alone; the last asks the file system, so a link that leads out of the folder shows up only
 * there.
 */
#include "platform/setup/inf_paths.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace zt::setup {
namespace {

// The path with its longest existing head resolved through its links and
// the rest appended as written (it was checked to hold no "..").
std::string Resolved(const std::string& path) {
  std::filesystem::path head = std::filesystem::absolute(path).lexically_normal();
  std::filesystem::path tail;
  while (!head.empty()) {
    char resolved[PATH_MAX];
    if (realpath(head.c_str(), resolved)) {
      std::filesystem::path out = resolved;
      if (!tail.empty()) out /= tail;
      return out.lexically_normal().string();
    }
    if (head == head.root_path()) break;
    // For /a/link/new/x where only /a/link exists, x and then new move to the tail, and realpath
    // succeeds on the third try.
    tail = tail.empty() ? head.filename() : head.filename() / tail;
    head = head.parent_path();
  }
  return path;
}

}  // namespace

bool PlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 keeps the NUL in the set; without it the string would end before it.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool JoinRelative(const std::string& folder, const std::string& relative, std::string* out) {
  if (!relative.empty() && (relative[0] == '/' || relative[0] == '\\')) return false;
  if (relative.size() > 1 && relative[1] == ':') return false;  // a drive letter
  if (relative.find('\0') != std::string::npos) return false;
  std::string path = folder;
  size_t at = 0;
  // An empty relative path makes one empty part, so *out is then folder itself.
  while (at <= relative.size()) {
    size_t end = relative.find_first_of("/\\", at);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    path += "/" + part;
  }
  *out = path;
  return true;
}

bool StaysInside(const std::string& folder, const std::string& path) {
  const std::string base = Resolved(folder);
  const std::string target = Resolved(path);
  if (target == base) return true;
  // The closing slash keeps /a/bc from counting as inside /a/b.
  const std::string prefix = base.back() == '/' ? base : base + "/";
  return target.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace zt::setup
