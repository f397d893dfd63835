// The printer driver setup: the older package's fax and telex printer
// drivers with their print processor, printers, driver job library and
// print server, installed and removed with the install library's steps.
#ifndef ZT_SETUP_PRINTER_PRINTER_SETUP_H
#define ZT_SETUP_PRINTER_PRINTER_SETUP_H

#include <functional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace zt::setup {

// Dialogs and their controls.
inline constexpr int kLanguageDialog = 201;
inline constexpr int kActionDialog = 104;
inline constexpr int kMessageDialog = 105;
inline constexpr int kProgressDialog = 106;
inline constexpr int kSystemLine = 1001;  // 104's system text, 106's step text
inline constexpr int kInstallButton = 1002;
inline constexpr int kRemoveButton = 1003;
inline constexpr int kReport = 1004;  // 104's report, 105's text

inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\pdsetup";
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kProcessor = "zntprint";
inline constexpr const char* kFaxDriver = "Zentra Printer Driver";
inline constexpr const char* kTelexDriver = "Zentra Telex Driver";
inline constexpr const char* kMergePrinter = "Zentra Merge Driver";
inline constexpr const char* kPredecessorDriver = "FAX Bitmap Driver";

enum class System { kNT351, kNT4, kNT5, kWindows95, kUnsupported };

enum Action { kNothing = 0, kRemove = 1, kInstall = 4 };

// What one run found and chose.
struct PrinterRun {
  System system = System::kUnsupported;
  std::string system_line;  // "Microsoft Windows NT Version - 5.1", ...
  std::string environment;  // "Windows NT x86" or "Windows 4.0"
  std::string subdir;       // "nt_351", "nt_40", "W2K" or "95"
  std::string extension;    // "dll" or "drv"
  bool installed = false;   // the print processor is there
  bool nul_port = false;
  DWORD ports = 0;          // how many ports there were
  bool predecessor = false; // a printer of the predecessor's driver was found
  std::string report;       // at most kReportChars
  int errors = 0;           // the error dialog's count
  int action = kNothing;
};

inline constexpr size_t kReportChars = 2000;

// The one run of the process.
PrinterRun& ThisRun();

inline bool NtFamily() {
  const System s = ThisRun().system;
  return s == System::kNT351 || s == System::kNT4 || s == System::kNT5;
}

// Sets the product text, brand word and captions by the marker file.
void ChoosePrinterBrand();

// Reads the system and what of the package is there into ThisRun(), the report
// with it; false for a system the package is not for (the system line and
// report say so). Each enumeration that fails goes to the error dialog.
bool Detect();

// Dialog 104: the detection when it opens, then INSTALL (the action 4),
// REMOVE (1 when the package is there, else 0) or Cancel (0). 1 unless
// cancelled.
int ActionDialog();

// A spooler enumeration into *buffer as large as it needs (*count
// records); a failure goes to the error dialog.
bool ListOrTell(const std::function<BOOL(BYTE* buffer, DWORD size, DWORD* needed, DWORD* count)>& list,
                std::vector<BYTE>* buffer, DWORD* count);

// Appends to the report, within its bound.
void Report(const std::string& line);

// The message dialog 105 with text; from any thread.
void MessageDialog(const std::string& text);

// The error dialog: the system's text of code in the message dialog,
// counted.
void ErrorDialog(DWORD code);

// The steps: the removal of an old installation and the two steps of the
// install thread that have one routine each. Only SetupInstallDriver fails.
bool RemoveOldInstallation();
bool InstallPrinterFiles();
bool InstallPrinterDrivers();

// The generated INF of the run's system, line by line, each line ended by
// "\n"; sources below the setup's folder in the driver subdirectory and its
// language folder.
std::string PrinterInf(System system, const std::string& subdir, const std::string& language);

// The install and remove threads inside the progress dialog: 1 success,
// 0 failure.
int InstallThread();
int RemoveThread();

// The two ways the program runs, each giving its exit code (1 success, 0
// failure): the language and INSTALL/REMOVE dialogs with the message and
// the restart question; the removal by the uninstall copy, which deletes
// itself and its catalog after a removal that succeeded.
int DialogMode();
int RemoveMode();

}  // namespace zt::setup

#endif
