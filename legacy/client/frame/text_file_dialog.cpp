/*
 * Fills the caller's record for the system's save dialog and runs it, leaving the chosen path in
 * that record.
 */
#include "legacy/client/frame/text_file_dialog.h"

#include <cstdio>

#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

// "Text Files (*.txt)|*.txt", the bars as the dialog's separators.
constexpr const char kTextFilter[] = "Text Files (*.txt)\0*.txt\0";

}  // namespace

bool AskTextFile(HWND owner, TextFileRecord& record, UINT title_id, const char* proposed_name) {
  record.caption = LoadResourceString(title_id);
  // A proposed name longer than the buffer is cut, but still ends in a zero.
  std::snprintf(record.file, sizeof record.file, "%s", proposed_name);
  record.title[0] = '\0';
  OPENFILENAME& ofn = record.ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kTextFilter;
  ofn.nFilterIndex = 1;
  // The dialog structure points into the record itself, so a copied or moved record would still
  // refer to the old buffers until the next call sets them again.
  ofn.lpstrFile = record.file;
  ofn.nMaxFile = kTextPathSize;
  ofn.lpstrFileTitle = record.title;
  ofn.nMaxFileTitle = kTextPathSize;
  ofn.lpstrInitialDir = ".";
  ofn.lpstrTitle = record.caption.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  return GetSaveFileName(&ofn) != FALSE;
}

}  // namespace zt::client
