// The default file queue callback and the restart prompt.
#include <atomic>
#include <cstring>
#include <string>

#include "platform/base/debug_output.h"
#include "platform/base/message_box.h"
#include "platform/setup/setupapi.h"

namespace {

// Lives on the heap behind the void* context: the init function makes it, the callback reads it,
// the term function deletes it.
struct DefaultContext {
  HWND owner;
};

// Null means progress goes unreported. Atomic, so it may be replaced while another thread runs a
// queue.
std::atomic<SetupProgressHandler> g_progress{nullptr};

// The file name at the end of a path.
std::string NameOf(const char* path) {
  if (!path) return {};
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void Progress(HWND owner, const std::string& text) {
  // Loaded once, so a handler cleared meanwhile cannot turn the call into one through null.
  if (SetupProgressHandler handler = g_progress.load()) handler(owner, text.c_str());
}

}  // namespace

void SetupSetProgressHandler(SetupProgressHandler handler) { g_progress.store(handler); }

void* SetupInitDefaultQueueCallback(HWND owner) { return new DefaultContext{owner}; }

void SetupTermDefaultQueueCallback(void* context) { delete static_cast<DefaultContext*>(context); }

UINT SetupDefaultQueueCallback(void* context, UINT notification, UINT_PTR param1, UINT_PTR) {
  const auto* defaults = static_cast<const DefaultContext*>(context);
  // A null context is accepted and means no owner window.
  const HWND owner = defaults ? defaults->owner : nullptr;
  // Only the cases below that expect a FILEPATHS read through this; other notifications reach the
  // default without touching it.
  const auto* paths = reinterpret_cast<const FILEPATHS*>(param1);
  if (!paths) return FILEOP_DOIT;
  switch (notification) {
    case SPFILENOTIFY_STARTCOPY:
      Progress(owner, "Copying " + NameOf(paths->Target));
      return FILEOP_DOIT;
    case SPFILENOTIFY_STARTDELETE:
      Progress(owner, "Deleting " + NameOf(paths->Target));
      return FILEOP_DOIT;
    case SPFILENOTIFY_STARTRENAME:
      // A rename shows the old name, unlike the copy and delete texts, which show the target.
      Progress(owner, "Renaming " + NameOf(paths->Source));
      return FILEOP_DOIT;
    case SPFILENOTIFY_TARGETNEWER:
      // The flag decides only whether the user is told; the newer file is kept either way.
      if (paths->Flags & SP_COPY_WARNIFSKIP) {
        const std::string text = "The file " + std::string(paths->Target) +
                                 " on this system is newer than the one being installed.\n"
                                 "The newer file is kept.";
        MessageBoxShow("Version Conflict", text.c_str(), MB_OK | MB_ICONWARNING);
      }
      return FALSE;  // keep the newer target
    default:
      return FILEOP_DOIT;
  }
}

int SetupPromptReboot(HSPFILEQ queue, HWND, BOOL scan_only) {
  // Only a null queue is accepted; with a handle the call fails before any question is asked.
  if (queue) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  // A scan answers without showing the question.
  if (scan_only) return SPFILEQ_REBOOT_RECOMMENDED;
  const int answer = MessageBoxShow("System Settings Change",
                                    "You must restart your computer before the new settings will take effect.\n\n"
                                    "Do you want to restart your computer now?",
                                    MB_YESNO | MB_ICONQUESTION);
  // This system is never restarted by a setup; the question is kept as asked.
  OutputDebugStringA(answer == IDYES ? "setup: restart asked for, not performed\n" : "setup: restart declined\n");
  // Both answers give this result; they differ only in the debug text.
  return SPFILEQ_REBOOT_RECOMMENDED;
}
