// A submitted message handed to the server, one recipient row at a time:
// the submission under the logon's lock, the forced sender, and each row
// completed, sent (a server group member by member) and reported to MAPI.
#include <strings.h>

#include <cstring>
#include <vector>

#include "common/paging/list_paging.h"
#include "common/trace/trace.h"
#include "common/xdr/xdr_conventions.h"
#include "mapi/providers/ab_entry_id.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/recipient_columns.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/send_doc_cache.h"
#include "mapi/providers/send_record.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"
#include "mapi/providers/validate_parameters.h"
#include "platform/mapi/mapi_guids.h"
#include "platform/mapi/property_util.h"
#include "platform/mapi/restriction.h"

namespace {

// Seconds until the spooler tries a submission again after a network failure.
constexpr ULONG kNetworkRetrySeconds = 60;

// What an entry gives a row that lacks them, in the row's positions.
constexpr ULONG kCompletionColumns[] = {kColObjectType, kColAddrType, kColEmailAddress};
// Entry i belongs in row column kCompletionColumns[i]; the two arrays must keep the same order and
// length.
SizedSPropTagArray(3, kCompletionTags) = {3, {PR_OBJECT_TYPE, PR_ADDRTYPE, PR_EMAIL_ADDRESS}};

// The sender's values of an entry, in this order.
SizedSPropTagArray(4, kSenderTags) = {4, {PR_ENTRYID, PR_DISPLAY_NAME, PR_ADDRTYPE, PR_EMAIL_ADDRESS}};
constexpr ULONG kSenderRetags[] = {PR_SENDER_ENTRYID, PR_SENDER_NAME, PR_SENDER_ADDRTYPE, PR_SENDER_EMAIL_ADDRESS};

bool Present(const SPropValue& value, ULONG tag) { return value.ulPropTag == tag; }
// Not the reverse of Present: a value of another real type is neither. PR_EMAIL_ADDRESS is
// 0x3003001E, and 0x3003000A, the same id with PT_ERROR, is absent.
bool Absent(const SPropValue& value) {
  return PROP_TYPE(value.ulPropTag) == PT_NULL || PROP_TYPE(value.ulPropTag) == PT_ERROR;
}

// A value read from another object, its data copied into the row's memory.
HRESULT CopyIntoRow(const SPropValue& from, LPSPropValue lpRow, SPropValue* to) {
  *to = from;
  // Numbers are complete after the plain copy. Strings are the one pointer type copied here, which
  // fits kCompletionTags; a binary value would still point into the buffer the caller frees.
  if (PROP_TYPE(from.ulPropTag) != PT_STRING8 || from.Value.lpszA == nullptr) return S_OK;
  const size_t cb = std::strlen(from.Value.lpszA) + 1;
  void* copy = nullptr;
  // Memory chained to the row goes with the row's own free, so lpRow must be the start of its MAPI
  // buffer.
  if (HRESULT hr = MAPIAllocateMore(static_cast<ULONG>(cb), lpRow, &copy); FAILED(hr)) return hr;
  std::memcpy(copy, from.Value.lpszA, cb);
  to->Value.lpszA = static_cast<char*>(copy);
  return S_OK;
}

// An entry's values read through the support object, each failing step
// traced (the open at openLevel); *pfOpened tells which step failed.
HRESULT ReadEntry(LPMAPISUP lpSupport, ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, int openLevel,
                  LPSPropTagArray lpTags, ULONG* pcValues, LPSPropValue* ppValues, bool* pfOpened = nullptr) {
  if (pfOpened) *pfOpened = false;
  ULONG ulType = 0;
  LPUNKNOWN lpUnknown = nullptr;
  HRESULT hr = lpSupport->OpenEntry(cbEntryID, lpEntryID, lpInterface, 0, &ulType, &lpUnknown);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, openLevel, "OpenEntry() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  if (pfOpened) *pfOpened = true;
  LPMAPIPROP lpEntry = static_cast<LPMAPIPROP>(lpUnknown);
  if (FAILED(hr = lpEntry->GetProps(lpTags, 0, pcValues, ppValues))) {
    TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(hr));
    // Freed and nulled here so that callers can free their pointer on any result. A failed open
    // leaves the pointer alone, so they must start it at null.
    MAPIFreeBuffer(*ppValues);
    *ppValues = nullptr;
  }
  lpEntry->Release();
  return hr;
}

