// One destination of a submitted message: the gateway's mail-user line, the
// cover and background pseudo-recipients, the address resolved by its type,
// the rendering shared per net type, the cover page, the page limit, the
// send order by the server's interface version and the report text.
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/catalog/lang.h"
#include "common/files/file_time.h"
#include "common/stubs/document_stubs.h"
#include "common/stubs/telebook_stubs.h"
#include "common/trace/trace.h"
#include "mapi/convert/covers.h"
#include "mapi/convert/message_to_doc.h"
#include "mapi/convert/server_documents.h"
#include "mapi/providers/incoming_values.h"
#include "mapi/providers/mail_users.h"
#include "mapi/providers/outgoing_rows.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/recipient_columns.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/send_doc_cache.h"
#include "mapi/providers/send_record.h"
#include "mapi/providers/tnef_envelope.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"
#include "platform/base/clock.h"

namespace {

// What SendMailToUser returns when ResolveAddress answers S_FALSE, as distinct from a failed
// server call.
constexpr HRESULT kUnresolved = static_cast<HRESULT>(0x80040502u);

// Address types sent by number: the net type, the address after its last '@'.
struct NumberType {
  const char* szType;
  LONG lNetType;
};
constexpr NumberType kNumberTypes[] = {
    {"SMS", kNetSms}, {"VIDEO", kNetVideo}, {"VOICE", kNetVoice}, {"TELEX", kNetTelex}, {"FAX", kNetFax}};

// The position in this list is the index into SendDocCache::aSlots, so both must keep the same
// length.
constexpr LONG kNetTypeSlots[] = {kNetFax, kNetTelex, kNetVoice, kNetVideo, kNetSms};

bool Present(const SPropValue& value, ULONG tag) { return value.ulPropTag == tag; }

}  // namespace

// Must run before the first recipient of a submission, because SendMailToUser reads the marker to
// decide whether to render.
void InitDocCache(SendDocCache* lpCache) {
  for (SendDocCache::Slot& slot : lpCache->aSlots) slot = {kDocNotConverted, 0};
}

SendDocCache::Slot* DocCacheSlot(SendDocCache* lpCache, LONG lNetType) {
  for (size_t i = 0; i < std::size(kNetTypeSlots); ++i)
    if (kNetTypeSlots[i] == lNetType) return &lpCache->aSlots[i];
  return nullptr;
}

// Belongs after the last recipient, since the recipients of a net type share a slot's document.
// The reset keeps the cache from naming documents that were handed over for deletion.
void CXPLogon::FreeDocCache(SendDocCache* lpCache) {
  for (SendDocCache::Slot& slot : lpCache->aSlots) DeleteServerDocument(slot.lDocument);
  InitDocCache(lpCache);
}

void CXPLogon::DeleteServerDocument(LONG lFaxId) { DeleteDeskDocument(m_pSession, lFaxId); }

// Registers the sender with the server as a mail user of the gateway, then notes the same line in
// the send record. Both the sender's address type and address must be present, or the destination
// fails.
HRESULT CXPLogon::AddMUser(LPSPropValue lpMsgProps, std::string*, SendRecord* lpSendRecord) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::AddMUser", &hr);
  const SPropValue& type = lpMsgProps[kMsgSenderAddrType];
  const SPropValue& address = lpMsgProps[kMsgSenderEmail];
  if (!Present(type, PR_SENDER_ADDRTYPE) || !Present(address, PR_SENDER_EMAIL_ADDRESS)) {
    TracePrintf(__FILE__, __LINE__, 0, "AddMUser(): missing sender id!\n");
    return hr = MAPI_E_CALL_FAILED;
  }
  const SPropValue& key = lpMsgProps[kMsgLineKey];
  const char* szKey = Present(key, PR_ZT_LINE_KEY) ? key.Value.lpszA : "";
  std::string line = address.Value.lpszA;
  // A sender of another address type than the gateway's gets that type as a prefix: behind an
  // EXCHANGE gateway, type SMTP with address "name" gives "SMTP:name". The comparison is
  // case-sensitive.
  if (std::strcmp(type.Value.lpszA, m_szGwAddrType) != 0) line = std::string(type.Value.lpszA) + ":" + line;
  hr = PutMailUser(m_pSession, m_szGwAddrType, line.c_str(), szKey);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "PutMailUser() failed, hResult = %lx\n", Hr32(hr));
    // -1: the server did not take the line.
    if (hr == static_cast<HRESULT>(-1)) hr = MAPI_E_CALL_FAILED;
    return hr;
  }
  // Reached only after PutMailUser succeeded, so the order never names a line the server refused.
  SetGatewayFields(lpSendRecord, m_szGwAddrType, line.c_str());
  return hr = S_OK;
}

