// The program-wide objects of the forms runtime: App, Screen, Beep, and the
// start and message loop of a program with windows.
#ifndef ZT_PLATFORM_UI_APP_H
#define ZT_PLATFORM_UI_APP_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

namespace zt::ui {

class Form;

struct AppObject {
  std::string Title;     // the caption of boxes without one, the source of runtime errors
  std::string Path;      // the program's folder, without a trailing slash
  std::string EXEName;   // the program's file name without folder
  std::string HelpFile;
};
AppObject& App();

// Mouse pointers.
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbCrosshair = 2;
inline constexpr int vbIbeam = 3;
inline constexpr int vbSizeNS = 7;
inline constexpr int vbSizeWE = 9;
inline constexpr int vbHourglass = 11;
inline constexpr int vbNoDrop = 12;

class ScreenObject {
 public:
  int MousePointer() const { return pointer_; }
  // Every assignment is recorded, also one to the current value.
  void MousePointer(int pointer);
  // The assignments since the last call, in order (tests), and forgets them.
  std::vector<int> TakePointerHistory();
  // The active form, null when none.
  Form* ActiveForm() const;
  // Pixel size of a twip: 15 twips a pixel at 96 dpi.
  int TwipsPerPixelX() const { return 15; }
  int TwipsPerPixelY() const { return 15; }

 private:
  int pointer_ = vbDefault;
  std::vector<int> history_;
};
ScreenObject& Screen();

// The system beep; every beep is counted.
void Beep();
// Beeps since the last call (tests), and resets the count.
int TakeBeeps();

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

// The message pump's single entry point for waits that must keep the windows
// alive (a wait on kernel objects and messages calls it between its waits):
// delivers every input, posted message, due timer and deferred clean-up that
// is pending now, then returns without blocking. True when it did something.
bool ProcessPendingMessages();
// The forms runtime's DoEvents: the same, for code that yields in a long loop.
void DoEvents();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
