// The fax view's seven list commands of "&Dokument": the pot's list dialog
// from the command's own remembered top document, then the chosen document
// opened (a desk document through the working copy), with the poll run
// during the command and once more after it.
#include <cstring>

#include "legacy/client/frame/document_select_dialog.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/invisible_view.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/frame/pooldoc_select_dialog.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"

namespace zt::client {

namespace {

// The command slots of m_ListTop (slot n of the commands at index n - 1).
enum ListSlot { kEntryAll = 0, kEntryNew, kDeskAll, kDeskNew, kDeskCommon, kSendAll, kSendError };

CWnd* PollWindow() {
  CFaxApp* app = FaxApp();
  return app && app->m_pMainFrame ? app->m_pMainFrame->m_pInvisibleView : nullptr;
}

}  // namespace

void CFaxView::OnEntryDocAll() { OnEntryDoc(sel_all, &m_ListTop[kEntryAll]); }
void CFaxView::OnEntryDocNew() { OnEntryDoc(sel_new, &m_ListTop[kEntryNew]); }
void CFaxView::OnDesktopAll() { OnDesktop(sel_all, &m_ListTop[kDeskAll]); }
void CFaxView::OnDesktopNew() { OnDesktop(sel_new, &m_ListTop[kDeskNew]); }
void CFaxView::OnSendDocAll() { OnSendDoc(sel_all, &m_ListTop[kSendAll]); }
void CFaxView::OnSendDocError() { OnSendDoc(sel_failed, &m_ListTop[kSendError]); }

void CFaxView::OnDesktopCommon() {
  ZT_TRACE_METHOD("CFaxView::OnDesktopCommon");
  if (!OnDesktop(sel_common, &m_ListTop[kDeskCommon])) return;
  bRPCSemaphore = 1;
  char owner[sizeof(a_userid) + 1] = {};
  GetPOwner(m_FaxId, owner);
  bRPCSemaphore = 0;
  const char* user = ZENTRA::clsGetUserId();
  // An owner that was not found counts as another user.
  const bool own = owner[0] != '\0' && user && std::strncmp(owner, user, sizeof(a_userid)) == 0;
  if (CFaxApp* app = FaxApp(); app && app->m_pMainFrame) app->m_pMainFrame->EnableToolButtons(own ? TRUE : FALSE);
  if (!own) m_bForeignOwner = 1;
}

BOOL CFaxView::OnEntryDoc(selectiontype selection, long* top) {
  ZT_TRACE_METHOD("CFaxView::OnEntryDoc");
  return OpenFromList(topf_received, selection, top) != kListBusy;
}

BOOL CFaxView::OnSendDoc(selectiontype selection, long* top) {
  ZT_TRACE_METHOD("CFaxView::OnSendDoc");
  return OpenFromList(topf_send, selection, top) != kListBusy;
}

BOOL CFaxView::OnDesktop(selectiontype selection, long* top) {
  ZT_TRACE_METHOD("CFaxView::OnDesktop");
  const ListOpen opened = OpenFromList(topf_desk, selection, top);
  return opened == kListOpened || opened == kListOpenFailed;
}

CFaxView::ListOpen CFaxView::OpenFromList(topftype pot, selectiontype selection, long* top) {
  if (bRPCSemaphore) return kListBusy;
  bRPCSemaphore = 1;
  long id = 0;
  // The comment goes into the title only once the shown document is
  // closed: a cancelled save question keeps that document and its title.
  char comment[sizeof m_szTitle] = {};
  INT_PTR chosen = 0;
  if (pot == topf_desk) {
    CDialogPooldocSelect list(this, m_pJournal, top, selection, &id, comment, FALSE, 0, FALSE);
    chosen = list.DoModal();
  } else if (pot == topf_received) {
    CDialogDocumentSelect list(this, m_pJournal, top, selection, &id, comment, FALSE, 0);
    chosen = list.DoModal();
  } else {
    CDialogSenddocSelect list(this, m_pJournal, top, selection, &id, comment, FALSE, 0);
    chosen = list.DoModal();
  }
  ListOpen result = kListNotChosen;
  if (chosen == IDC_LIST_OK) {
    if (CFaxApp* app = FaxApp(); app && app->m_pMainFrame) app->m_pMainFrame->UpdateWindow();
    if (OnDocClose(TRUE)) {
      if (pot == topf_desk) m_nLastDeskTop = *top;
      OpenChosen(pot, id, comment);
      EndWait();
      result = m_FaxId == id && m_Pot == pot ? kListOpened : kListOpenFailed;
    }
  }
  bRPCSemaphore = 0;
  if (CWnd* poll = PollWindow()) poll->PostMessage(WM_TIMER, kPollTimer, 0);
  return result;
}

void CFaxView::OpenChosen(topftype pot, long id, const char* comment) {
  // The new-document poll runs now, while the busy flag is given up.
  bRPCSemaphore = 0;
  if (CWnd* poll = PollWindow()) poll->SendMessage(WM_TIMER, kPollTimer, 0);
  bRPCSemaphore = 1;
  BeginWait();
  if (!m_pJournal) return;
  long info_id = id;
  if (pot == topf_desk) {
    m_pJournal->setReadFlag(topf_desk, id);
    if (m_pJournal->copyDoc(topf_desk, id, kWorkingCopy) != 0) {
      AfxMessageBox(kMsgCopyFailed, MB_OK);
      return;
    }
    info_id = kWorkingCopy;
  }
  if (!TakeInformation(pot, info_id)) return;
  m_Pot = pot;
  m_FaxId = id;
  CopyTitle(comment);
  if (pot == topf_desk)
    if (const a_p_rec* record = GetPoolDoc(id)) m_bPublic = record->flag ? 1 : 0;
  OpenFirstPage(pot, info_id);
  SetTitle();
}

}  // namespace zt::client
