#include "legacy/client/frame/pooldoc_select_dialog.h"

#include <cstdio>
#include <cstring>

#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr UINT kDeskTitle = 1328;  // "Schreibtisch-Dokumente"
constexpr UINT kSendText = 1323;   // "Senden"

std::array<std::string, kListColumns> DeskRow(const void* record) {
  const auto* r = static_cast<const a_p_rec*>(record);
  char number[24];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(r->faxid));
  char pages[24];
  std::snprintf(pages, sizeof pages, "%lu", static_cast<unsigned long>(static_cast<unsigned short>(r->short1)));
  return {number,
          std::string(r->user, strnlen(r->user, sizeof r->user)),
          DateText(r->time),
          TimeText(r->time),
          std::string(r->comment, strnlen(r->comment, sizeof r->comment)),
          pages,
          r->flag == 1 ? "+" : "-"};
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
