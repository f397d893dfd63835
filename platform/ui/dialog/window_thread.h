// The window thread's hand-over lives in the core (platform/ui/window_thread.h);
// the dialect's programs include it from here too.
#ifndef ZT_PLATFORM_UI_DIALOG_WINDOW_THREAD_H
#define ZT_PLATFORM_UI_DIALOG_WINDOW_THREAD_H
#pragma GCC visibility push(default)

#include "platform/ui/window_thread.h"

#pragma GCC visibility pop
#endif
