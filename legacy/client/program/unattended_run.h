// The fax client's unattended run: the login dialog confirmed with the
// password from standard input and, with a snapshot folder, a PNG of the
// login dialog, of the logged-in frame and of the frame with the first new
// received document open, after which the program closes normally.
#ifndef ZT_LEGACY_CLIENT_PROGRAM_UNATTENDED_RUN_H
#define ZT_LEGACY_CLIENT_PROGRAM_UNATTENDED_RUN_H

#include <memory>
#include <string>

namespace zt::client {

struct RunOptions {
  bool password_stdin = false;  // --password-stdin
  std::string snapshots;        // --snapshots DIR: pictures, then the program ends
};

// False, with the usage in error, for arguments it does not know.
bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error);

// Installed for the program's run when an option asks for it.
class UnattendedRun {
 public:
  explicit UnattendedRun(const RunOptions& options);
  ~UnattendedRun();
  UnattendedRun(const UnattendedRun&) = delete;
  UnattendedRun& operator=(const UnattendedRun&) = delete;
  // Whether every picture was written.
  bool PicturesWritten() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zt::client

#endif