// Returns S_OK with the outputs set, S_FALSE for an address that cannot be resolved, or an error
// when the server call fails. S_FALSE passes SUCCEEDED, so callers must test for it separately.
HRESULT CXPLogon::ResolveAddress(const char* szAddrType, const char* szAddress, LONG* plNetType,
                                 std::string* pAddressText, std::string* pNumber) {
  for (const NumberType& type : kNumberTypes) {
    if (strcasecmp(szAddrType, type.szType) != 0) continue;
    // For the types sent by number, "name@123" gives "123" as both address text and number;
    // without an '@' the whole address is taken. No server call is needed.
    const char* at = std::strrchr(szAddress, '@');
    *pAddressText = at ? at + 1 : szAddress;
    *pNumber = *pAddressText;
    *plNetType = type.lNetType;
    return S_OK;
  }
  if (strcasecmp(szAddrType, "ZENTRA") != 0) return S_FALSE;
  // A telebook address is split at its first colon: "sales:smith" asks for entry "smith" in
  // telebook "sales". Further colons stay in the entry.
  const char* colon = std::strchr(szAddress, ':');
  if (colon == nullptr) return S_FALSE;
  a_get_tebul_i request{};
  SetFieldText(request.host, FieldText(m_pSession->m_szServer));
  SetFieldText(request.user, FieldText(m_pSession->m_szUser));
  const std::string tebu(szAddress, static_cast<size_t>(colon - szAddress));
  const std::string entry(colon + 1);
  // Both names are cut to their fields' width less one, which leaves room for a terminator.
  SetFieldText(request.tebu, tebu.substr(0, sizeof request.tebu - 1));
  SetFieldText(request.entry, entry.substr(0, sizeof request.entry - 1));
  request.execute = 1;
  const o_tebul* found = a_get_tebul_1(&request, m_pSession->m_pClient);
  if (found == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_get_tebul_1").c_str());
    return MAPI_E_NETWORK_ERROR;
  }
  // Only an answer for the very entry asked for counts. The comparison uses the request's field,
  // so a name that was cut above is compared in its cut form.
  if (FieldText(found->entry) != FieldText(request.entry)) return S_FALSE;
  *pAddressText = szAddress;
  *pNumber = FieldText(found->number);
  *plNetType = found->net_type;
  // Here the two texts differ: the address text stays "telebook:entry" and goes into the order,
  // while the number found goes to the cover page.
  return S_OK;
}

// Picks form and call by interface version: 11 and up send version 1 through a_send_new_1, version
// 10 sends version 0 through the same call, and anything lower sends version 0 through a_sende_1.
// The record is converted in place, so the caller must not read it as version 1 afterwards. A
// refusal by the server adds a report text; a failed call does not.
HRESULT CXPLogon::SendOrder(SendRecord* lpSendRecord, std::string* pReportText) {
  const LONG lVersion = m_pSession->GetAlphaVersion();
  if (lVersion < kSendRecordV1Version) ConvertSendRecord(0, lpSendRecord);
  if (lVersion >= kSendNewVersion) {
    const a_send_new_o* answer = a_send_new_1(lpSendRecord, m_pSession->m_pClient);
    if (answer == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_send_new_1").c_str());
      return MAPI_E_NETWORK_ERROR;
    }
    // A status other than 0 is a refusal here, while a_sende_1 below signals refusal with 0.
    if (answer->u.v0.status != 0) {
      TracePrintf(__FILE__, __LINE__, 0, "a_send_new_1 returned %d!\n", static_cast<int>(answer->u.v0.status));
      AppendReportText(pReportText, LS("ASendFailed"));
      return MAPI_E_CALL_FAILED;
    }
    return S_OK;
  }
  a_sende_i request{};
  // Below version 10 the record has already been stepped down above, so u.v0 is its valid form.
  std::memcpy(request.user, lpSendRecord->u.v0.user, sizeof request.user);
  request.faxid = lpSendRecord->u.v0.faxid;
  request.job = lpSendRecord->u.v0.job;
  const int32_t* accepted = a_sende_1(&request, m_pSession->m_pClient);
  if (accepted == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_sende_1").c_str());
    return MAPI_E_NETWORK_ERROR;
  }
  if (*accepted == 0) {
    TracePrintf(__FILE__, __LINE__, 0, "a_sende_1 returned false!\n");
    AppendReportText(pReportText, LS("ASendFailed"));
    return MAPI_E_CALL_FAILED;
  }
  return S_OK;
}

