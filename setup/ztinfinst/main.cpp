// ztinfinst: installs the fax port monitor from the "setup.inf" that lies in
// the program's own folder, the section of the running system, and asks for
// the restart. It has no window of its own: its boxes go to the desktop.
// Exit code 0 after an install, 1 after any failure.
#include <cstdio>
#include <string>

#include "platform/base/message_box.h"
#include "platform/base/module_path.h"
#include "platform/base/system_info.h"
#include "platform/setup/setupapi.h"
#include "platform/ui/program.h"

namespace {

constexpr const char* kCaption = "FAX Posctscript Port Setup v1.0";
// Log configuration, ini files, registry, ini to registry and files.
constexpr UINT kOperations = SPINST_LOGCONFIG | SPINST_INIFILES | SPINST_REGISTRY | SPINST_INI2REG | SPINST_FILES;

std::string OwnFolder() {
  const std::string program = ModulePathOfProgram();
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : program.substr(0, slash);
}

bool IsWindows95() {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionEx(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

// The failure's box with the last error in hexadecimal; the exit code.
int Failed(const char* format) {
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(GetLastError()));
  MessageBoxShow(kCaption, text, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return 1;
}

int InstallPortMonitor() {
  const std::string folder = OwnFolder();
  HINF inf = SetupOpenInfFile((folder + "/setup.inf").c_str(), nullptr, INF_STYLE_WIN4, nullptr);
  if (inf == INVALID_HANDLE_VALUE_INF) return Failed("Can't read SETUP.INF! (%lx)");
  void* context = SetupInitDefaultQueueCallback(nullptr);
  if (!context) {
    const int code = Failed("Init failed! (%lx)");
    SetupCloseInfFile(inf);
    return code;
  }
  const char* section = IsWindows95() ? "Portmon_Install.Win" : "Portmon_Install.NT";
  const BOOL installed = SetupInstallFromInfSection(nullptr, inf, section, kOperations, nullptr, folder.c_str(),
                                                    SP_COPY_WARNIFSKIP, &SetupDefaultQueueCallback, context,
                                                    nullptr, nullptr);
  const DWORD error = GetLastError();
  SetupTermDefaultQueueCallback(context);
  SetupCloseInfFile(inf);
  if (!installed) {
    SetLastError(error);
    return Failed("Install failed! (%lx)");
  }
  if (!(SetupPromptReboot(nullptr, nullptr, FALSE) & SPFILEQ_REBOOT_IN_PROGRESS))
    MessageBoxShow(kCaption, "You should reboot the system now!", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Real boxes on a display a person sees; without one they are answered
  // by the headless sink, which writes them to the error output.
  zt::ui::InitializeWindows(argc, argv, false);
  return InstallPortMonitor();
}
