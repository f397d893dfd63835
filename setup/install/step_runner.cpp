/*
 * Runs setup steps on a worker thread while a modal dialog shows their texts, and lets the user
 * decide what a failed step means. RunProgressDialog opens the dialog; its initialisation starts
 * the worker, which ends the dialog with the body's result. RunSteps takes the steps in order and
 * turns to FailureQuestion when one fails. The two threads share State(): the dialog handle and
 * the text hook are set before the worker starts and cleared after it is joined.
 */
#include "setup/install/step_runner.h"

#include <cstdarg>
#include <thread>

#include "platform/base/error_text.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/framework.h"
#include "setup/install/install_library.h"

namespace zt::setup {
namespace {

using zt::ui::HWND;

// Starts the spooler after a run that ended while it was stopped, for as
// long as the failure question says retry.
void RestartSpooler(bool install) {
  for (;;) {
    StepText("SetupStartSpooler");
    if (StartSpooler() || FailureQuestion("SetupCantStartSpooler", install) != IDRETRY) return;
  }
}

// Lives on the stack of RunProgressDialog and points to the caller's body, which is sound because
// the worker is joined before that function returns.
struct Progress {
  int text_id;
  std::string caption;
  const std::function<int()>* body;
  std::thread worker;
};

zt::ui::INT_PTR ProgressProc(HWND dialog, zt::ui::UINT msg, zt::ui::WPARAM, zt::ui::LPARAM lparam) {
  if (msg == zt::ui::WM_INITDIALOG) {
    auto* progress = reinterpret_cast<Progress*>(lparam);
    zt::ui::SetWindowText(dialog, progress->caption.c_str());
    State().progress = dialog;
    const int text_id = progress->text_id;
    State().show_step_text = [dialog, text_id](const std::string& text) {
      zt::ui::SetDlgItemText(dialog, text_id, text.c_str());
    };
    const std::function<int()>* body = progress->body;
    // Started last, because the worker may at once use the text hook and the dialog handle set
    // above.
    progress->worker = std::thread([dialog, body] { zt::ui::EndDialog(dialog, (*body)()); });
    return TRUE;
  }
  // The steps end the dialog; the close box and Esc change nothing.
  return msg == zt::ui::WM_COMMAND;
}

}  // namespace

int FailureQuestion(const char* key, bool install) {
  char system[512] = {};
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, State().error, 0, system,
                sizeof system, nullptr);
  const std::string text = Text(key) + "\r\n" + system;
  const std::string& caption = install ? State().install_caption : State().remove_caption;
  return zt::ui::MessageBox(State().progress, text.c_str(), caption.c_str(),
                            MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_SETFOREGROUND);
}

int RunSteps(const std::vector<Step>& steps, bool install) {
  bool failed = false, spooler_down = false;
  for (const Step& step : steps) {
    bool next = false;
    while (!next) {
      if (step.key) StepText(step.key);
      if (step.run()) {
        // Only a step that succeeded changes the flag, so aborting a failed kStarts step still
        // leads to RestartSpooler.
        if (step.spooler == Step::Spooler::kStops) spooler_down = true;
        if (step.spooler == Step::Spooler::kStarts) spooler_down = false;
        break;
      }
      switch (FailureQuestion(step.failure_key, install)) {
        case IDRETRY:
          // Continues the while loop, not the switch: the same step runs again.
          continue;
        case IDIGNORE:
          failed = true;
          next = true;
          break;
        default:  // abort, or a box closed without an answer
          if (spooler_down) RestartSpooler(install);
          return 0;
      }
    }
  }
  return failed ? 0 : 1;
}

int RunProgressDialog(int template_id, int text_id, const std::string& caption, const std::function<int()>& body) {
  Progress progress{text_id, caption, &body, {}};
  const zt::ui::INT_PTR result = zt::ui::DialogBoxParam(nullptr, template_id, nullptr, &ProgressProc,
                                                        reinterpret_cast<zt::ui::LPARAM>(&progress));
  // Not joinable if the dialog was never initialised. Destroying a thread that is still joinable
  // would terminate the program.
  if (progress.worker.joinable()) progress.worker.join();
  State().progress = nullptr;
  State().show_step_text = nullptr;
  return result == 1 ? 1 : 0;
}

}  // namespace zt::setup
