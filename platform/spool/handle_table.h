// Helpers both sides of the spooler share: a table of the handles a process
// holds on printers and jobs, the failure that sets the last error, and
// wide strings of the interface as UTF-8.
#ifndef ZT_PLATFORM_SPOOL_HANDLE_TABLE_H
#define ZT_PLATFORM_SPOOL_HANDLE_TABLE_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/com/ansi.h"
#include "platform/spool/spool_types.h"

namespace zt_spool {

template <class T>
class HandleTable {
 public:
  explicit HandleTable(std::uintptr_t first) : next_(first) {}

  HANDLE Add(std::shared_ptr<T> entry) {
    std::lock_guard<std::mutex> guard(lock_);
    const std::uintptr_t key = next_;
    next_ += 4;
    open_[key] = std::move(entry);
    return reinterpret_cast<HANDLE>(key);
  }
  // The entry of handle, or null with ERROR_INVALID_HANDLE.
  std::shared_ptr<T> Find(HANDLE handle) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = open_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found != open_.end()) return found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void Remove(HANDLE handle) {
    std::lock_guard<std::mutex> guard(lock_);
    open_.erase(reinterpret_cast<std::uintptr_t>(handle));
  }

 private:
  std::mutex lock_;
  std::uintptr_t next_;
  std::map<std::uintptr_t, std::shared_ptr<T>> open_;
};

inline BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// Copies text with its NUL just below *end and moves *end down to it: the
// spooler's records keep their strings packed from the buffer's end.
template <class Char>
Char* PackBelow(LPBYTE* end, const std::basic_string<Char>& text) {
  const size_t bytes = (text.size() + 1) * sizeof(Char);
  *end -= bytes;
  std::memcpy(*end, text.c_str(), bytes);
  return reinterpret_cast<Char*>(*end);
}

inline std::string Narrow(LPCWSTR text) {
  if (!text) return {};
  size_t n = 0;
  while (text[n]) ++n;
  return zt::com::WideToUtf8(std::u16string_view(text, n));
}

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
