// The MAPI connector setup's runs: its brand, the install thread's nine
// steps and the remove thread's, with what each writes into the machine.
#ifndef ZT_SETUP_ZTSETUPW_CONNECTOR_SETUP_H
#define ZT_SETUP_ZTSETUPW_CONNECTOR_SETUP_H

#include <string>
#include <vector>

namespace zt::setup {

inline constexpr const char* kVersion = "5.9.1.4";
inline constexpr int kProgressDialog = 102;
inline constexpr int kProgressText = 1006;

// Sets the product text, brand word and captions by the marker files.
void ChooseBrand();

// Where the console lines of `debug` go (null: nowhere).
void SetConsoleWriter(void (*write)(const std::string& text));

// The install thread's steps; 1 success, 0 failure.
int InstallSteps();

// The remove thread's steps; 1 success, 0 failure. What the installation
// made and is still there after them goes into *left (and counts as a
// failure).
int RemoveSteps(std::vector<std::string>* left);

// The three ways the program runs, each giving its exit code (1 success,
// 0 failure): the options and server dialogs, then the install with its
// result box and, on the older systems, the restart question; the console
// mode of a command line (no box but the failure questions); the removal
// by the uninstall copy, which deletes itself after a removal that left
// nothing behind and otherwise lists what is left in its box.
int DialogMode();
int ConsoleMode(const std::string& line);
int RemoveMode();

// The install thread inside the progress dialog.
int Install();

// The mail client's mapisvc.inf, as its component path names it.
std::string MailClientMapisvc();

}  // namespace zt::setup

#endif
