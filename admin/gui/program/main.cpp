// morvelin: the administration program of a server installation.
//
//   morvelin [--password-stdin [--host NAME]] [--snapshots DIR]
//
// --password-stdin logs on with the remembered host (or NAME) and the
// password read from standard input; --snapshots writes a PNG of each window as it opens
// into DIR, prints its path and ends once the main window has shown.
#include <cstdio>
#include <optional>
#include <string>

#include "admin/gui/program/demo_run.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/startup/main.h"
#include "admin/gui/startup/server_registration.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"

int main(int argc, char** argv) {
  using namespace zt::admin::gui;
  RunOptions options;
  std::string error;
  if (!ParseRunOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Offscreen windows are for pictures: a person could not answer them.
  if (!zt::ui::InitializeWindows(argc, argv, !options.snapshots.empty())) {
    std::fprintf(stderr, "morvelin: no display can be opened\n");
    return 1;
  }
  zt::ui::App().Title = kProgramName;
  InstallErrorReporter();
  // Without its servers the logon dialog tells the user the object model is
  // missing; the program still starts.
  if (!RegisterInstalledServers(zt::ui::App().Path, error)) std::fprintf(stderr, "morvelin: %s", error.c_str());

  // Attended, the program's own dialogs answer every box, popup and dialog.
  std::optional<UnattendedRun> run;
  if (options.password_stdin || !options.snapshots.empty()) run.emplace(options);
  int code = 0;
  const bool ok = zt::ui::Trap([&] {
    if (!Main()) code = options.password_stdin ? 1 : 0;
    else if (!options.snapshots.empty()) code = run->FinishSnapshots();
    else code = zt::ui::RunMessageLoop();
  });
  if (!ok) {
    const zt::ui::ErrObject& err = zt::ui::Err();
    zt::ui::MsgBox(AppendErrorCode(err.Description, err.Number), zt::ui::vbCritical, err.Source);
    code = 1;
  }
  gMainForm.reset();
  gAdministrator.Reset();
  return code;
}
