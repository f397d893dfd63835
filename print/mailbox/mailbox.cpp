// The printer mailbox and its kernel objects.
#include "print/mailbox/mailbox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// The acquire pairs with the release in MailBoxSetState: whoever sees the new state also sees the
// length and payload written before it.
int32_t MailBoxGetState(const MailBox* box) { return __atomic_load_n(&box->state, __ATOMIC_ACQUIRE); }

// Fill length and payload before calling this; anything written later is not covered by the
// hand-over.
void MailBoxSetState(MailBox* box, int32_t state) { __atomic_store_n(&box->state, state, __ATOMIC_RELEASE); }

bool OpenMailBox(MailBoxHandle* handle, bool create, bool is_private) {
  *handle = MailBoxHandle{};
  handle->is_private = is_private;
  handle->created = create;
  if (is_private) {
    handle->box = static_cast<MailBox*>(std::calloc(1, sizeof(MailBox)));
    return handle->box != nullptr;
  }
  // Every account the print path runs under may open the block: the
  // machine-wide folder of the kernel objects decides who that is.
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // INVALID_HANDLE_VALUE backs the mapping with the paging file instead of a file on disk.
  handle->mapping = create ? CreateFileMapping(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0,
                                               sizeof(MailBox), kMailBoxName)
                           : OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, kMailBoxName);
  if (!handle->mapping) return false;
  handle->box = static_cast<MailBox*>(MapViewOfFile(handle->mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(MailBox)));
  if (!handle->box) {
    CloseHandle(handle->mapping);
    handle->mapping = nullptr;
    return false;
  }
  // Zero is also MAILBOX_EMPTY, so the writer may start at once.
  if (create) std::memset(handle->box, 0, sizeof(MailBox));
  return true;
}

// Pointers are nulled after release, so closing a handle twice does nothing more.
void CloseMailBox(MailBoxHandle* handle) {
  if (handle->is_private) {
    std::free(handle->box);
    handle->box = nullptr;
    return;
  }
  if (handle->box) UnmapViewOfFile(handle->box);
  handle->box = nullptr;
  if (handle->mapping) CloseHandle(handle->mapping);
  handle->mapping = nullptr;
}

// "45" gives 450 ticks, "-5" gives 0 and "abc" gives 300; digits before other text still count, so
// "12x" gives 120.
int32_t GetPrinterTimeout() {
  static const int32_t ticks = [] {
    const char* set = std::getenv("ZTMAPI_PRINTER_TIMEOUT");
    if (!set) return 300;
    char* end = nullptr;
    const long long seconds = std::strtoll(set, &end, 10);
    if (end == set) return 300;
    // Waits are in milliseconds of 32 bits: T x 100 must fit them.
    constexpr long long kMostTicks = 0x7FFFFFFF / 100;
    // Clamped before multiplying, so nothing overflows: at most 2147483 seconds, or 21474830
    // ticks, which is 2147483000 ms and below 2147483647.
    return static_cast<int32_t>(std::clamp(seconds, 0LL, kMostTicks / 10) * 10);
  }();
  return ticks;
}

HANDLE CreatePrinterMutex() { return CreateMutex(nullptr, FALSE, kPrinterMutexName); }

HANDLE CreatePrinterEvent() { return CreateEvent(nullptr, FALSE, FALSE, kPrinterEventName); }

// "a\b:c" becomes "Global\a@b@c". The prefix is added after the replacement to keep its backslash,
// the only one a kernel object's name may have. A null argument gives the bare prefix.
std::string DocumentMutexName(const char* argument) {
  std::string name = argument ? argument : "";
  for (char& c : name)
    if (c == '\\' || c == ':') c = '@';
  return "Global\\" + name;
}

HANDLE CreateDocumentMutex(const char* argument) {
  return CreateMutex(nullptr, FALSE, DocumentMutexName(argument).c_str());
}
