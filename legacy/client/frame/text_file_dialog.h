// The save-file dialog of the view's text exports (the log, the text
// pages): text files, the proposed name in the current directory, an
// overwrite question, the path must exist. Each export keeps its own
// record for the whole process, so the filter index it last had stays.
#ifndef ZT_LEGACY_CLIENT_FRAME_TEXT_FILE_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_TEXT_FILE_DIALOG_H

#include <string>

#include "platform/ui/dialog/common_dialogs.h"

namespace zt::client {

using namespace zt::ui;

// The file name buffers of the dialog.
inline constexpr DWORD kTextPathSize = 259;

struct TextFileRecord {
  OPENFILENAME ofn;
  char file[kTextPathSize + 1] = {};
  char title[kTextPathSize + 1] = {};
  std::string caption;
};

// The path chosen into record.file; false when cancelled.
bool AskTextFile(HWND owner, TextFileRecord& record, UINT title_id, const char* proposed_name);

}  // namespace zt::client

#endif
