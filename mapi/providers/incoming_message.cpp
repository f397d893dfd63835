// A received document as a mail message: its properties, its owner as the
// recipient, its content and log as attachments, then the document marked
// as fetched on the server (and deleted there when the profile says so).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "common/catalog/lang.h"
#include "common/stubs/document_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/incoming_values.h"
#include "mapi/providers/mail_users.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/recipients.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/report_values.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"

namespace {

// Turns the pending record of the received list into a saved message and moves on to the next
// record. ProcessNextIncoming drives the work under the logon's lock: it reads the page flags,
// derives the document's kind from them, builds the properties, adds the recipient and the
// attachments, and saves. The server is told last, through MarkDocument and, if configured,
// DeleteDocument, so a document whose message was not saved stays unmarked. The position in the
// list, m_pNextIncoming, is shared with the polling code that fills the list.
constexpr const char* kBrokenDocumentBody = "Error in Faxserver-Document, see Logfile\n";

}  // namespace

HRESULT CXPLogon::ReadPageInfo(short sPot, LONG lFaxId, std::vector<ULONG>* pPageFlags) {
  a_get_inf_i request{};
  // Copies the field's full width, so m_szUser must be at least as wide as the request's field.
  std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
  request.pot = sPot;
  request.faxid = lFaxId;
  const a_get_inf_o* info = a_get_inf_1(&request, m_pSession->m_pClient);
  if (info == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_get_inf_1").c_str());
    return MAPI_E_NETWORK_ERROR;
  }
  // A count beyond the vector's room (or below zero) reads no further than it.
  const int32_t pages = info->pages < 0 ? 0 : info->pages > A_INF_PAGES ? A_INF_PAGES : info->pages;
  // Replaces whatever the vector held. A count of -1 or 0 leaves it empty and still returns S_OK,
  // so callers must check before reading the first element.
  pPageFlags->assign(info->info, info->info + pages);
  return S_OK;
}

HRESULT CXPLogon::MarkDocument(short sPot, LONG lFaxId) {
  // Servers below this version are marked through a_put_bif_1, later ones by setting the
  // document's status. In both cases a missing answer is the failure; the answer's content is not
  // looked at.
  if (m_pSession->GetAlphaVersion() < kMarkByStatusVersion) {
    a_put_bif_i request{};
    std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
    request.pot = sPot;
    request.faxid = lFaxId;
    request.bif = FALSE;
    if (a_put_bif_1(&request, m_pSession->m_pClient) != nullptr) return S_OK;
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_put_bif_1").c_str());
    return MAPI_E_NETWORK_ERROR;
  }
  a_exc_status_i request{};
  std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
  request.pot = sPot;
  request.faxid = lFaxId;
  request.status = kFetchedStatus;
  request.flag = FALSE;
  if (a_exc_status_1(&request, m_pSession->m_pClient) != nullptr) return S_OK;
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_exc_status_1").c_str());
  return MAPI_E_NETWORK_ERROR;
}

// Returns nothing because the message is already saved when this runs: a failed call or a refusal
// by the server is traced and changes no result.
void CXPLogon::DeleteDocument(short sPot, LONG lFaxId) {
  a_del_dok_i request{};
  std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
  request.pot = sPot;
  request.faxid = lFaxId;
  request.flag = TRUE;
  const bool_t* deleted = a_del_dok_1(&request, m_pSession->m_pClient);
  if (deleted == nullptr)
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_del_dok_1").c_str());
  else if (!*deleted)
    TracePrintf(__FILE__, __LINE__, 1, "a_del_dok_1 denied!\n");
}

void CXPLogon::SetInboundActive(BOOL fActive) {
  // Changes this one bit and keeps the other status bits.
  m_ulStatus = fActive ? (m_ulStatus | STATUS_INBOUND_ACTIVE) : (m_ulStatus & ~STATUS_INBOUND_ACTIVE);
  UpdateStatus();
}

