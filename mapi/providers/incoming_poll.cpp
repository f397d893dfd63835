// Whether anything waits to become a message: the pots' news, the fetch of
// the finished sent documents and of the received ones (in either of the
// server's list forms), and the wait after a lost login.
#include <cstdio>
#include <cstring>

#include "common/paging/list_paging.h"
#include "common/stubs/document_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/transport.h"

namespace {

constexpr LONG kNewDocFlagVersion = 10;  // a_bif_new_1 and the marking by status from here on
constexpr LONG kNewListVersion = 13;     // the received list in its newer form from here on
constexpr LONG kReloginPolls = 12;       // polls that leave the server alone after a lost login
constexpr int32_t kReceivedPerFetch = 10;

// A received record of either form as the logon keeps it: each text within
// its width and terminated, the older form's line id widened.
template <class Record>
a_e_rec_v1 Entry(const Record& rec) {
  a_e_rec_v1 entry{};
  entry.faxid = rec.faxid;
  SetFieldText(entry.user, FieldText(rec.user));
  entry.status = rec.status;
  entry.short1 = rec.short1;
  entry.pages = rec.pages;
  SetFieldText(entry.comment, FieldText(rec.comment));
  SetFieldText(entry.ident, FieldText(rec.ident));
  entry.received = rec.received;
  entry.short2 = rec.short2;
  SetFieldText(entry.extension, FieldText(rec.extension));
  SetFieldText(entry.sender, FieldText(rec.sender));
  return entry;
}

a_s_rec TerminatedJob(const a_s_rec& rec) {
  a_s_rec job = rec;
  SetFieldText(job.user, FieldText(rec.user));
  SetFieldText(job.comment, FieldText(rec.comment));
  SetFieldText(job.tsi, FieldText(rec.tsi));
  SetFieldText(job.number, FieldText(rec.number));
  return job;
}

}  // namespace

LONG CXPLogon::NewDocFlag(short sPot) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  a_bif_new_i request{};
  request.version = 0;
  std::memcpy(request.u.v0.user, m_pSession->m_szUser, sizeof request.u.v0.user);
  request.u.v0.short1 = 1;
  request.u.v0.short2 = sPot;
  const a_bif_new_o* answer = a_bif_new_1(&request, m_pSession->m_pClient);
  if (answer == nullptr) {
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_bif_new_1").c_str());
    return 0;
  }
  return answer->u.v0.flag ? 1 : 0;
}

BOOL CXPLogon::PotHasNews(short sPot) {
  if (m_pSession->GetAlphaVersion() >= kNewDocFlagVersion) return NewDocFlag(sPot) != 0;
  // Written by the new-mail thread; a 32-bit value is read whole.
  const LONG* indicator = m_pSession->BiffStat(sPot);
  return indicator != nullptr && *indicator != 0;
}

BOOL CXPLogon::LoginLost() {
  if (m_pSession->CheckLogin(TRUE)) return FALSE;
  TracePrintf(__FILE__, __LINE__, 1, "WARNING: login disconnected!\n");
  m_cReloginWait = kReloginPolls;
  return TRUE;
}

void CXPLogon::CountDownReloginWait() {
  if (--m_cReloginWait > 0 || m_pSession->CheckLogin(TRUE)) return;
  TracePrintf(__FILE__, __LINE__, 1, "WARNING: login still disconnected!\n");
  m_cReloginWait = kReloginPolls;
}

