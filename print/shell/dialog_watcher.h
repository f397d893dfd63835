// The watcher that answers dialogs an in-process converter opens while it
// prints, by the rules of "ztmapi32.prb" in the installation's library
// folder: pairs of lines, a window-title pattern ("+" first: the window
// must also show the printer's name) and a button pattern, both GNU
// regular expressions searched anywhere in the text.
#ifndef ZT_PRINT_SHELL_DIALOG_WATCHER_H
#define ZT_PRINT_SHELL_DIALOG_WATCHER_H

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/kernel_objects.h"

namespace ztshell {

struct DialogRule {
  bool needs_printer = false;
  std::string title;
  std::string button;
};

// The rules of the file in its order; each line cut at its line feed and
// at 1024 characters; a last line without its pair is dropped. Empty when
// the file cannot be read.
std::vector<DialogRule> ReadDialogRules(const std::string& path);

// The rule file's path.
std::string DialogRulePath();

// One round over the program's windows, on the window thread: the first
// window a rule's title matches has its first button of non-zero id whose
// text matches pressed (a "+" rule only when a window inside shows the
// printer's name, in any case). A top-level window that matched nothing
// has its inner windows tried in turn. True when it pressed a button (then
// the round ends).
bool AnswerDialogs(const std::vector<DialogRule>& rules, const std::string& printer);

// The watcher thread: reads the rules, ends at once without any, else runs
// a round on the window thread every 5 s until stopped (while the program
// has no windows, it looks again every 100 ms).
class DialogWatcher {
 public:
  explicit DialogWatcher(std::string printer);
  ~DialogWatcher();  // stops it, delivering messages meanwhile
  DialogWatcher(const DialogWatcher&) = delete;
  DialogWatcher& operator=(const DialogWatcher&) = delete;

  // Whether the thread ends (it found no rules) within ms.
  bool WaitEnded(DWORD ms) const;

 private:
  void Run();

  std::string printer_;
  HANDLE stop_ = nullptr;
  HANDLE ended_ = nullptr;
  std::thread thread_;
};

}  // namespace ztshell

#endif
