// The connector setup's three ways to run: with dialogs, from a console,
// and as its uninstall copy.
#include <strings.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/base/module_path.h"
#include "platform/setup/setupapi.h"
#include "platform/ui/dialog/framework.h"
#include "setup/install/install_dialogs.h"
#include "setup/install/install_library.h"
#include "setup/install/step_runner.h"
#include "setup/ztsetupw/command_line.h"
#include "setup/ztsetupw/connector_setup.h"

namespace zt::setup {
namespace {

// Runs the setup with dialogs, from a command line or as the uninstall copy, and turns the outcome
// into an exit code. Each mode calls ChooseBrand first, since captions and messages use the
// product text it sets. The two installing modes settle the choices in the shared State() and then
// meet in Install, which runs InstallSteps behind the progress dialog; removal runs RemoveSteps
// the same way.
void WriteConsole(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// The catalog text of key with the product text in place of its "%s" (a
// catalog is a file: its text is never a format).
std::string WithProduct(const std::string& text) {
  std::string out = text;
  // Only the first "%s" is replaced: with the product "Fax", "%s: %s" becomes "Fax: %s".
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, State().product);
  return out;
}

}  // namespace

int Install() { return RunProgressDialog(kProgressDialog, kProgressText, State().install_caption, &InstallSteps); }

int RemoveMode() {
  ChooseBrand();
  std::vector<std::string> left;
  const int result = RunProgressDialog(kProgressDialog, kProgressText, State().remove_caption,
                                       [&left] { return RemoveSteps(&left); });
  // Leftovers count as failure, so the list is shown here, one item a line, and the early return
  // keeps the uninstall copy for another try.
  if (!result) {
    std::string text = WithProduct(Text("RemoveFailed"));
    for (const std::string& item : left) text += "\n" + item;
    zt::ui::MessageBox(nullptr, text.c_str(), State().remove_caption.c_str(),
                       MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return 0;
  }
  // The uninstall copy goes last, by its own hand: no command interpreter.
  const std::string program = ModulePathOfProgram();
  // The name is checked so that a program running under another name, such as setup.exe, is not
  // deleted. Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is
  // compared.
  if (strcasecmp(program.substr(program.rfind('/') + 1).c_str(), "rmztmapi.exe") == 0) unlink(program.c_str());
  return 1;
}

int ConsoleMode(const std::string& line) {
  ChooseBrand();
  bool wait = false;
  // Only a console opened here sets wait; it would close with the program, so the ten-second sleep
  // below leaves time to read it.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) wait = AllocConsole();
  SetConsoleWriter(&WriteConsole);
  ConsoleSettings settings;
  std::string output;
  int result = 0;
  if (!ParseCommandLine(line, &settings, &output)) {
    WriteConsole(output);
  } else if (Is64BitMailClient() && !(!settings.connector && settings.host_given && settings.user_given)) {
    // A 64-bit mail client passes only with the connector off and both host and user given; with
    // the host alone it still ends here with 0.
    WriteConsole("Your Outlook is 64 bit, MAPI does not work.\n");
    WriteConsole("Please select a printer and provide alphahost and user.\n");
  } else {
    InstallState& s = State();
    s.connector = settings.connector;
    s.via_server = settings.via_server;
    s.debug = settings.debug;
    s.host = settings.host;
    s.user = settings.user;
    LoadLanguage(settings.language);
    result = Install();
  }
  if (wait) Sleep(10000);
  return result;
}

int DialogMode() {
  ChooseBrand();
  InstallState& s = State();
  if (!OptionsDialog()) return 0;
  // s refers to the shared state, so a choice made in OptionsDialog is already visible here.
  // Leaving either dialog unconfirmed ends with 0 before anything is installed.
  if (s.via_server && !ServerDialog()) return 0;
  const int result = Install();
  std::string text;
  if (!result)
    text = WithProduct(Text("SetupFailed"));
  else if (s.connector)
    text = WithProduct(Text(IsWindows95() ? "SetupOk95" : "SetupOk"));
  else
    text = "Setup " + s.product + " ok";
  zt::ui::MessageBox(nullptr, text.c_str(), s.install_caption.c_str(),
                     (result ? MB_ICONINFORMATION : MB_ICONERROR) | MB_SETFOREGROUND);
  // Asked for the older systems, never done.
  if (!IsNT5()) SetupPromptReboot(nullptr, nullptr, FALSE);
  return result;
}

}  // namespace zt::setup
