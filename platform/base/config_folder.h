// Where a per-user settings folder lies when no variable names it.
#ifndef ZT_PLATFORM_BASE_CONFIG_FOLDER_H
#define ZT_PLATFORM_BASE_CONFIG_FOLDER_H
#pragma GCC visibility push(default)

#include <string>

// $<variable> when set and not empty, else $XDG_CONFIG_HOME/zentra/<leaf>,
// else $HOME/.config/zentra/<leaf> (./.config/... without a home).
std::string ConfigFolder(const char* variable, const char* leaf);

#pragma GCC visibility pop
#endif