// Both texts must be present, which SendMailWithReport checks first. The address type is compared
// without regard to case; with that type, an address such as sales is a group and host:sales is
// not.
bool IsServerGroup(const SPropValue* lpRowProps) {
  return strcasecmp(lpRowProps[kColAddrType].Value.lpszA, "ZENTRA") == 0 &&
         std::strchr(lpRowProps[kColEmailAddress].Value.lpszA, ':') == nullptr;
}

}  // namespace

HRESULT CXPLogon::SubmitMessage(ULONG ulFlags, LPMESSAGE lpMessage, ULONG* lpulMsgRef, ULONG* lpulReturnParm) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::SubmitMessage", &hr);
  if (FAILED(ValidateParameters(zt::mapi::Method::IXPLogon_SubmitMessage, ulFlags, lpMessage, lpulMsgRef,
                                lpulReturnParm)))
    return hr = MAPI_E_INVALID_PARAMETER;
  *lpulReturnParm = 0;
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  SendDocCache cache;
  InitDocCache(&cache);
  // A submission of this thread is still running (the lock lets it in).
  if (m_ulStatus & STATUS_OUTBOUND_ACTIVE) return hr = MAPI_E_BUSY;
  if (FAILED(hr = NeedSession("SubmitMessage"))) return hr;
  lpMessage->AddRef();
  // Set after the last early return, so the bit is cleared below on any result; left set, it would
  // answer later submissions with MAPI_E_BUSY.
  m_ulStatus |= STATUS_OUTBOUND_ACTIVE;
  UpdateStatus();
  hr = SubmitHeld(lpMessage, &cache, lpulReturnParm);
  FreeDocCache(&cache);
  m_ulStatus &= ~STATUS_OUTBOUND_ACTIVE;
  UpdateStatus();
  lpMessage->Release();
  return hr;
}

