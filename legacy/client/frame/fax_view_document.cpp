// The fax view's commands on the open document as a whole: a new desk
// document, a duplicate of the shown one, deleting it, cancelling and
// restarting the send job of a sent one; and the states of the document
// commands.
#include <cstring>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"

namespace zt::client {

namespace {

// Ties the fax view's document commands to their handlers through two tables, one for running a
// command and one for enabling it. New and duplicate share a path: close the shown document, make
// one on the server's desk, take its information, then set m_FaxId and m_Pot and copy it to
// kWorkingCopy, the copy that page edits change. Delete works from the server through the watch
// list to the view's own page and bitmaps. Cancel and restart only pass m_FaxId to the journal and
// report failures.
constexpr long kNoDocument = -1;

// A command's state by the view's fields.
struct CommandState {
  UINT id;
  bool (*enabled)(const CFaxView& view);
};
// An m_FaxId of -1 means no document is open; 0 counts as open here.
bool Open(const CFaxView& v) { return v.m_FaxId != kNoDocument; }
bool OpenAndOwn(const CFaxView& v) { return Open(v) && !v.m_bForeignOwner; }
bool Saveable(const CFaxView& v) { return v.m_Pot == topf_desk && !v.m_bForeignOwner && v.m_bDocChanged == 1; }
bool Sent(const CFaxView& v) { return v.m_Pot == topf_send; }
// These tests read only view fields and not m_pJournal, so a command can be enabled without a
// journal and its handler has to check for one.
constexpr CommandState kCommandStates[] = {
    {ID_DOC_DUPLICATE, &Open}, {ID_DOC_DELETE, &OpenAndOwn}, {ID_DOC_SAVE, &Saveable},
    {ID_DOC_CLOSE, &Open},     {ID_CANCEL_SEND_JOB, &Sent},  {ID_RESTART_SEND_JOB, &Sent},
};

// The commands of the view and their handlers.
struct Command {
  UINT id;
  void (CFaxView::*handler)();
};
constexpr Command kCommands[] = {
    {ID_FAX_NEW, &CFaxView::OnNew},
    {ID_DOC_DUPLICATE, &CFaxView::OnDuplicate},
    {ID_DOC_DELETE, &CFaxView::OnDelete},
    {ID_DOC_SAVE, &CFaxView::OnSave},
    {ID_CANCEL_SEND_JOB, &CFaxView::OnCancelSendJob},
    {ID_RESTART_SEND_JOB, &CFaxView::OnRestartSendJob},
    {ID_PAGE_BACK, &CFaxView::OnPageBack},
    {ID_PAGE_FORWARD, &CFaxView::OnPageForward},
    {ID_PAGE_GOTO, &CFaxView::OnPageGoto},
    {ID_COMMENT, &CFaxView::OnComment},
    {ID_LOG_VIEW, &CFaxView::OnLogView},
    {ID_LOG_EXPORT, &CFaxView::OnLogExport},
    {ID_COMMON_DOCUMENT, &CFaxView::OnCommonDocument},
    {ID_DOC_SEND, &CFaxView::OnDocSend},
    {ID_DOC_FORWARD, &CFaxView::OnDocForward},
};

}  // namespace

// Both lambdas capture the table's function pointer by value and this by pointer. The enabling
// test therefore reads the view's fields afresh at each update.
void CFaxView::RegisterDocumentCommands() {
  for (const Command& c : kCommands)
    OnCommandId(
        c.id, [this, handler = c.handler] { (this->*handler)(); }, 0);
  for (const CommandState& s : kCommandStates)
    OnUpdateCommand(s.id, [this, enabled = s.enabled](CCmdUI& ui) { ui.Enable(enabled(*this) ? TRUE : FALSE); });
}

// Writes *id in either case. A true result also proves m_pJournal non-null, which is why OnNew and
// OnDuplicate use it afterwards without a test.
bool CFaxView::MakeDocument(long* id) {
  // Without a connection the class library answers 12, which would open as
  // document 12: no client is the failure to make one.
  *id = ZENTRA::clsGetClient() && m_pJournal ? m_pJournal->makeDoc() : kNoDocument;
  if (*id == kNoDocument) {
    AfxMessageBox(kMsgMakeFailed, MB_OK);
    return false;
  }
  return true;
}

void CFaxView::AddToWatchList(topftype pot, long id, const char* comment) {
  CFaxApp* app = FaxApp();
  if (!app || !app->m_pViewDoclist) return;
  DOCLIST_ENTRY entry{static_cast<std::int32_t>(pot), static_cast<std::int32_t>(id), {}};
  // The entry starts zeroed, so a null comment is listed as an empty one.
  if (comment) strncpy(entry.comment, comment, sizeof entry.comment);
  app->m_pViewDoclist->AddDocument(entry);
}

void CFaxView::OnNew() {
  ZT_TRACE_METHOD("CFaxView::OnNew");
  if (bRPCSemaphore) return;
  const FaxViewBusy busy(this);
  // A close that does not go through ends the command before anything is made on the server.
  if (!OnDocClose(TRUE)) return;
  long id = 0;
  if (!MakeDocument(&id)) return;
  if (!TakeInformation(topf_desk, id)) return;
  m_nCurPage = 0;
  m_FaxId = id;
  m_Pot = topf_desk;
  m_bPublic = 0;
  m_szTitle[0] = '\0';
  // A failed copy is only reported: the new document still opens and joins the watch list.
  if (m_pJournal->copyDoc(topf_desk, id, kWorkingCopy) != 0) AfxMessageBox(kMsgCopyFailed, MB_OK);
  AddToWatchList(topf_desk, id, "");
  SetTitle();
  ShowNoPage();
}

void CFaxView::OnDuplicate() {
  ZT_TRACE_METHOD("CFaxView::OnDuplicate");
  if (bRPCSemaphore) return;
  const FaxViewBusy busy(this);
  // Read before OnDocClose, as the source must be known whatever the close leaves in these fields.
  // Duplicating sent document 40 into a new id 41 calls copyDoc(topf_send, 40, 41), and the result
  // is on the desk whatever the source's pot.
  const topftype pot = m_Pot;
  const long source = m_FaxId;
  if (!OnDocClose(TRUE)) return;
  long id = 0;
  if (!MakeDocument(&id)) return;
  if (m_pJournal->copyDoc(pot, source, id) != 0) {
    AfxMessageBox(kMsgCopyFailed, MB_OK);
    return;
  }
  if (!TakeInformation(topf_desk, id)) return;
  m_FaxId = id;
  m_Pot = topf_desk;
  // The title still holds the comment of the document that was closed.
  AddToWatchList(topf_desk, id, m_szTitle);
  // The common flag is read only after a successful copy; if that fails or GetPoolDoc finds no
  // record, m_bPublic keeps its value.
  if (m_pJournal->copyDoc(topf_desk, id, kWorkingCopy) != 0)
    AfxMessageBox(kMsgCopyFailed, MB_OK);
  else if (const a_p_rec* record = GetPoolDoc(id))
    m_bPublic = record->flag ? 1 : 0;
  // The new document itself, not the working copy.
  OpenFirstPage(topf_desk, id);
  SetTitle();
}

void CFaxView::OnDelete() {
  ZT_TRACE_METHOD("CFaxView::OnDelete");
  if (bRPCSemaphore) return;
  const FaxViewBusy busy(this);
  if (AfxMessageBox(kMsgReallyDelete, MB_YESNO) != IDYES) return;
  // The server goes first: when it fails, or there is no journal, the document stays open and
  // listed.
  if (!m_pJournal || m_pJournal->delDoc(m_Pot, m_FaxId) != 0) {
    AfxMessageBox(kMsgDeleteFailed, MB_OK);
    return;
  }
  // Must come before CloseDocument, while m_Pot and m_FaxId still name the deleted document.
  if (CFaxApp* app = FaxApp(); app && app->m_pViewDoclist)
    app->m_pViewDoclist->RemoveDocument(
        DOCLIST_ENTRY{static_cast<std::int32_t>(m_Pot), static_cast<std::int32_t>(m_FaxId), {}});
  FreeDocumentPage();
  FreeBitmapCache();
  CloseDocument();
}

void CFaxView::OnCancelSendJob() {
  ZT_TRACE_METHOD("CFaxView::OnCancelSendJob");
  const long result = m_pJournal ? m_pJournal->cancelJob(m_FaxId) : ztlegacy::kNoConnection;
  // A refusal has its own message, that the job is running; results other than these three,
  // success among them, show nothing.
  if (result == ztlegacy::kRefused)
    AfxMessageBox(kMsgJobRunning, MB_OK);
  else if (result == ztlegacy::kCallFailed || result == ztlegacy::kNoConnection)
    AfxMessageBox(kMsgCancelFailed, MB_OK);
}

void CFaxView::OnRestartSendJob() {
  ZT_TRACE_METHOD("CFaxView::OnRestartSendJob");
  const long result = m_pJournal ? m_pJournal->restartSendJob(m_FaxId) : ztlegacy::kNoConnection;
  if (result != 0) AfxMessageBox(kMsgRestartFailed, MB_OK);
}

}  // namespace zt::client
