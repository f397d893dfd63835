/*
 * Presses buttons in dialogs by rules of a title and a button pattern. The watcher thread reads
 * the rules once, then hands AnswerDialogs to the window thread round after round, so windows are
 * walked and messages sent there. Within a round Answer judges one window at a time and tells
 * whether no rule fitted, a rule fitted without a press, or a button was pressed; that outcome
 * decides whether inner windows are tried and when the round ends. Two events link the watcher's
 * owner and its thread: stop_ asks for the end, ended_ reports it.
 */
#include "print/shell/dialog_watcher.h"

#define _REGEX_RE_COMP
#include <regex.h>
#include <strings.h>

#include <fstream>
#include <mutex>

#include "common/trace/trace.h"
#include "platform/base/system_folders.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/window_thread.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace ztshell {
namespace {

#define WATCH_TRACE(level, ...) TracePrintf("spy", __LINE__, level, __VA_ARGS__)

constexpr size_t kLineChars = 1024;
constexpr DWORD kRoundMs = 5000;
constexpr DWORD kNoWindowsMs = 100;

// The traditional interface keeps one compiled pattern per process.
std::mutex& PatternLock() {
  static std::mutex lock;
  return lock;
}

bool Matches(const std::string& pattern, const std::string& text) {
  // Held over both calls: re_exec uses the pattern the last re_comp compiled, so another thread's
  // pattern could otherwise slip in between.
  std::lock_guard<std::mutex> hold(PatternLock());
  if (const char* error = re_comp(pattern.c_str())) {
    WATCH_TRACE(TRACE_ERROR, "bad pattern %s: %s\n", pattern.c_str(), error);
    return false;
  }
  return re_exec(text.c_str()) == 1;
}

std::string TextOf(zt::ui::HWND hwnd) {
  // One char more than the limit leaves room for the terminating zero.
  char text[kLineChars + 1] = {};
  zt::ui::GetWindowText(hwnd, text, sizeof text);
  return text;
}

// The windows are gathered before any is acted on, so a press cannot disturb the enumeration.
std::vector<zt::ui::HWND> Descendants(zt::ui::HWND parent) {
  std::vector<zt::ui::HWND> found;
  zt::ui::EnumChildWindows(
      parent,
      [](zt::ui::HWND child, zt::ui::LPARAM list) {
        reinterpret_cast<std::vector<zt::ui::HWND>*>(list)->push_back(child);
        return BOOL{TRUE};
      },
      reinterpret_cast<zt::ui::LPARAM>(&found));
  return found;
}

// kMatched means a rule's title fitted but nothing was pressed; it keeps AnswerDialogs from trying
// the inner windows of a top-level window.
enum class Outcome { kNoRule, kMatched, kPressed };

Outcome Answer(zt::ui::HWND window, const std::vector<DialogRule>& rules, const std::string& printer) {
  const std::string title = TextOf(window);
  WATCH_TRACE(TRACE_CALL, "%s\n", title.c_str());
  // The first rule whose title matches decides alone. When its printer or button is not found,
  // later rules are not tried, so a specific title must stand before a general one in the file.
  for (const DialogRule& rule : rules) {
    if (!Matches(rule.title, title)) continue;
    const std::vector<zt::ui::HWND> inside = Descendants(window);
    if (rule.needs_printer) {
      bool shows_printer = false;
      for (zt::ui::HWND child : inside) shows_printer = shows_printer || strcasecmp(TextOf(child).c_str(), printer.c_str()) == 0;
      if (!shows_printer) return Outcome::kMatched;
    }
    for (zt::ui::HWND child : inside) {
      const int id = zt::ui::GetDlgCtrlID(child);
      // The id is what tells the receiver of WM_COMMAND which button was clicked, so a child
      // without one is passed over.
      if (id == 0 || !Matches(rule.button, TextOf(child))) continue;
      WATCH_TRACE(TRACE_DEBUG, "\n\n** SHOOT **\n\n");
      // The click goes to the button's own parent, which need not be the window whose title
      // matched, since the button may be nested deeper.
      zt::ui::SendMessage(zt::ui::GetParent(child), zt::ui::WM_COMMAND, zt::ui::MAKEWPARAM(id, zt::ui::BN_CLICKED),
                          reinterpret_cast<zt::ui::LPARAM>(child));
      return Outcome::kPressed;
    }
    return Outcome::kMatched;
  }
  return Outcome::kNoRule;
}

}  // namespace