// Prepares the message, then sends its open rows one by one. The do block runs once; break jumps
// to the common clean-up, which is why the pointers start at null.
HRESULT CXPLogon::SubmitHeld(LPMESSAGE lpMessage, SendDocCache* lpCache, ULONG* lpulReturnParm) {
  HRESULT hr = S_OK;
  LPSPropValue lpForced = nullptr;
  LPSPropValue lpMsgProps = nullptr;
  LPMAPITABLE lpTable = nullptr;
  LPSRowSet lpRows = nullptr;
  ULONG cValues = 0;
  do {
    // A message without a forced sender is no error: the failed lookup is kept out of hr.
    if (SUCCEEDED(HrGetOneProp(lpMessage, PR_ZT_FORCED_SENDER, &lpForced)) &&
        FAILED(hr = ForceSender(lpMessage, lpForced->Value.bin.cb, reinterpret_cast<LPENTRYID>(lpForced->Value.bin.lpb)))) {
      TracePrintf(__FILE__, __LINE__, 0, "ForceSender() failed, hResult = %lx\n", Hr32(hr));
      break;
    }
    // Read after ForceSender, so the values are those of the message with its new sender.
    if (FAILED(hr = lpMessage->GetProps(MessageColumns(), 0, &cValues, &lpMsgProps))) {
      TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(hr));
      break;
    }
    hr = S_OK;
    if (!Present(lpMsgProps[kMsgCoverPage], PR_ZT_COVER_PAGE)) {
      SPropValue cover = LongValue(PR_ZT_COVER_PAGE, m_lCoverPage);
      if (FAILED(hr = HrSetOneProp(lpMessage, &cover))) {
        TracePrintf(__FILE__, __LINE__, 0, "HrSetOneProp() failed, hResult = %lx\n", Hr32(hr));
        break;
      }
      // The array was read before the default was set, so the value is put in both places.
      lpMsgProps[kMsgCoverPage] = cover;
    }
    if (FAILED(hr = lpMessage->GetRecipientTable(0, &lpTable))) {
      TracePrintf(__FILE__, __LINE__, 0, "GeRecipientTable() failed, hResult = %lx\n", Hr32(hr));
      break;
    }
    // The kCol positions used on the rows hold only with this column set.
    if (FAILED(hr = lpTable->SetColumns(RecipientColumns(), 0))) {
      TracePrintf(__FILE__, __LINE__, 0, "SetColumns() failed, hResult = %lx\n", Hr32(hr));
      break;
    }
    // Only the rows the spooler gave this transport.
    SPropValue notYetOurs = BooleanValue(PR_RESPONSIBILITY, false);
    SRestriction restriction{};
    restriction.rt = RES_PROPERTY;
    // Rows marked true by SendMailWithReport and written back with ModifyRecipients no longer
    // match.
    restriction.res.resProperty = {RELOP_EQ, PR_RESPONSIBILITY, &notYetOurs};
    if (FAILED(hr = HrQueryAllRows(lpTable, nullptr, &restriction, nullptr, 0, &lpRows))) {
      TracePrintf(__FILE__, __LINE__, 2, "HrQueryAllRows() failed, hResult = %lx\n", Hr32(hr));
      break;
    }
    for (ULONG i = 0; i < lpRows->cRows; ++i) {
      SRow& row = lpRows->aRow[i];
      const HRESULT hrRow = SendMailWithReport(lpMessage, lpMsgProps, row.cValues, row.lpProps, lpCache);
      // The row's values went with the call.
      row.lpProps = nullptr;
      row.cValues = 0;
      // A network failure ends the loop and asks for another try in 60 seconds; any other row
      // failure leaves hr alone, so the next row follows and the message is still saved.
      if (hrRow == MAPI_E_NETWORK_ERROR) {
        TracePrintf(__FILE__, __LINE__, 1, "Network Error. Trying later.\n");
        *lpulReturnParm = kNetworkRetrySeconds;
        hr = hrRow;
        break;
      }
    }
    if (FAILED(hr)) break;
    if (FAILED(hr = lpMessage->SaveChanges(0)))
      TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx\n", Hr32(hr));
  } while (false);
  // Rows handed over in the loop are empty by now, so their values are not freed twice; after a
  // network error the rows behind it still own theirs.
  FreeProws(lpRows);
  if (lpTable) lpTable->Release();
  MAPIFreeBuffer(lpMsgProps);
  MAPIFreeBuffer(lpForced);
  return hr;
}

HRESULT CXPLogon::ForceSender(LPMESSAGE lpMessage, ULONG cbEntryID, LPENTRYID lpEntryID) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::ForceSender", &hr);
  ULONG cValues = 0;
  LPSPropValue lpValues = nullptr;
  hr = ReadEntry(m_lpSupport, cbEntryID, lpEntryID, &IID_IMAPIProp, 0, reinterpret_cast<LPSPropTagArray>(&kSenderTags),
                 &cValues, &lpValues);
  if (SUCCEEDED(hr)) {
    // The id as the message names it, not as the entry reads it back.
    lpValues[0] = BinaryValue(PR_SENDER_ENTRYID, lpEntryID, cbEntryID);
    // Starts at 1 because value 0 already has its sender tag. Its bytes belong to lpForced, which
    // SubmitHeld keeps until its end.
    for (ULONG i = 1; i < cValues; ++i)
      if (!Absent(lpValues[i])) lpValues[i].ulPropTag = kSenderRetags[i];
    // The save keeps the message open for writing, since SubmitHeld goes on to change it.
    if (FAILED(hr = lpMessage->SetProps(cValues, lpValues, nullptr)))
      TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(hr));
    else if (FAILED(hr = lpMessage->SaveChanges(KEEP_OPEN_READWRITE)))
      TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx\n", Hr32(hr));
  }
  MAPIFreeBuffer(lpValues);
  return hr;
}

