// The desk documents list "Schreibtisch-Dokumente": the list of the user's
// desk pot (all, new or common documents) in three modes. Normal mode
// opens the chosen documents and offers the commands on the selected rows
// (read, delete, combine, send, forward, log, print, journal print);
// page-pick mode inserts pages of one document into the desk working copy;
// paper mode picks one document, or none ("Kein Papier"), as the letter
// paper of a tray. In paper mode row 0 is a document like any other: no
// placeholder row is shown, "Kein Papier" stands for none.
#ifndef ZT_LEGACY_CLIENT_FRAME_POOLDOC_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_POOLDOC_SELECT_DIALOG_H

#include <vector>

#include "legacy/client/frame/doc_list_dialog.h"
#include "legacy/client/frame/journal_layout.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/client/shared/print_select_dialog.h"

namespace zt::client {

inline constexpr const char* kDeskKeyPrefix = "PdocSel";

class CDialogPooldocSelect : public CDocListDialog, public CPrintCallbacks {
 public:
  CDialogPooldocSelect(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection, long* faxid,
                       char* comment, BOOL page_pick, short insert_after, BOOL paper);

  // The printer choice calls back on a server printer: the snapshot's
  // documents with pages printed there (several documents whole, 1 to
  // 9999); 1 done or cancelled, 0 after 1237 on a refusal.
  int PrintFax(const char* printer, short copies, short first, short last) override;
  // On a local printer's job: every copy a whole set of the snapshot's
  // documents with pages (several documents whole); 1.
  int PrintFax(CDC* dc, short copies, short first, short last) override;
  // The journal of the whole desk of the list's selection on a server
  // printer: 1 when it reached the print request, 0 after a failure in
  // composing or storing its pages (nothing is printed then).
  int PrintJournal(const char* printer) override;
  // The same on a local printer's job; 1, also after a cancel.
  int PrintJournal(CDC* dc) override;
  // The snapshot the printer choice prints, as OnPrint makes it.
  using CDocListDialog::GetSelectedItems;
  // The selected rows as combine hands them to the server: pot 2, id and
  // page count each; empty without rows.
  BOOL GetFaxinfo(std::vector<fax_info>& documents) const;

 protected:
  void ShowModeButtons() override;

 private:
  void OnNoPaper();
  void OnRead();
  void OnDelete();
  void OnCombine();
  void OnSend();
  void OnForward();
  void OnLogfile();
  void OnPrint();
  void OnJournal();
  // Every row of the whole desk as a journal line.
  std::vector<JournalLine> JournalLines();
  long StoreServerJournal(const std::vector<JournalLine>& lines, const JournalHeader& header, const char* printer);
};

}  // namespace zt::client

#endif
