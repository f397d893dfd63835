// The install library both setups are built on: their texts and brands,
// the system they run on, the spooler stopped and started with the services
// that depend on it, files copied and catalogs written, printers removed,
// the "NUL:" port and the environment tests. Each operation returns true on
// success; a failure is recorded in State() for the failure question.
#ifndef ZT_SETUP_INSTALL_INSTALL_LIBRARY_H
#define ZT_SETUP_INSTALL_INSTALL_LIBRARY_H

#include <functional>
#include <string>
#include <vector>

#include "setup/install/install_state.h"

namespace zt::setup {

// ---- Texts and brands

// The catalog text of key, the key itself when the catalog lacks it.
std::string Text(const char* key);

// Sets the progress dialog's step text to the catalog text of key.
void StepText(const char* key);

// Remembers the language word, loads "lang.<word>" of the setup's own folder
// and names the printer dialog library's language file "kovpr.<word>".
void LoadLanguage(const std::string& word);

// Loads the catalog an installation wrote into the system directory (the
// uninstall copy's texts).
void LoadInstalledCatalog(const char* name);

// The setup's own folder: the program's, where its media, language files
// and marker files lie (never the folder it was started from).
std::string OwnFolder();
// Names another folder as the setup's own (empty: the program's again).
void SetOwnFolder(const std::string& folder);

// Whether a file of that name lies in the setup's own folder.
bool OwnFileExists(const std::string& name);

// The brand markers, tested for existence only.
bool FirstOemBrand();   // "vendrin"
bool SecondOemBrand();  // "qelm"

// ---- The system

bool IsWindows95();  // Windows 95 or 98
bool IsNT5();        // the NT family from version 5 on

// "x86", "ia64", "amd64" or "unknown": the machine's native processor.
std::string ProcessorArchitecture();

// True only for a 32-bit process on a 64-bit system whose mail client's
// program (App Paths of "outlook.exe") is a 64-bit one.
bool Is64BitMailClient();

// Reads the print processor, printer driver and system directories and the
// own folder; the data directory is the own folder with "/95" or "/NT".
bool Init();

// ---- The spooler

// Closes the current user's printer mailer (its window "ztprnwnd_<user>")
// and gives it a second to go.
void ClosePrinterMailer();

// NT family: stops the spooler service with the services that depend on it
// (remembered for the start), waits until it has stopped, then closes the
// printer mailer. Windows 95 and 98: only closes the mailer.
bool StopSpooler();

// NT family: starts the spooler with the services remembered at its stop,
// each waited for until it runs. Windows 95 and 98: nothing to do.
bool StartSpooler();

// ---- Printers, files and catalogs

// Runs a spooler enumeration into *buffer as large as the spooler says it
// must be (asked first, asked again while the list grows); *count records.
// False with the last error.
bool ListAll(const std::function<BOOL(BYTE* buffer, DWORD size, DWORD* needed, DWORD* count)>& list,
             std::vector<BYTE>* buffer, DWORD* count);

// Deletes the printer; one that does not exist counts as removed.
bool RemovePrinter(const char* name);

// Copies source_dir/name to target_dir/target_name (name when empty) over
// any old file, attributes cleared; the step text says "Copy <name> ...".
bool CopyFileTo(const std::string& source_dir, const char* name, const std::string& target_dir,
                const char* target_name = nullptr);

// Copies a language file line by line with the brand word in place of
// every "@".
bool WriteCatalog(const std::string& source_dir, const std::string& source_name, const std::string& target_dir,
                  const std::string& target_name);

// Clears the file's attributes and deletes it; never reports.
void DeleteFileQuietly(const std::string& path);

// Writes "NUL:" into win.ini's ports; on Windows 95 and 98 waits (bounded)
// until the spooler lists it.
bool AddNulPort();

// Installs section of the INF text with the copy flags: its directory ids
// 78000, 78001 and 78002 are the system, print processor and printer driver
// folders, its sources below the setup's own folder; the step text says
// "installing..." and then what the file queue does.
bool InstallGeneratedInf(const std::string& text, const char* section, UINT copy_flags);

// ---- The registry (HKEY_LOCAL_MACHINE)

// Sets a text value (REG_SZ with its terminator), the key made when missing.
bool WriteRegistryText(const char* key, const char* name, const std::string& value);

// Deletes a value; a key or value not there is no error.
void DeleteRegistryValue(const char* key, const char* name);

}  // namespace zt::setup

#endif
