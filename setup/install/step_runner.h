// The step runner: a setup's install or remove thread runs its steps in
// order inside the progress dialog; a failed step asks the failure question
// (abort, retry, ignore), and a run that ends early while the spooler is
// stopped starts it again.
#ifndef ZT_SETUP_INSTALL_STEP_RUNNER_H
#define ZT_SETUP_INSTALL_STEP_RUNNER_H

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace zt::setup {

struct Step {
  enum class Spooler { kNone, kStops, kStarts };
  const char* key;          // the step text, null for a step without one
  const char* failure_key;  // the failure question's text
  std::function<bool()> run;
  Spooler spooler = Spooler::kNone;
};

// The failure question over the progress dialog: the catalog text of key,
// "\r\n" and the system's text of the recorded error, with the install or
// remove caption; IDABORT (3), IDRETRY (4) or IDIGNORE (5).
int FailureQuestion(const char* key, bool install);

// Runs the steps; 1 when every step succeeded, 0 when one was aborted or
// ignored.
int RunSteps(const std::vector<Step>& steps, bool install);

// Runs the modal progress dialog of template_id with the caption, whose
// control text_id shows the step texts, and body on a worker thread started
// when the dialog is initialised; the worker ends the dialog with body's
// result, which is returned.
int RunProgressDialog(int template_id, int text_id, const std::string& caption, const std::function<int()>& body);

}  // namespace zt::setup

#endif