BOOL CXPLogon::FetchSentList(BOOL* pfFailed) {
  a_get_s_i request{};
  request.login = m_pSession->GetLoginId();
  request.selection = m_pSession->GetAlphaVersion() >= kNewDocFlagVersion ? 4 : 2;
  a_get_s_o* result = a_get_sb_all(&request, m_pSession->m_pClient);
  if (result == nullptr) {
    TracePrintf(__FILE__, __LINE__, 2, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_get_s_1").c_str());
    *pfFailed = TRUE;
    return FALSE;
  }
  m_sentList.clear();
  for (const a_s_node* node = result->list; node != nullptr; node = node->next)
    m_sentList.push_back(TerminatedJob(node->rec));
  xdr_free(ztxdr::Proc(xdr_a_get_s_o), reinterpret_cast<char*>(result));
  m_pNextReport = m_sentList.empty() ? nullptr : m_sentList.data();
  if (m_sentList.empty() && LoginLost()) return FALSE;
  // Only a pending record is news to the spooler: an empty list would have
  // it start a message nothing fills.
  return m_pNextReport != nullptr;
}

BOOL CXPLogon::FetchReceivedList(BOOL* pfFailed) {
  // For the server's own log; its answer says nothing to the client.
  char note[64];
  std::snprintf(note, sizeof note, "alpha version ist %ld", static_cast<long>(m_pSession->GetAlphaVersion()));
  a_put_note_i put{};
  put.note_len = static_cast<u_int>(std::strlen(note) + 1);
  put.note_val = note;
  a_put_note_1(&put, m_pSession->m_pClient);

  a_get_eb_i request{};
  request.login = m_pSession->GetLoginId();
  request.selection = m_pSession->GetAlphaVersion() >= kNewDocFlagVersion ? 4 : 1;
  request.start_faxid = 1;
  request.count = kReceivedPerFetch;
  m_newRecList.clear();
  m_pNextIncoming = nullptr;
  if (m_pSession->GetAlphaVersion() >= kNewListVersion) {
    a_get_e_rec_new_ll_o* result = a_get_e_rec_new_ll_1(&request, m_pSession->m_pClient);
    if (result == nullptr || result->status != 0) {
      if (result == nullptr)
        TracePrintf(__FILE__, __LINE__, 2, "%s\n",
                    RpcClntErrorText(m_pSession->m_pClient, "a_get_e_rec_new_ll_1").c_str());
      else
        TracePrintf(__FILE__, __LINE__, 2, "a_get_e_rec_new_ll_1 status %d\n", result->status);
      if (result) xdr_free(ztxdr::Proc(xdr_a_get_e_rec_new_ll_o), reinterpret_cast<char*>(result));
      *pfFailed = TRUE;
      return FALSE;
    }
    for (const a_e_rec_new_node* node = result->list; node != nullptr; node = node->next)
      if (node->rec.version == 1) m_newRecList.push_back(Entry(node->rec.u.v1));
    xdr_free(ztxdr::Proc(xdr_a_get_e_rec_new_ll_o), reinterpret_cast<char*>(result));
  } else {
    a_get_e_o* result = a_get_eb_blocks(&request, m_pSession->m_pClient);
    if (result == nullptr) {
      TracePrintf(__FILE__, __LINE__, 2, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_get_eb_1").c_str());
      *pfFailed = TRUE;
      return FALSE;
    }
    for (const a_e_node* node = result->list; node != nullptr; node = node->next)
      m_newRecList.push_back(Entry(node->rec));
    xdr_free(ztxdr::Proc(xdr_a_get_e_o), reinterpret_cast<char*>(result));
  }
  m_pNextIncoming = m_newRecList.empty() ? nullptr : m_newRecList.data();
  if (m_newRecList.empty() && LoginLost()) return FALSE;
  return m_pNextIncoming != nullptr;
}

BOOL CXPLogon::IsNewMail() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::IsNewMail", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  BOOL fAnswer = FALSE;
  BOOL fFailed = FALSE;
  if (m_pNextIncoming != nullptr || m_pNextReport != nullptr) {
    fAnswer = TRUE;
  } else {
    if (m_fOutgoingReport && PotHasNews(A_POT_SENT)) {
      if (m_cReloginWait == 0) {
        fAnswer = FetchSentList(&fFailed);
      } else {
        CountDownReloginWait();
        fAnswer = FALSE;
      }
    }
    if (!fFailed && m_fIncomingCopy && PotHasNews(A_POT_RECEIVED)) {
      if (m_cReloginWait == 0) {
        fAnswer = FetchReceivedList(&fFailed);
      } else {
        CountDownReloginWait();
        fAnswer = FALSE;
      }
    }
  }
  if (!fFailed) {
    const LONG* received = m_pSession->BiffStat(A_POT_RECEIVED);
    if (received != nullptr && *received == 0)
      StartDispatchThread();
    else
      m_fDispatchForwarded = FALSE;
  }
  hr = fAnswer ? S_OK : S_FALSE;
  return fAnswer;
}
