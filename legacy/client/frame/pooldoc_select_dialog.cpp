/*
 * Supplies what makes the shared list dialog a list of desk documents: a kind record with the pot,
 * the title, the column texts, the JOURNAL call that fetches the records and the function that
 * turns one record into its cells. The constructor hands that record to CDocListDialog and binds
 * the list's commands to the handlers of this class.
 */
#include "legacy/client/frame/pooldoc_select_dialog.h"

#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr UINT kDeskTitle = 1328;  // "Schreibtisch-Dokumente"
constexpr UINT kSendText = 1323;   // "Senden"

// The cast is unchecked, so this may only be paired with a fetch that yields a_p_rec records. The
// cells stand in the order of the column texts in kDeskList, and a flag other than 1 shows as "-".
std::array<std::string, kListColumns> DeskRow(const void* record) {
  const auto* r = static_cast<const a_p_rec*>(record);
  return {NumberText(r->faxid), FieldText(r->user),      DateText(r->time),      TimeText(r->time),
          FieldText(r->comment), PageCountText(r->short1), r->flag == 1 ? "+" : "-"};
}

const DocListKind kDeskList{topf_desk,
                            kDeskTitle,
                            kDeskKeyPrefix,
                            {1386, 1387, 1388, 1389, 1390, 1391, 1392},
                            {2, 0, 0, 0, 0, 2, 1},
                            &JOURNAL::getPDocPtrList,
                            &DeskRow};

}  // namespace

CDialogPooldocSelect::CDialogPooldocSelect(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection,
                                           long* faxid, char* comment, BOOL page_pick, short insert_after, BOOL paper)
    : CDocListDialog(parent, journal, top_faxid, selection, faxid, comment, page_pick, insert_after, paper,
                     kDeskList) {
  OnCommandId(IDC_LIST_NO_PAPER, [this] { OnNoPaper(); });
  OnCommandId(IDC_LIST_READ, [this] { OnRead(); });
  OnCommandId(IDC_LIST_DELETE, [this] { OnDelete(); });
  // The Delete key in the tree comes as a notification with its own code, so it needs a second
  // binding to the handler of the delete button.
  OnCommandId(IDC_LIST_TREE, [this] { OnDelete(); }, kTreeKeyNotificationBase + VK_DELETE);
  OnCommandId(IDC_LIST_COMBINE, [this] { OnCombine(); });
  OnCommandId(IDC_LIST_SEND, [this] { OnSend(); });
  OnCommandId(IDC_LIST_FORWARD, [this] { OnForward(); });
  OnCommandId(IDC_LIST_LOG, [this] { OnLogfile(); });
  OnCommandId(IDC_LIST_PRINT, [this] { OnPrint(); });
  OnCommandId(IDC_LIST_JOURNAL, [this] { OnJournal(); });
}

void CDialogPooldocSelect::ShowModeButtons() {
  SetDlgItemText(IDC_LIST_SEND, LoadResourceString(kSendText));
  ShowButtons({IDC_LIST_CANCEL_JOB, IDC_LIST_DETAILS}, FALSE);
}

}  // namespace zt::client