// Takes one recipient from its row to an accepted order or a stored cover or background. Each
// break leaves the single-pass loop for the shared end, where the report text is attached to the
// row and the conversion problems are freed.
HRESULT CXPLogon::SendMailToUser(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, ULONG, LPSPropValue lpRowProps,
                                 SendDocCache* lpCache) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::SendMailToUser", &hr);
  FILETIME now{};
  // One time serves as delivery time and, if there is a report, as report time. The delivery time
  // is set before anything can fail, so failed recipients carry it too.
  Time2FileTime(std::chrono::system_clock::to_time_t(ClockNow()), &now);
  lpRowProps[kColDeliverTime].ulPropTag = PR_DELIVER_TIME;
  lpRowProps[kColDeliverTime].Value.ft = now;
  SendRecord record;
  // Must come before AddMUser, which writes the gateway fields that a later clearing would wipe.
  ClearSendRecord(&record);
  std::string report;
  ConversionProblems* lpProblem = nullptr;
  // The row must hold both strings, because they are used without a look at their property tags.
  const char* szAddrType = lpRowProps[kColAddrType].Value.lpszA;
  const char* szAddress = lpRowProps[kColEmailAddress].Value.lpszA;
  const bool fGateway = m_szGwAddrType[0] != '\0';
  BOOL fCompact = FALSE;
  do {
    // The sender is registered for each row of a gateway, covers and backgrounds included, and a
    // failure ends this recipient before anything is rendered.
    if (fGateway) {
      if (FAILED(hr = AddMUser(lpMsgProps, &report, &record))) {
        TracePrintf(__FILE__, __LINE__, 0, "AddMuser() failed, hResult = %lx\n", Hr32(hr));
        break;
      }
      fCompact = strcasecmp(m_szGwAddrType, "EXCHANGE") == 0;
    }
    // For these rows the address is passed on as the target of the stored cover or background.
    // They leave the loop without an order, and success also writes a report text, so a report
    // alone does not mean failure.
    if (IsCoverRow(lpRowProps) || IsBackgroundRow(lpRowProps)) {
      const bool fCover = IsCoverRow(lpRowProps);
      hr = fCover ? StoreAsCover(lpMessage, szAddress, m_lpSupport, m_pSession, &lpProblem)
                  : StoreAsBackground(lpMessage, szAddress, m_lpSupport, m_pSession, &lpProblem);
      if (SUCCEEDED(hr)) {
        AppendReportText(&report, LS(fCover ? "CoverOk" : "BackgroundOk"));
      } else {
        AppendReportText(&report, LS(fCover ? "CoverFailed" : "BackgroundFailed"));
        AppendReportText(&report, FormatProblemReport(lpProblem, fCompact));
      }
      break;
    }
    LONG lNetType = 0;
    std::string addressText, number;
    hr = ResolveAddress(szAddrType, szAddress, &lNetType, &addressText, &number);
    if (FAILED(hr)) break;
    // S_FALSE is no failure to FAILED, so it needs this test of its own to become an error with a
    // report text.
    if (hr == S_FALSE) {
      TracePrintf(__FILE__, __LINE__, 0, "can't resolve %s:[%s]\n", szAddrType, szAddress);
      AppendReportText(&report, LS("BadRecipient"));
      hr = kUnresolved;
      break;
    }
    TracePrintf(__FILE__, __LINE__, 2, "resolved number is %s\n", addressText.c_str());
    // A telebook entry may carry a net type nothing renders for.
    SendDocCache::Slot* slot = DocCacheSlot(lpCache, lNetType);
    if (slot == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "net type %ld has no rendering\n", static_cast<long>(lNetType));
      AppendReportText(&report, LS("ConversionFailed"));
      hr = MAPI_E_CALL_FAILED;
      break;
    }
    // The first recipient of a net type renders. If that yields document 120, later recipients of
    // the type find 120 and skip to the order; after a failure they find the failure marker and
    // stop without another attempt.
    if (slot->lDocument == kDocNotConverted) {
      slot->lDocument = kDocConversionFailed;
      hr = Message2Doc(lpMessage, m_lpSupport, m_pSession, lNetType, &lpProblem, &slot->lDocument, &slot->lPages, 0);
      if (FAILED(hr)) {
        TracePrintf(__FILE__, __LINE__, 0, "Message2Doc() failed, hResult = %lx\n", Hr32(hr));
        // Set again because Message2Doc was given the address of this field and may have written
        // to it.
        slot->lDocument = kDocConversionFailed;
        AppendReportText(&report, LS("ConversionFailed"));
        AppendReportText(&report, FormatProblemReport(lpProblem, fCompact));
        break;
      }
      // The reports restore the message from the sent document.
      if (HRESULT hrTnef = EncodeTnefData(m_lpSupport, m_pSession, lpMessage, slot->lDocument, kPotDesk);
          FAILED(hrTnef))
        TracePrintf(__FILE__, __LINE__, 1, "EncodeTnefData() failed, hResult = %lx\n", Hr32(hrTnef));
    } else if (slot->lDocument == kDocConversionFailed) {
      AppendReportText(&report, LS("ConversionFailed"));
      hr = MAPI_E_CALL_FAILED;
      break;
    }
    FillSendRecord(&record,
                   {m_pSession->m_szUser, slot->lDocument, lNetType, addressText.c_str(), m_szGwAddrType,
                    m_pSession->GetAlphaVersion()},
                   lpMsgProps, lpRowProps);
    // A local copy, so that AddCover can substitute a document for this recipient while the slot
    // keeps the shared one.
    LONG lDocument = slot->lDocument;
    hr = S_OK;
    // Only faxes get a cover. A failure here does not break out, since the comparison of the two
    // document numbers at the end of the loop must still run to delete a copy.
    if (lNetType == kNetFax &&
        FAILED(hr = AddCover(lpMessage, lpMsgProps, lpRowProps, number.c_str(), &lDocument, slot->lPages,
                             m_lpSupport, m_pSession))) {
      TracePrintf(__FILE__, __LINE__, 0, "AddCover() failed, hResult = %lx\n", Hr32(hr));
      AppendReportText(&report, "cover page failed!");
    }
    const SPropValue& maxPages = lpMsgProps[kMsgMaxPages];
    // Compares the page count kept in the slot: with a limit of 10, 10 pages pass and 11 are
    // refused. The limit is checked for each recipient, also when the document was rendered for an
    // earlier one.
    if (SUCCEEDED(hr) && Present(maxPages, PR_ZT_MAX_PAGES) && maxPages.Value.l < slot->lPages) {
      AppendReportText(&report, TooManyPagesText(slot->lPages, maxPages.Value.l).c_str());
      TracePrintf(__FILE__, __LINE__, 0, "too many pages!\n");
      hr = MAPI_E_CALL_FAILED;
    }
    if (SUCCEEDED(hr)) {
      // Replaces the shared document that FillSendRecord entered with the one the cover step left.
      SetSendDocument(&record, lDocument);
      hr = SendOrder(&record, &report);
    }
    // The cover step's copy for this recipient alone.
    if (lDocument != slot->lDocument) DeleteServerDocument(lDocument);
  } while (false);
  if (!report.empty()) {
    void* copy = nullptr;
    // Allocated as part of the row's memory, so the text lives as long as the row and is freed
    // with it. If this fails, its error replaces the result, even that of an accepted order.
    if (HRESULT hrCopy = MAPIAllocateMore(static_cast<ULONG>(report.size() + 1), lpRowProps, &copy); FAILED(hrCopy)) {
      TracePrintf(__FILE__, __LINE__, 0, "can't alloc report, hResult = %lx\n", Hr32(hrCopy));
      hr = hrCopy;
    } else {
      std::memcpy(copy, report.c_str(), report.size() + 1);
      lpRowProps[kColReportTime].ulPropTag = PR_REPORT_TIME;
      lpRowProps[kColReportTime].Value.ft = now;
      lpRowProps[kColReportText] = TextValue(PR_REPORT_TEXT, static_cast<const char*>(copy));
    }
  }
  // Reached on every path; the pointer is still null when no conversion set it, which
  // MAPIFreeBuffer accepts.
  MAPIFreeBuffer(lpProblem);
  return hr;
}