// Completes, sends and reports one row, and owns lpRowProps from the start: each path frees it or
// passes it on in the address list. S_OK means the row has been dealt with, not that it was
// delivered; a failed delivery goes to StatusRecips and still returns S_OK.
HRESULT CXPLogon::SendMailWithReport(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, ULONG cValues,
                                     LPSPropValue lpRowProps, SendDocCache* lpCache) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::SendMailWithReport", &hr);
  lpRowProps[kColResponsibility] = BooleanValue(PR_RESPONSIBILITY, true);
  if (!Present(lpRowProps[kColObjectType], PR_OBJECT_TYPE) || !Present(lpRowProps[kColAddrType], PR_ADDRTYPE) ||
      !Present(lpRowProps[kColEmailAddress], PR_EMAIL_ADDRESS)) {
    TracePrintf(__FILE__, __LINE__, 1, "incomplete recipient, trying to complete..\n");
    const SPropValue& id = lpRowProps[kColEntryId];
    const bool fId = Present(id, PR_ENTRYID);
    ULONG cRead = 0;
    LPSPropValue lpRead = nullptr;
    hr = ReadEntry(m_lpSupport, fId ? id.Value.bin.cb : 0, fId ? reinterpret_cast<LPENTRYID>(id.Value.bin.lpb) : nullptr,
                   &IID_IMAPIProp, 0, reinterpret_cast<LPSPropTagArray>(&kCompletionTags), &cRead, &lpRead);
    // Values the row has are kept: if just the address is missing, column kColEmailAddress alone
    // is filled. A failed copy ends the loop through its condition.
    for (ULONG i = 0; SUCCEEDED(hr) && i < cRead; ++i) {
      const ULONG column = kCompletionColumns[i];
      if (!Present(lpRowProps[column], kCompletionTags.aulPropTag[i]) && !Absent(lpRead[i]))
        hr = CopyIntoRow(lpRead[i], lpRowProps, &lpRowProps[column]);
    }
    MAPIFreeBuffer(lpRead);
    if (FAILED(hr)) {
      MAPIFreeBuffer(lpRowProps);
      return hr;
    }
  }
  // The object type may still be missing here; such a row goes to SendMailToUser unless the
  // address shows a server group.
  if (!Present(lpRowProps[kColAddrType], PR_ADDRTYPE) || !Present(lpRowProps[kColEmailAddress], PR_EMAIL_ADDRESS)) {
    TracePrintf(__FILE__, __LINE__, 0, "incomplete address, quit.\n");
    MAPIFreeBuffer(lpRowProps);
    return hr = MAPI_E_INVALID_ENTRYID;
  }
  if (IsServerGroup(lpRowProps)) lpRowProps[kColObjectType] = LongValue(PR_OBJECT_TYPE, MAPI_DISTLIST);

  LPADRLIST lpList = nullptr;
  if (FAILED(hr = MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(1)), reinterpret_cast<void**>(&lpList)))) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc addrlist, hResult = %lx\n", Hr32(hr));
    MAPIFreeBuffer(lpRowProps);
    return hr;
  }
  lpList->cEntries = 1;
  lpList->aEntries[0].ulReserved1 = 0;
  lpList->aEntries[0].cValues = cValues;
  lpList->aEntries[0].rgPropVals = lpRowProps;
  const bool fGroup = lpRowProps[kColObjectType].ulPropTag == PR_OBJECT_TYPE &&
                      lpRowProps[kColObjectType].Value.l == static_cast<LONG>(MAPI_DISTLIST);
  const HRESULT hrSend = fGroup ? SendMailToGroup(lpMessage, lpMsgProps, cValues, lpRowProps, lpCache)
                                : SendMailToUser(lpMessage, lpMsgProps, cValues, lpRowProps, lpCache);
  // This call writes nothing back to the message and reports nothing, since the row is to be tried
  // again.
  if (hrSend == MAPI_E_NETWORK_ERROR) {
    FreePadrlist(lpList);
    return hr = hrSend;
  }
  const bool fDelivered = SUCCEEDED(hrSend);
  if (!fDelivered) {
    TracePrintf(__FILE__, __LINE__, 1, "SendMailTo..() failed, hResult = %lx\n", Hr32(hrSend));
    // The new tag takes the delivery time out of the row before it is written back and reported as
    // undelivered.
    lpRowProps[kColDeliverTime].ulPropTag = PR_NULL;
  }
  if (HRESULT hrModify = lpMessage->ModifyRecipients(MODRECIP_MODIFY, lpList); FAILED(hrModify))
    TracePrintf(__FILE__, __LINE__, 1, "ModifyRecipients() failed, hResult = %lx\n", Hr32(hrModify));
  if (fDelivered) {
    FreePadrlist(lpList);
  } else if (HRESULT hrStatus = m_lpSupport->StatusRecips(lpMessage, lpList); FAILED(hrStatus)) {
    // StatusRecips takes over the list when it succeeds, so it is freed here just on failure.
    TracePrintf(__FILE__, __LINE__, 0, "StatusRecips() failed, hResult = %lx\n", Hr32(hrStatus));
    FreePadrlist(lpList);
  }
  return hr = S_OK;
}

