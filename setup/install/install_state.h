// The install library's state: one setup run per process, shared by the
// setup's dialogs on the window thread and its steps on the worker thread
// (the worker runs while the dialogs wait, never beside them).
#ifndef ZT_SETUP_INSTALL_INSTALL_STATE_H
#define ZT_SETUP_INSTALL_INSTALL_STATE_H

#include <functional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/ui/window.h"

namespace zt::setup {

// A service stopped with the spooler, with the services that depend on it
// (stopped first, started after it) and its siblings (started before it).
struct StoppedService {
  std::string name;
  std::vector<StoppedService> dependents;
};

struct InstallState {
  zt::ui::HWND progress = nullptr;  // the progress dialog while the steps run
  // The setup's own routine that shows a step text in its progress dialog.
  std::function<void(const std::string&)> show_step_text;

  std::string processor_dir, driver_dir, system_dir, own_dir, data_dir;

  std::string language = "ger";
  std::string language_file = "lang.ger";
  std::string kovpr_file = "kovpr.ger";

  std::string product, brand_word;
  std::string install_caption, remove_caption;

  bool error_set = false;
  DWORD error = 0;  // the Windows error of the last failure

  std::vector<StoppedService> stopped;  // the spooler's dependents, in stop order

  bool via_server = false;  // send through the server, else by mail
  bool connector = true;    // connector and printer, else printer only
  bool debug = false;       // the driver installation's progress on the console

  std::string host, user;  // the server dialog's or command line's
};

// The one state of the process.
InstallState& State();

// Records the calling thread's last Windows error as the failure; false, so
// a failing operation can end with `return RecordError();`.
bool RecordError();
bool RecordError(DWORD code);

}  // namespace zt::setup

#endif