// Chooses the converters by net type. No failure is returned, so the caller goes on to build the
// message even if an attachment is missing; an exception is reported through pfBroken.
void CXPLogon::AttachContent(LPMESSAGE lpMessage, const a_e_rec_v1& entry, LONG lNetType,
                             const std::vector<ULONG>& pageFlags, BOOL* pfBroken) {
  const LONG lFaxId = entry.faxid;
  const short sTopf = A_POT_RECEIVED;
  const short sFirst = 0;
  const auto sCount = static_cast<short>(pageFlags.size());
  // The first page's flags decide for the whole document. Without pages the value is 0, and a fax
  // then gets neither text nor image.
  const ULONG first = pageFlags.empty() ? 0 : pageFlags[0];
  // One step of the content; an exception is stopped here and leaves the
  // message with a body pointing to the log.
  auto step = [&](const char* szName, auto attach) {
    try {
      const HRESULT hr = attach();
      // A returned error is traced and leaves *pfBroken alone; only an exception sets it.
      if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "%s() failed, hResult = %lx\n", szName, Hr32(hr));
    } catch (...) {
      TracePrintf(__FILE__, __LINE__, 0, "%s() failed\n", szName);
      *pfBroken = TRUE;
    }
  };
  switch (lNetType) {
    case kNetFax:
      TracePrintf(__FILE__, __LINE__, 2, "GetNT returns NT_FAX, iout->data[0]=%d, lpRec->status=%d\n",
                  static_cast<int>(first & PageBit(kPageProtocol)), static_cast<int>(entry.status & A_PAGE_VOICE));
      // The two tests are independent, so a fax whose first page carries both kinds of flag gets
      // the text and the image, in that order.
      if (first & PageBit(kPageProtocol))
        step("AttachTxt", [&] { return AttachTxt(lpMessage, lFaxId, sTopf, sCount, pageFlags); });
      if (first & (PageBit(kPageFax) | PageBit(kPageFaxSecond)))
        step("AttachTiff", [&] { return AttachTiff(lpMessage, lFaxId, sTopf, sFirst, sCount, pageFlags); });
      break;
    case kNetTelex:
      step("AttachTelex", [&] { return AttachTelex(lpMessage, lFaxId, sTopf, sCount, pageFlags); });
      break;
    case kNetVoice:
      step("AttachWav", [&] { return AttachWav(lpMessage, lFaxId, sTopf); });
      break;
    case kNetVideo:
      step("AttachAvi", [&] { return AttachAvi(lpMessage, lFaxId, sTopf); });
      break;
    case kNetSms:
      step("AttachSms", [&] { return AttachSms(lpMessage, lFaxId, sTopf, sCount, pageFlags); });
      break;
    default:
      break;
  }
}

