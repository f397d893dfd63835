// Work handed to the window thread: windows live on the thread that runs
// the message loop, so another thread (a mailing, a watcher, a setup's
// steps) that must send a window a message, show a box or a dialog or walk
// the windows has that thread do it, and waits, as a message sent across
// threads waits on Windows. SendMessage, PostMessage and the message boxes
// do so by themselves.
#ifndef ZT_PLATFORM_UI_WINDOW_THREAD_H
#define ZT_PLATFORM_UI_WINDOW_THREAD_H
#pragma GCC visibility push(default)

#include <functional>

namespace zt::ui {

// Runs call on the window thread and returns when it has returned: at once
// on that thread itself, else when the window thread next delivers its
// messages (its message loop, a modal loop, a box or a wait that pumps).
// A call that runs a modal dialog keeps the window thread in that dialog's
// loop, where the calls of other threads still run, so several dialogs may
// be open at once. False, nothing run, when windows were never started.
bool RunOnWindowThread(const std::function<void()>& call);

// Whether the caller is the window thread.
bool OnWindowThread();

// Whether the caller must hand its work to the window thread: windows run
// and the caller is another thread.
bool OffWindowThread();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
