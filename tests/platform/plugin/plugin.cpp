// A library as a host loads it: it opens a dialog over the host's window,
// opens a kernel object by name and traces, each through the platform
// library the host loaded too (its setting: plugin_setting.cpp).
#include "tests/platform/plugin/plugin.h"

#include "common/trace/trace.h"
#include "platform/base/kernel_objects.h"
#include "platform/export.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;

namespace {

HWND* g_seen_owner = nullptr;

INT_PTR PluginDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  if (g_seen_owner) *g_seen_owner = GetParent(dialog);
  return TRUE;
}

}  // namespace

extern "C" ZT_EXPORT INT_PTR PluginShowDialog(HWND owner, HWND* seen_owner) {
  g_seen_owner = seen_owner;
  // Its dialog is in its own resources, under its own module handle.
  const INT_PTR result = DialogBoxParam(ThisModule(), kPluginDialog, owner, &PluginDialogProc, 0);
  g_seen_owner = nullptr;
  return result;
}

extern "C" ZT_EXPORT HANDLE PluginOpenAndSetEvent(const char* name) {
  HANDLE event = OpenEvent(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name);
  if (event) SetEvent(event);
  return event;
}

extern "C" ZT_EXPORT BOOL PluginSetEvent(HANDLE event) { return SetEvent(event); }

extern "C" ZT_EXPORT void PluginTrace(const char* text) { TracePrintf(__FILE__, __LINE__, TRACE_DEBUG, "%s\n", text); }