// Sends to each member as a recipient of its own through SendMailWithReport, which comes back here
// when a member is a group itself. The group's row stays with the caller and is read here for what
// a member lacks.
HRESULT CXPLogon::SendMailToGroup(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, ULONG cValues,
                                  LPSPropValue lpRowProps, SendDocCache* lpCache) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::SendMailToGroup", &hr);
  a_get_tgroupl_ll_i request{};
  SetFieldText(request.user, FieldText(m_pSession->m_szUser));
  SetFieldText(request.group, std::string(lpRowProps[kColEmailAddress].Value.lpszA).substr(0, sizeof request.group - 1));
  request.execute = 1;
  a_get_tgroupl_llb_o* members = a_get_tgroupl_ll_blocks(&request, m_pSession->m_pClient);
  if (members == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_get_tgroupl_ll_1").c_str());
    return hr = MAPI_E_NETWORK_ERROR;
  }
  for (const a_tgroup_member_node* node = members->list; node != nullptr; node = node->next) {
    ABEntryID id = MakeABEntryID(TBOOK_ENTRY);
    SetABKeys(&id, FieldText(node->member.entry), FieldText(node->member.tebu));
    ULONG cRead = 0;
    LPSPropValue lpRead = nullptr;
    bool fOpened = false;
    const HRESULT hrRead = ReadEntry(m_lpSupport, CB_ABENTRYID, reinterpret_cast<LPENTRYID>(&id), &IID_IMailUser, 1,
                                     RecipientColumns(), &cRead, &lpRead, &fOpened);
    // A member that cannot be opened is passed over and hr stays as it was; lpRead is still null,
    // so nothing is left to free.
    if (!fOpened) continue;
    if (FAILED(hr = hrRead)) break;
    // What the member lacks comes from the group's row (its row id among
    // them), in a block of the member's own.
    std::vector<SPropValue> merged(lpRead, lpRead + cRead);
    // Both rows have the columns of RecipientColumns, so position i means the same in each.
    for (ULONG i = 0; i < cRead && i < cValues; ++i)
      if (Absent(merged[i])) merged[i] = lpRowProps[i];
    LPSPropValue lpMemberRow = nullptr;
    // merged still points into lpRead and the group's row. The copy has to be made before lpRead
    // is freed, and gives SendMailWithReport a block it may free.
    hr = ScDupPropset(static_cast<int>(merged.size()), merged.data(), MAPIAllocateBuffer, &lpMemberRow);
    MAPIFreeBuffer(lpRead);
    if (FAILED(hr)) break;
    hr = SendMailWithReport(lpMessage, lpMsgProps, static_cast<ULONG>(merged.size()), lpMemberRow, lpCache);
    // A network failure leaves the remaining members out and goes up to the caller; any other is
    // traced and the next member follows.
    if (hr == MAPI_E_NETWORK_ERROR) break;
    if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 1, "SendMailWithReport() failed, hResult = %lx\n", Hr32(hr));
  }
  // The breaks above also land here, so the decoded member list is freed however the loop ends.
  xdr_free(ztxdr::Proc(xdr_a_get_tgroupl_llb_o), reinterpret_cast<char*>(members));
  return hr;
}
