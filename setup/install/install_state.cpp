/*
 * Keeps the process's one install state, made at first use, and notes failures in it for later.
 */
#include "setup/install/install_state.h"

#include "platform/base/win_error.h"

namespace zt::setup {

InstallState& State() {
  static InstallState state;
  return state;
}

bool RecordError() { return RecordError(GetLastError()); }

bool RecordError(DWORD code) {
  State().error_set = true;
  State().error = code;
  return false;
}

}  // namespace zt::setup
