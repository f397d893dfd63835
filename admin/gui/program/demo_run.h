// The program's unattended run: the logon dialog filled in and confirmed
// with the password from standard input, and, offscreen, a PNG of each
// window as it opens.
#ifndef ZT_ADMIN_GUI_PROGRAM_DEMO_RUN_H
#define ZT_ADMIN_GUI_PROGRAM_DEMO_RUN_H

#include <memory>
#include <string>

namespace zt::admin::gui {

struct RunOptions {
  bool password_stdin = false;  // --password-stdin
  std::string host;             // --host NAME: typed over the remembered one
  std::string snapshots;        // --snapshots DIR: pictures, then the program ends
};

// False, with the usage in error, for arguments it does not know.
bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error);

// Installed for the program's run when an option asks for it; puts the
// previous responder back when it goes.
class UnattendedRun {
 public:
  explicit UnattendedRun(const RunOptions& options);
  ~UnattendedRun();
  UnattendedRun(const UnattendedRun&) = delete;
  UnattendedRun& operator=(const UnattendedRun&) = delete;
  // After Main: the pictures of the main window and its dialogs, then the
  // main window closes. The exit code.
  int FinishSnapshots();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zt::admin::gui

#endif
