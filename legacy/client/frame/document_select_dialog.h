// The received documents list "Eingangsdokumente" (pot 1, all or new
// documents) and the sent documents list "Ausgangsdokumente" (pot 0, all or
// failed ones): the desk list's pattern with OK, Abbrechen, Aktualisieren
// and Suchen. Normal mode chooses a document to open; page-pick mode
// inserts pages of one into the desk working copy. Their column widths
// live under "EdocSel" and "SdocSel".
#ifndef ZT_LEGACY_CLIENT_FRAME_DOCUMENT_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_DOCUMENT_SELECT_DIALOG_H

#include "legacy/client/frame/doc_list_dialog.h"

namespace zt::client {

inline constexpr const char* kReceivedKeyPrefix = "EdocSel";
inline constexpr const char* kSentKeyPrefix = "SdocSel";

class CDialogDocumentSelect : public CDocListDialog {
 public:
  CDialogDocumentSelect(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection, long* faxid,
                        char* comment, BOOL page_pick, short insert_after);
};

class CDialogSenddocSelect : public CDocListDialog {
 public:
  CDialogSenddocSelect(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection, long* faxid,
                       char* comment, BOOL page_pick, short insert_after);
};

}  // namespace zt::client

#endif
