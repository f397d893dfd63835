// The exports of the test plug-in, as a host finds them by name after
// loading the library: each uses one platform facility the host shares.
#ifndef ZT_TESTS_PLATFORM_PLUGIN_PLUGIN_H
#define ZT_TESTS_PLATFORM_PLUGIN_PLUGIN_H

#include "platform/base/win_types.h"
#include "platform/ui/dialog/dialogs.h"

// The plug-in's dialog (template kPluginDialog of its own resources), modal
// and owned by the window; its result, and the owner it saw on
// WM_INITDIALOG in *seen_owner.
inline constexpr int kPluginDialog = 4100;
using PluginShowDialogFunc = zt::ui::INT_PTR (*)(zt::ui::HWND owner, zt::ui::HWND* seen_owner);
// Writes the text as the value "Greeting" of HKEY_CURRENT_USER\Software\Plug-in.
using PluginWriteGreetingFunc = LONG (*)(const char* text);
// Opens the event of that name, sets it and returns the handle (null when
// it cannot open it).
using PluginOpenAndSetEventFunc = HANDLE (*)(const char* name);
// Sets an event by a handle the host holds.
using PluginSetEventFunc = BOOL (*)(HANDLE event);
// Traces the text at the debug level.
using PluginTraceFunc = void (*)(const char* text);

#endif
