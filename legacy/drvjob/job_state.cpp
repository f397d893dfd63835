/*
 * Holds the one job of the process and opens and ends its session. The exported variables and the
 * JobState from Job() describe the job together, so the functions here keep both in step.
 * OpenSession makes the session objects and logs on, TakeJobDocument records the document, and the
 * receiver functions maintain the list the driver reads. ResetJob takes the session and the list
 * down and leaves pzentra null, which TransmissionDlg requires before it starts another job.
 */
#include "legacy/drvjob/job_state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "legacy/client/shared/login_dialog.h"
#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/telebook.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/base/global_memory.h"

namespace {

// The driver reads the send record through pa_s_rec at these offsets.
static_assert(sizeof(a_s_rec) == 148);
// The size alone would not show two fields changing places, so each offset is checked too; a
// changed layout stops the build.
static_assert(offsetof(a_s_rec, faxid) == 0);
static_assert(offsetof(a_s_rec, user) == 4);
static_assert(offsetof(a_s_rec, priority) == 16);
static_assert(offsetof(a_s_rec, status) == 20);
static_assert(offsetof(a_s_rec, pages) == 24);
static_assert(offsetof(a_s_rec, comment) == 26);
static_assert(offsetof(a_s_rec, value1) == 60);
static_assert(offsetof(a_s_rec, send_time) == 64);
static_assert(offsetof(a_s_rec, night_tariff) == 68);
static_assert(offsetof(a_s_rec, delivery_time) == 72);
static_assert(offsetof(a_s_rec, error_status) == 84);
static_assert(offsetof(a_s_rec, max_repeats) == 86);
static_assert(offsetof(a_s_rec, repeats_done) == 88);
static_assert(offsetof(a_s_rec, tsi) == 90);
static_assert(offsetof(a_s_rec, number) == 111);
static_assert(offsetof(a_s_rec, net_type) == 142);
static_assert(offsetof(a_s_rec, resolution) == 144);

a_s_rec g_sendRecord{};

// The list's handle is not kept but found from the locked address, so ppReceiver must hold exactly
// what GlobalLock returned.
HGLOBAL ListBlock() { return GlobalHandle(ppReceiver); }

}  // namespace

extern "C" {
a_s_rec* pa_s_rec = &g_sendRecord;
ZENTRA* pzentra = nullptr;
char** ppReceiver = nullptr;
long lPDCountReceiver = 0;
int fCoverpage = 0;
char userid[11] = {};
char alphaid[36] = {};
}

namespace ztdrv {

JobState& Job() {
  static JobState job;
  return job;
}

TELEBOOK& MergeTelebook() {
  static TELEBOOK telebook;  // goes with the library
  return telebook;
}

long OpenSession() {
  JobState& job = Job();
  // The objects made here remain whatever the result is; ResetJob deletes them.
  pzentra = new ZENTRA;
  job.journal = new JOURNAL;
  if (ZENTRA::clsGetClient() != nullptr) return kOk;
  // The login dialog proposes "User" and "Host" of zentra.ini (its settings
  // step asks for a host when there is none) and logs the typed password on.
  CDialogLogin login(nullptr, pzentra);
  const zt::ui::INT_PTR result = login.DoModal();
  if (result == IDC_LOGIN) {
    std::memset(pa_s_rec->user, 0, sizeof pa_s_rec->user);
    std::strncpy(pa_s_rec->user, ZENTRA::clsGetUserId(), sizeof pa_s_rec->user - 1);
    return kOk;
  }
  // Only a cancel whose last login result is negative counts as giving up; every other way out of
  // the dialog is a failure.
  if (result == IDC_LOGIN_CANCEL && login.LastLoginResult() < 0) return kRefused;
  DebugMessage(kDebugError, "TransmissionDlg - Problems with RPC connection");
  return kFailed;
}

bool TakeJobDocument(long faxid, const char* step) {
  if (faxid <= 0) {
    DebugMessage(kDebugError, "%s - Problems with RPC connection", step);
    return false;
  }
  Job().faxid = faxid;
  pa_s_rec->faxid = static_cast<int32_t>(faxid);
  DebugMessage(kDebugInfo, "%s - Faxid of created document: %ld", step, faxid);
  return true;
}

bool AppendReceiver(std::string_view receiver) {
  JobState& job = Job();
  HGLOBAL list = ListBlock();
  if (list == nullptr) {
    list = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, kReceiverListStep * sizeof(char*));
    if (list == nullptr) return false;
    ppReceiver = static_cast<char**>(GlobalLock(list));
    job.receiver_capacity = kReceiverListStep;
  } else if (lPDCountReceiver == job.receiver_capacity) {
    // The block is unlocked so that it may move while it grows, for example from 1000 to 2000
    // entries. ppReceiver is then locked again, as its old address may no longer hold.
    GlobalUnlock(list);
    const long grown = job.receiver_capacity + kReceiverListStep;
    if (GlobalReAlloc(list, static_cast<std::size_t>(grown) * sizeof(char*), GMEM_MOVEABLE) != nullptr)
      job.receiver_capacity = grown;
    ppReceiver = static_cast<char**>(GlobalLock(list));
    // Still equal means the growth failed: the old array and its entries remain usable, and only
    // the new receiver is turned down.
    if (lPDCountReceiver == job.receiver_capacity) return false;
  }
  HGLOBAL entry = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, kReceiverEntryBytes);
  if (entry == nullptr) return false;
  auto* text = static_cast<char*>(GlobalLock(entry));
  std::memcpy(text, receiver.data(), std::min(receiver.size(), kReceiverEntryBytes - 1));
  ppReceiver[lPDCountReceiver++] = text;
  return true;
}

void DropReceiversFrom(long count) {
  if (ListBlock() == nullptr) return;
  // Works from the end, so the count covers only live entries at every step. A negative count is
  // taken as 0, and a count at or above the present one frees nothing.
  for (; lPDCountReceiver > std::max(count, 0L); --lPDCountReceiver) {
    HGLOBAL entry = GlobalHandle(ppReceiver[lPDCountReceiver - 1]);
    GlobalUnlock(entry);
    GlobalFree(entry);
    ppReceiver[lPDCountReceiver - 1] = nullptr;
  }
}

void ReleaseReceivers() {
  if (HGLOBAL list = ListBlock()) {
    // The entries go while the array is still locked, because their addresses are read from it.
    DropReceiversFrom(0);
    GlobalUnlock(list);
    GlobalFree(list);
  }
  ppReceiver = nullptr;
  lPDCountReceiver = 0;
  Job().receiver_capacity = 0;
}

// Safe to call without a session or a list, as each step checks for them or accepts null. The send
// record is not cleared here; the next TransmissionDlg does that.
void ResetJob() {
  JobState& job = Job();
  ReleaseReceivers();
  // The job's logon ends before its connection does.
  if (ZENTRA::clsGetClient() != nullptr && ZENTRA::clsGetLoginId() != 0 && pzentra != nullptr) pzentra->logout();
  if (ZENTRA::clsGetClient() != nullptr) ZENTRA::CleanupHostConnection();
  delete pzentra;
  pzentra = nullptr;
  delete job.journal;
  job.journal = nullptr;
  std::memset(userid, 0, sizeof userid);
  fCoverpage = 0;
  job.send_active = false;
  job.completed_log = true;
  job.pages = 0;
  job.faxid = kNoDocument;
  job.background.clear();
}

}  // namespace ztdrv
