#include "platform/ui/window.h"

#include <cstddef>
#include <deque>
#include <unordered_map>

namespace zt::ui {
namespace {

struct Record {
  WindowTarget* target = nullptr;
  WNDPROC proc = nullptr;
  LONG_PTR user_data = 0;
};

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

struct Table {
  std::unordered_map<std::uintptr_t, Record> live;
  std::uintptr_t next = 0;
  std::deque<Posted> posted;
  PostWaker waker = nullptr;
};

Table& TheTable() {
  static Table* table = new Table;  // windows may die from exit handlers
  return *table;
}

// The window found last, so that the links of one message's subclass chain
// find it without a lookup each: records stay where they are until their
// window goes, and the destruction forgets it.
struct LastFound {
  std::uintptr_t key = 0;
  Record* record = nullptr;
};
LastFound last_found;

Record* Find(HWND hwnd) {
  const auto key = reinterpret_cast<std::uintptr_t>(hwnd);
  if (key != 0 && key == last_found.key) return last_found.record;
  auto& live = TheTable().live;
  auto it = live.find(key);
  if (it == live.end()) return nullptr;
  last_found = {key, &it->second};
  return &it->second;
}

// The bottom of every chain: the window's own target.
LRESULT TargetProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Record* record = Find(hwnd);
  if (!record || !record->target) return 0;
  return record->target->WindowMessage(hwnd, msg, wparam, lparam);
}

}  // namespace

HWND CreateWindowHandle(WindowTarget* target) {
  Table& table = TheTable();
  // Even, non-zero and never reused, so a stale handle never names a newer window.
  table.next += 0x10;
  const std::uintptr_t key = 0x10000 + table.next;
  table.live[key] = Record{target, &TargetProc, 0};
  return reinterpret_cast<HWND>(key);
}

void DestroyWindowHandle(HWND hwnd) {
  const auto key = reinterpret_cast<std::uintptr_t>(hwnd);
  if (key == last_found.key) last_found = {};
  TheTable().live.erase(key);
}

bool IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

WindowTarget* WindowTargetOf(HWND hwnd) {
  Record* record = Find(hwnd);
  return record ? record->target : nullptr;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Record* record = Find(hwnd);
  if (!record) return 0;
  WNDPROC proc = record->proc;  // the record may go while the chain runs
  return proc(hwnd, msg, wparam, lparam);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!Find(hwnd)) return false;
  TheTable().posted.push_back(Posted{hwnd, msg, wparam, lparam});
  if (TheTable().waker) TheTable().waker();
  return true;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Record* record = Find(hwnd);
  if (!record) return 0;
  LONG_PTR previous = 0;
  if (index == GWLP_WNDPROC) {
    if (!value) return 0;  // a chain without a procedure would drop every message
    previous = reinterpret_cast<LONG_PTR>(record->proc);
    record->proc = reinterpret_cast<WNDPROC>(value);
  } else if (index == GWLP_USERDATA) {
    previous = record->user_data;
    record->user_data = value;
  }
  return previous;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Record* record = Find(hwnd);
  if (!record) return 0;
  if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(record->proc);
  if (index == GWLP_USERDATA) return record->user_data;
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc || !Find(hwnd)) return 0;
  return proc(hwnd, msg, wparam, lparam);
}

LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

void DispatchPostedMessages() {
  auto& posted = TheTable().posted;
  // Only what was posted before this call: a procedure that posts again
  // waits for the next round instead of spinning here.
  std::size_t count = posted.size();
  while (count-- > 0 && !posted.empty()) {
    Posted message = posted.front();
    posted.pop_front();
    SendMessage(message.hwnd, message.msg, message.wparam, message.lparam);
  }
}

bool HasPostedMessages() { return !TheTable().posted.empty(); }

void SetPostWaker(PostWaker waker) { TheTable().waker = waker; }

}  // namespace zt::ui