HRESULT CXPLogon::ProcessNextIncoming(LPMESSAGE lpMessage) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::ProcessNextIncoming", &hr);
  // Held to the end because entry refers into m_newRecList, which a fetch from IsNewMail clears
  // under the same lock.
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_pNextIncoming == nullptr) return hr;
  const a_e_rec_v1& entry = *m_pNextIncoming;
  SetInboundActive(TRUE);
  // Declared outside the guarded block so that it is freed below on every path; it stays null if
  // the block stops before creating it.
  OneOffAddress* sender = nullptr;
  std::vector<ULONG> pageFlags;
  // A return inside leaves just this block, so the cleanup and the step to the next record below
  // still run.
  RunGuarded("ProcessNextIncoming", &hr, [&] {
    if (FAILED(hr = ReadPageInfo(A_POT_RECEIVED, entry.faxid, &pageFlags))) return;
    const LONG netType = ReportKindFromFlags(pageFlags.empty() ? 0 : pageFlags[0], static_cast<ULONG>(entry.status));
    // The kind can be null for a net type without an entry, hence the fallbacks to empty text
    // below.
    const IncomingKind* kind = IncomingKindOf(netType);
    const std::string number = FieldText(entry.ident);
    if (FAILED(hr = MyCreateOneOffReply(netType, number.c_str(), m_lpSupport, m_pSession, &sender))) {
      TracePrintf(__FILE__, __LINE__, 0, "MyCreateOneOff() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    // The texts the values point at live until SetProps.
    const std::string comment = FieldText(entry.comment);
    // Without a sender name the number stands in, also in the subject.
    const std::string senderName = entry.sender[0] ? FieldText(entry.sender) : number;
    const std::string lineId = FieldText(entry.extension);
    std::string subject = comment;
    // A document without a comment gets the kind's label, a blank and the sender as its subject.
    if (subject.empty()) subject = std::string(LS(kind ? kind->szLabel : "")) + " " + senderName;
    const std::string lineKey = std::string(kind ? kind->szName : "") + ":" + lineId;
    // Declared out here because the property added below keeps pointing at it until SetProps.
    char mailUser[kMailUserLineSize] = {};

    std::vector<SPropValue> values = {
        LongValue(PR_ZT_PAGE_COUNT, entry.pages),
        LongValue(PR_ZT_DOC_ID, entry.faxid),
        TextValue(PR_SENDER_ADDRTYPE, sender->lpszAddrType),
        TextValue(PR_SENDER_EMAIL_ADDRESS, sender->lpszAddress),
        BinaryValue(PR_SENDER_ENTRYID, sender->lpbEntryID, sender->cbEntryID),
        BinaryValue(PR_SENDER_SEARCH_KEY, sender->lpbSearchKey, sender->cbSearchKey),
        TextValue(PR_SENDER_NAME, sender->lpszDisplayName),
        BinaryValue(PR_SENT_REPRESENTING_ENTRYID, sender->lpbEntryID, sender->cbEntryID),
        TextValue(PR_SENT_REPRESENTING_NAME, sender->lpszDisplayName),
        TextValue(PR_MESSAGE_CLASS, m_szMessageClass),
        TextValue(PR_SUBJECT, subject.c_str()),
        TimeValue(PR_CLIENT_SUBMIT_TIME, entry.received),
    };
    // The lookup runs only with a gateway address type set. A failed lookup gives up the message,
    // while an empty result merely leaves the property out.
    if (m_szGwAddrType[0] != '\0') {
      TracePrintf(__FILE__, __LINE__, 2, "get mailuser for lineid %s\n", lineId.c_str());
      if (FAILED(hr = GetMailUser(m_pSession, m_szGwAddrType, mailUser, lineId.c_str()))) {
        TracePrintf(__FILE__, __LINE__, 0, "GetMailUser() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
      if (mailUser[0] != '\0') {
        TracePrintf(__FILE__, __LINE__, 2, "mailuser is %s\n", mailUser);
        values.push_back(TextValue(PR_ZT_MAIL_USER, mailUser));
      }
    }
    values.push_back(TextValue(PR_ZT_LINE_KEY, lineKey.c_str()));

    if (FAILED(hr = AddUserAsRecipient(lpMessage, m_lpSupport, m_pSession, FieldText(entry.user).c_str()))) {
      TracePrintf(__FILE__, __LINE__, 0, "AddMeAsRecipient() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    BOOL fBroken = FALSE;
    // Must come before SetProps, since a broken document adds its body text to the values.
    AttachContent(lpMessage, entry, netType, pageFlags, &fBroken);
    if (fBroken) values.push_back(TextValue(PR_BODY, kBrokenDocumentBody));
    if (FAILED(hr = lpMessage->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr))) {
      TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    // Unlike the content, the log is required: if it can't be attached, the message is not saved.
    if (FAILED(hr = AttachLog(lpMessage, entry.faxid, A_POT_RECEIVED))) {
      TracePrintf(__FILE__, __LINE__, 0, "AttachLog() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    if (FAILED(hr = lpMessage->SaveChanges(0))) {
      TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    // Reached only after a successful save. The result of the marking becomes the method's result,
    // and the deletion does not depend on it.
    hr = MarkDocument(A_POT_RECEIVED, entry.faxid);
    if (m_fIncomingDelete) DeleteDocument(A_POT_RECEIVED, entry.faxid);
  });
  MAPIFreeBuffer(sender);
  // A document that failed waits for the next fetch.
  const a_e_rec_v1* next = m_pNextIncoming + 1;
  // Advances after success and failure alike, so one bad document can't hold up the rest. With
  // three records, the step from the third reaches the end of the list and gives nullptr, which
  // lets IsNewMail fetch again.
  m_pNextIncoming = next < m_newRecList.data() + m_newRecList.size() ? next : nullptr;
  if (m_pNextIncoming == nullptr) m_pSession->ForceBiff();
  SetInboundActive(FALSE);
  return hr;
}