std::vector<DialogRule> ReadDialogRules(const std::string& path) {
  std::vector<DialogRule> rules;
  std::ifstream file(path, std::ios::binary);
  std::string title;
  std::string button;
  // Lines are paired strictly by position: a blank line counts as one and shifts each pair after
  // it.
  while (std::getline(file, title) && std::getline(file, button)) {
    title.resize(std::min(title.size(), kLineChars));
    button.resize(std::min(button.size(), kLineChars));
    DialogRule rule;
    // The mark is taken off the pattern: "+Print" needs the printer's name and matches "Print".
    rule.needs_printer = !title.empty() && title[0] == '+';
    rule.title = rule.needs_printer ? title.substr(1) : title;
    rule.button = button;
    rules.push_back(rule);
  }
  return rules;
}

std::string DialogRulePath() { return InstallationLibraryFolder() + "/ztmapi32.prb"; }

bool AnswerDialogs(const std::vector<DialogRule>& rules, const std::string& printer) {
  std::vector<zt::ui::HWND> windows;
  zt::ui::EnumWindows(
      [](zt::ui::HWND hwnd, zt::ui::LPARAM list) {
        reinterpret_cast<std::vector<zt::ui::HWND>*>(list)->push_back(hwnd);
        return BOOL{TRUE};
      },
      reinterpret_cast<zt::ui::LPARAM>(&windows));
  for (zt::ui::HWND window : windows) {
    // A window may have gone since the list was made.
    if (!zt::ui::IsWindow(window)) continue;
    const Outcome outcome = Answer(window, rules, printer);
    if (outcome == Outcome::kPressed) return true;
    if (outcome == Outcome::kMatched) continue;
    for (zt::ui::HWND inner : Descendants(window)) {
      WATCH_TRACE(TRACE_CALL, "    ");
      if (Answer(inner, rules, printer) == Outcome::kPressed) return true;
    }
  }
  return false;
}

// Both events are manual-reset, so ended_ stays signalled for WaitEnded and the destructor alike.
// They exist before the thread starts, because Run uses them.
DialogWatcher::DialogWatcher(std::string printer)
    : printer_(std::move(printer)),
      stop_(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      ended_(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = std::thread([this] { Run(); });
}

DialogWatcher::~DialogWatcher() {
  SetEvent(stop_);
  // A round may be waiting for this thread, the window thread, to run it.
  while (MsgWaitForMultipleObjects(1, &ended_, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
  }
  thread_.join();
  CloseHandle(stop_);
  CloseHandle(ended_);
}

bool DialogWatcher::WaitEnded(DWORD ms) const { return WaitForSingleObject(ended_, ms) == WAIT_OBJECT_0; }

void DialogWatcher::Run() {
  const std::vector<DialogRule> rules = ReadDialogRules(DialogRulePath());
  if (!rules.empty()) {
    // Until a converter starts the window system there is nothing to walk;
    // its first round then comes as soon as its window thread takes messages.
    for (;;) {
      const bool walked = zt::ui::RunOnWindowThread([&] { AnswerDialogs(rules, printer_); });
      // This wait is also the pause between rounds, so setting stop_ ends it at once instead of
      // after up to 5 s.
      if (WaitForSingleObject(stop_, walked ? kRoundMs : kNoWindowsMs) != WAIT_TIMEOUT) break;
    }
  }
  // Signalled on both ways out, with or without rules; the destructor waits for it before it
  // joins.
  SetEvent(ended_);
}

}  // namespace ztshell
