// An open INF: its text and the directories its ids name.
#ifndef ZT_PLATFORM_SETUP_INF_FILE_H
#define ZT_PLATFORM_SETUP_INF_FILE_H
#pragma GCC visibility push(default)

#include <map>
#include <string>

#include "platform/setup/inf_text.h"
#include "platform/setup/setupapi.h"

namespace zt::setup {

struct InfFile {
  InfText text;
  std::map<DWORD, std::string> directories;
};

// The file behind a handle of SetupOpenInfFile, or null with
// ERROR_INVALID_HANDLE.
InfFile* InfFromHandle(HINF inf);

// The folder of a directory id (10 Windows, 11 system, or one set); false
// for an unknown id.
bool InfDirectory(const InfFile& file, DWORD id, std::string* folder);

}  // namespace zt::setup

#pragma GCC visibility pop
#endif
