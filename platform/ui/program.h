// The program with windows: who it is, its start and its message loop. Both
// dialects run on these.
#ifndef ZT_PLATFORM_UI_PROGRAM_H
#define ZT_PLATFORM_UI_PROGRAM_H
#pragma GCC visibility push(default)

#include <string>

namespace zt::ui {

struct AppObject {
  std::string Title;     // the caption of boxes without one, the source of runtime errors
  std::string Path;      // the program's folder, without a trailing slash
  std::string EXEName;   // the program's file name without folder
  std::string HelpFile;
};
AppObject& App();

// Starts the window system once per process (a no-op when it runs already).
// Fills App.Path and App.EXEName from the program's module path. Returns
// false when no display can be opened. Offscreen windows (no display named,
// or the offscreen platform asked for) count as a display only when
// offscreen_allowed; a program a person uses needs a real one.
bool InitializeWindows(int argc = 0, char** argv = nullptr, bool offscreen_allowed = true);

// The program's message loop: runs until QuitMessageLoop; the exit code.
int RunMessageLoop();
void QuitMessageLoop(int code = 0);
// Whether RunMessageLoop runs now (a quit then ends it).
bool MessageLoopRunning();
// Whether closing the last visible window also ends RunMessageLoop (so at
// first). A program whose windows come and go before a hidden main window
// turns it off and ends by QuitMessageLoop alone.
void SetQuitOnLastWindowClosed(bool quit);

// The message pump's single entry point for waits that must keep the windows
// alive (a wait on kernel objects and messages calls it between its waits):
// delivers every input, posted message, due timer and deferred clean-up that
// is pending now, then returns without blocking. True when it did something.
bool ProcessPendingMessages();

// While one lives, the toolkit's own events may be handled (the display's)
// but posted window messages wait for the next round of the pump.
class PostedMessagesHeld {
 public:
  PostedMessagesHeld();
  ~PostedMessagesHeld();
  PostedMessagesHeld(const PostedMessagesHeld&) = delete;
  PostedMessagesHeld& operator=(const PostedMessagesHeld&) = delete;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
