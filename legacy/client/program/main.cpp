// zentw32: the older fax client.
//
//   zentw32 [--password-stdin] [--snapshots DIR]
//
// --password-stdin logs on as the user of the settings file with the
// password read from standard input; --snapshots writes a PNG of the login
// dialog and of the logged-in frame into DIR, prints their paths and closes
// the program.
#include <cstdio>
#include <optional>
#include <string>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/program/unattended_run.h"
#include "platform/ui/program.h"

namespace {

zt::client::CFaxApp theApp;

}  // namespace

int main(int argc, char** argv) {
  zt::client::RunOptions options;
  std::string error;
  if (!zt::client::ParseRunOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Offscreen windows are for pictures: a person could not answer them.
  if (!zt::ui::InitializeWindows(argc, argv, !options.snapshots.empty())) {
    std::fprintf(stderr, "zentw32: no display can be opened\n");
    return 1;
  }
  std::optional<zt::client::UnattendedRun> run;
  if (options.password_stdin || !options.snapshots.empty()) run.emplace(options);
  const int code = zt::ui::AfxWinMain(argc, argv);
  if (run && !run->PicturesWritten()) return 1;
  return code;
}
