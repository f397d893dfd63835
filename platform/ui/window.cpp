#include "platform/ui/window.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

#include "platform/ui/published_windows.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/window_thread.h"

namespace zt::ui {
namespace {

struct Record {
  WindowTarget* target = nullptr;
  WNDPROC proc = nullptr;
  LONG_PTR user_data = 0;
  WindowRecord window;
  LONG_PTR style = 0;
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

HWND CreateWindowHandle(WindowTarget* target, WindowRecord record) {
  Table& table = TheTable();
  // Even, non-zero and never reused, so a stale handle never names a newer window.
  table.next += 0x10;
  const std::uintptr_t key = 0x10000 + table.next;
  table.live[key] = Record{target, &TargetProc, 0, std::move(record)};
  return reinterpret_cast<HWND>(key);
}

void DestroyWindowHandle(HWND hwnd) {
  UnpublishWindow(hwnd);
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
  if (OffWindowThread()) {  // the window's thread runs it; the sender waits
    LRESULT result = 0;
    RunOnWindowThread([&] { result = SendMessage(hwnd, msg, wparam, lparam); });
    return result;
  }
  Record* record = Find(hwnd);
  LRESULT remote = 0;
  if (!record) return DeliverToPublishedWindow(hwnd, msg, wparam, lparam, false, &remote) ? remote : 0;
  WNDPROC proc = record->proc;  // the record may go while the chain runs
  return proc(hwnd, msg, wparam, lparam);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (OffWindowThread()) {  // the queue is the window thread's
    bool posted = false;
    RunOnWindowThread([&] { posted = PostMessage(hwnd, msg, wparam, lparam); });
    return posted;
  }
  LRESULT taken = 0;
  if (!Find(hwnd)) return DeliverToPublishedWindow(hwnd, msg, wparam, lparam, true, &taken) && taken;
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
  } else if (index == GWL_STYLE) {
    previous = std::exchange(record->style, value);
    // The window adapts to its new style.
    if (previous != value) SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), previous);
  }
  return previous;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Record* record = Find(hwnd);
  if (!record) return 0;
  if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(record->proc);
  if (index == GWLP_USERDATA) return record->user_data;
  if (index == GWL_STYLE) return record->style;
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc || !Find(hwnd)) return 0;
  return proc(hwnd, msg, wparam, lparam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Record* record = Find(hwnd);
  if (!record) return 0;
  switch (msg) {
    case WM_SETTEXT:
      record->window.text = lparam ? reinterpret_cast<const char*>(lparam) : "";
      return TRUE;
    case WM_GETTEXT:
      return CopyText(record->window.text, reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record->window.text.size());
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
      if (!pos || !(pos->flags & SWP_NOSIZE)) SendClientSize(hwnd);
      return 0;
    }
    default:
      return 0;
  }
}

HWND GetAncestor(HWND hwnd, unsigned flags) {
  Record* record = Find(hwnd);
  if (!record || flags != GA_PARENT) return nullptr;
  return IsWindow(record->window.parent) ? record->window.parent : nullptr;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  if (!parent || !Find(parent)) return children;
  // Handles grow with every window made: their order is the order of making.
  for (const auto& [key, record] : TheTable().live)
    if (record.window.parent == parent) children.push_back(reinterpret_cast<HWND>(key));
  std::sort(children.begin(), children.end());
  return children;
}

bool IsDialogWindow(HWND hwnd) {
  Record* record = Find(hwnd);
  return record && record->window.dialog;
}

HWND GetParent(HWND hwnd) {
  Record* record = Find(hwnd);
  if (!record) return nullptr;
  HWND up = record->window.parent ? record->window.parent : record->window.owner;
  return IsWindow(up) ? up : nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Record* record = Find(hwnd);
  return record && record->window.parent ? record->window.id : 0;
}

std::string WindowClassName(HWND hwnd) {
  Record* record = Find(hwnd);
  return record ? record->window.window_class : std::string();
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

std::string WindowText(HWND hwnd) {
  if (!IsWindow(hwnd)) return {};
  const int length = GetWindowTextLength(hwnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got));
  return text;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!IsWindow(hwnd)) return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int CopyText(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  // Never half a character: the cut goes back to the start of a UTF-8 sequence.
  if (length < text.size())
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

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
