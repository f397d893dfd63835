// The driver's build of the client's send dialog: the options go into the
// job's send record, the receivers into the job's receiver list (the
// caller's entry 0 first, then entries of their own), and "&Anlegen"
// hands the job to a user's desk instead of sending it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "legacy/client/shared/notification_dialog.h"
#include "legacy/client/shared/send_select_dialog.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/drvjob/job_state.h"
#include "legacy/drvjob/user_select_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/base/mul_div.h"

using namespace zt::ui;

namespace {

constexpr UINT kNoMemory = 1271;  // "Nicht genug Speicher"
constexpr UINT kNotSent = 2365;   // "Nicht gesendet an:"
// The job's priority runs from 0 to 32767 (as PRIORITY scales it); the
// dialog's field from 1 to 100.
constexpr int kPriorityScale = 32767, kPriorityField = 100;

short ShownPriority(short priority) {
  return static_cast<short>(std::clamp(MulDiv(priority, kPriorityField, kPriorityScale), 1, kPriorityField));
}
short JobPriority(short shown) { return static_cast<short>(MulDiv(shown, kPriorityScale, kPriorityField)); }

void CopyEntry(char* entry, const std::string& text) {
  std::memset(entry, 0, ztdrv::kReceiverEntryBytes);
  std::strncpy(entry, text.c_str(), ztdrv::kReceiverEntryBytes - 1);
}

}  // namespace

CDialogSendSelect::CDialogSendSelect(HWND* owner, a_s_rec* record, char*** receivers, int* cover)
    : CClientDialog(IDD_SEND_SELECT, owner && *owner ? CWnd::FromHandle(*owner) : nullptr),
      m_pppReceiver(receivers),
      m_pCoverFlag(cover) {
  // The dialog works on a copy with the priority on its own scale; the job
  // record takes it back when the dialog sends.
  m_pJobRecord = record;
  m_Own = *record;
  m_Own.priority = ShownPriority(record->priority);
  m_bCoverpage = *cover ? TRUE : FALSE;
  WireCommands();
  OnCommandId(IDC_SEND_CREATE, [this] { OnCreateDoc(); });
}

void CDialogSendSelect::Deliver(const std::vector<std::string>& receivers, std::vector<std::string>& failed) {
  ZT_TRACE_METHOD("CDialogSendSelect::Deliver");
  for (const std::string& group : failed)
    TTrace.tracePrintf(__FILE__, __LINE__, "CDialogSendSelect::Deliver", T_TRACE::kWarning,
                       "the group %s could not be read", group.c_str());
  if (*m_pppReceiver == nullptr || lPDCountReceiver < 1) return;
  // Who will not get the job is told; with nobody left the dialog stays for
  // another choice, and the job document with it.
  if (!failed.empty()) ShowNotice(this, kNotSent, failed);
  if (receivers.empty()) return;
  // The job goes to every receiver or to none: a list that could not be
  // completed is taken back to the caller's entry, so a second try starts
  // afresh.
  const long kept = lPDCountReceiver;
  for (std::size_t i = 1; i < receivers.size(); ++i) {
    if (!ztdrv::AppendReceiver(receivers[i])) {
      ztdrv::DropReceiversFrom(kept);
      AfxMessageBox(kNoMemory);
      return;
    }
  }
  CopyEntry((*m_pppReceiver)[0], receivers[0]);
  TakeOptions();
  EndWith(IDC_SEND_SEND);
}

void CDialogSendSelect::TakeOptions() {
  *m_pJobRecord = m_Own;
  m_pJobRecord->priority = JobPriority(m_Own.priority);
  *m_pCoverFlag = m_bCoverpage ? 1 : 0;
}

void CDialogSendSelect::OnCreateDoc() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnCreateDoc");
  std::memset(alphaid, 0, sizeof alphaid);
  std::memset(userid, 0, sizeof userid);
  char comment[kSendCommentLimit + 1] = {};
  GetDlgItemText(IDC_SEND_COMMENT, comment, sizeof comment);
  std::memset(m_pJobRecord->comment, 0, sizeof m_pJobRecord->comment);
  std::strncpy(m_pJobRecord->comment, comment, sizeof m_pJobRecord->comment - 1);
  if (*m_pppReceiver == nullptr || lPDCountReceiver < 1) return;
  CopyEntry((*m_pppReceiver)[0], " ");
  HWND self = m_hWnd;
  std::unique_ptr<CDialogUserSelect> select(new (std::nothrow) CDialogUserSelect(&self, userid, alphaid));
  if (!select) return;
  if (select->DoModal() != IDC_USERSEL_OK) return;
  m_bCoverpage = IsDlgButtonChecked(IDC_SEND_COVER) == BST_CHECKED ? TRUE : FALSE;
  *m_pCoverFlag = m_bCoverpage ? 1 : 0;
  EndWith(IDC_SEND_SEND);
}
