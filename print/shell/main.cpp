// ztprshtl: prints one document to an internal printer for the print
// library, or writes the mailbox's page into a TIFF file, and ends with
// the result as its exit code.
#include <cstdlib>
#include <memory>
#include <string>

#include "common/trace/trace.h"
#include "platform/base/kernel_objects.h"
#include "platform/com/hresult.h"
#include "print/mailbox/mailbox.h"
#include "print/shell/dialog_watcher.h"
#include "print/shell/page_mode.h"
#include "print/shell/print_routes.h"
#include "print/shell/shell_command.h"

namespace {

#define SHELL_TRACE(level, ...) TracePrintf(__FILE__, __LINE__, level, __VA_ARGS__)

HRESULT PrintDocument(const std::string& line, const ztshell::ShellCommand& command) {
  ztshell::DocumentHold hold;
  hold.mutex = CreateDocumentMutex(line.c_str());
  if (!hold.mutex) {
    const HRESULT result = HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()));
    SHELL_TRACE(TRACE_ERROR, "CreateMutex() failed, hResult = %lx\n", static_cast<unsigned long>(result));
    return result;
  }
  HRESULT result = E_FAIL;
  {
    ztshell::DialogWatcher watcher(ztshell::PrinterOf(command));
    if (!command.text) result = ztshell::PrintViaIPrint(command, &hold);
    if (FAILED(result)) {
      result = ztshell::PrintViaShell(command, &hold);
      if (FAILED(result))
        SHELL_TRACE(TRACE_ERROR, "PrintViaShell() failed, hResult = %lx\n", static_cast<unsigned long>(result));
    }
  }
  if (hold.owned) ReleaseMutex(hold.mutex);
  CloseHandle(hold.mutex);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // The command line is the whole text after the program's name.
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
  if (const char* trace = std::getenv("ZTPRSHTL_TRACE")) {
    TraceOpenFile(trace);
    SHELL_TRACE(TRACE_DEBUG, "cmd=%s\n", line.c_str());
  }
  ztshell::ShellCommand command;
  if (!ztshell::ParseShellCommand(line, &command)) ExitProcess(static_cast<UINT>(E_INVALIDARG));
  if (command.page_mode) ExitProcess(static_cast<UINT>(ztshell::WriteMailBoxPage(command.page, command.tiff_path)));
  const HRESULT result = PrintDocument(line, command);
  SHELL_TRACE(TRACE_DEBUG, "\n\nTERMINATING\n\n");
  ExitProcess(static_cast<UINT>(result));
}
