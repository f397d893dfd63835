// Windows another program of the same user finds by class and closes. A
// program publishes a top-level window: an entry in the user's own runtime
// folder (owner only), answered on the user-interface thread while the
// window lives. Another program finds the entry by the window's class and
// gets a handle that stands for that window; SendMessage and PostMessage on
// it reach the window's procedure. Only WM_CLOSE and WM_SYSCOMMAND cross
// (their parameters are numbers, never addresses), and only between
// processes of one user: the folder is the user's and each end checks the
// other's account.
#ifndef ZT_PLATFORM_UI_PUBLISHED_WINDOWS_H
#define ZT_PLATFORM_UI_PUBLISHED_WINDOWS_H
#pragma GCC visibility push(default)

#include "platform/ui/window.h"

namespace zt::ui {

// Publishes the window under its class (the window system must run); false
// when the entry cannot be made or one of this process holds it already.
// The entry goes with the window, or with the process.
bool PublishWindow(HWND hwnd);

// Takes the window's entry away (DestroyWindowHandle does it); nothing for
// a window not published.
void UnpublishWindow(HWND hwnd);

// A handle standing for a published window of another program of this user
// whose class is class_name; null when there is none.
HWND FindPublishedWindow(const char* class_name);

// For SendMessage and PostMessage: when hwnd stands for a published window,
// passes the message to it and sets *result (the window's answer, or
// whether a post was taken); false for any other handle.
bool DeliverToPublishedWindow(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, bool post, LRESULT* result);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
