// The client's build of the send dialog: its desk documents sent from here,
// one send job per document and receiver; the documents stay on the desk.
#if !defined(ZT_DRIVER_DIALOGS)

#include <cstdlib>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/catalog_line.h"
#include "legacy/client/shared/cover_page.h"
#include "legacy/client/shared/notification_dialog.h"
#include "legacy/client/shared/send_select_dialog.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {

constexpr UINT kNotSent = 2365;          // "Nicht gesendet an:"
constexpr UINT kNotSentDocument = 2366;  // "%s (Dokument %ld)"
constexpr short kPriorityFallback = 50;
constexpr short kRetriesAtStart = 3;
constexpr int32_t kTelexPage = 0x40;
constexpr int32_t kOtherPageForms = 0x01 | 0x02 | 0x10;

}  // namespace

CDialogSendSelect::CDialogSendSelect(CWnd* parent, JOURNAL* journal, long*, const long* faxids,
                                     const char (*comments)[31])
    : CClientDialog(IDD_SEND_SELECT, parent), m_pJournal(journal) {
  for (std::size_t i = 0; faxids && faxids[i] != 0; ++i) {
    m_FaxIds.push_back(faxids[i]);
    m_Comments.push_back(comments ? FieldText(comments[i]) : std::string());
  }
  WireCommands();
  // The options start from the user's priority and the first document.
  ZENTRA session;
  const a_user_rec* user = session.getAUserRecord();
  m_Own.priority = user && user->Priority >= 1 && user->Priority <= 100 ? user->Priority : kPriorityFallback;
  m_Own.max_repeats = kRetriesAtStart;
  m_Own.net_type = 1;
  if (!m_FaxIds.empty() && m_pJournal) {
    // A first page of telex text only goes as a telex.
    const a_get_inf_o* info = m_pJournal->getDocInf(topf_desk, m_FaxIds[0], 0);
    if (info && info->pages > 0 && (info->info[0] & kTelexPage) && !(info->info[0] & kOtherPageForms))
      m_Own.net_type = 2;
  }
  if (!m_Comments.empty()) SetFieldText(m_Own.comment, m_Comments[0]);
  m_strFirstComment = FieldText(m_Own.comment);
}

a_s_rec CDialogSendSelect::JobOf(std::size_t document) {
  a_s_rec job = *m_pRecord;
  job.faxid = static_cast<int32_t>(m_FaxIds[document]);
  SetFieldText(job.user, ZENTRA::clsGetUserId());
  // An untouched comment lets each document keep its own.
  if (FieldText(m_pRecord->comment) == m_strFirstComment) SetFieldText(job.comment, m_Comments[document]);
  const a_get_inf_o* info = m_pJournal->getDocInf(topf_desk, m_FaxIds[document], 0);
  job.pages = static_cast<short>(info ? info->pages : 0);
  return job;
}

BOOL CDialogSendSelect::SendWithCover(const a_s_rec& job, BITMAPHANDLE& bitmap, bool& covers) {
  ZT_TRACE_METHOD("CDialogSendSelect::SendWithCover");
  const long copy = m_pJournal->makeDoc();
  if (copy <= 0) return FALSE;
  BOOL sent = FALSE;
  if (m_pJournal->copyDoc(topf_desk, job.faxid, copy) == ztlegacy::kOk) {
    a_s_rec with = job;
    with.faxid = static_cast<int32_t>(copy);
    ZENTRA session;
    if (!InsertCoverPage(&session, m_pJournal, 0, 0, &bitmap, &with, copy)) {
      covers = false;
    } else {
      page_dat page{};
      if (ConvertLeadToCompressedFax(&page, &bitmap, 0) != 0 &&
          m_pJournal->putDocPage(copy, 1, 0, &page) == ztlegacy::kOk) {
        with.pages = static_cast<short>(job.pages + 1);
        sent = m_pJournal->sendDoc(copy, &with) == ztlegacy::kOk ? TRUE : FALSE;
      }
      std::free(page.page_dat_val);
    }
  }
  // The job in the sent pot keeps its own copy.
  if (m_pJournal->delDoc(topf_desk, copy) != ztlegacy::kOk)
    TTrace.tracePrintf(__FILE__, __LINE__, "CDialogSendSelect::SendWithCover", T_TRACE::kWarning,
                       "copy %ld of document %ld stays on the desk", copy, static_cast<long>(job.faxid));
  return sent;
}

void CDialogSendSelect::Deliver(const std::vector<std::string>& receivers, std::vector<std::string>& failed) {
  ZT_TRACE_METHOD("CDialogSendSelect::Deliver");
  EnableWindow(FALSE);
  BeginWaitCursor();
  BITMAPHANDLE cover{};
  bool covers = true;
  for (std::size_t d = 0; d < m_FaxIds.size() && m_pJournal; ++d) {
    a_s_rec job = JobOf(d);
    for (const std::string& receiver : receivers) {
      SetFieldText(job.number, receiver);
      // A receiver the server does not take leaves the others to be sent;
      // without a cover page to make none is tried any more.
      if (!m_bCoverpage && m_pJournal->sendDoc(m_FaxIds[d], &job) == ztlegacy::kOk) continue;
      if (m_bCoverpage && covers && SendWithCover(job, cover, covers)) continue;
      if (m_FaxIds.size() == 1) {
        failed.push_back(receiver);
        continue;
      }
      failed.push_back(CatalogLine(LoadResourceString(kNotSentDocument), {receiver, m_FaxIds[d]}));
    }
  }
  FreeBitmap(&cover);
  EndWaitCursor();
  EnableWindow(TRUE);
  if (!failed.empty()) ShowNotice(this, kNotSent, failed);
  EndWith(IDC_SEND_SEND);
}

#endif
