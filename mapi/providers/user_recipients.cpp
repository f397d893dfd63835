// Server users as SMTP one-offs on the messages the transport makes: the
// local recipient, the receiver and the sender of a report.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/stubs/alpha_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/recipients.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/property_tags.h"

namespace {

unsigned long Hex(HRESULT hr) { return static_cast<unsigned long>(hr); }

// A server user's name and one-off entry id (freed by the destructor).
struct UserOneOff {
  // Taken from the fetched record, not from the name asked for, so AddUserAsRecipient can compare
  // the two.
  std::string userId;  // of the master record
  std::string name;
  ULONG cbEntryID = 0;
  LPENTRYID lpEntryID = nullptr;
  // The struct owns the entry id, so pass it by pointer or reference; a copy would free the same
  // buffer twice.
  ~UserOneOff() { MAPIFreeBuffer(lpEntryID); }
};

// Steps shared by the three: the records, their names filled in, and the
// one-off. False when the records could not be had; a failed one-off
// leaves the entry id null.
bool MakeUserOneOff(LPMAPISUP lpSupport, CSession* pSession, const char* szUser, UserOneOff* out) {
  a_user_rec aRec{};
  o_user_rec oRec{};
  // Both records are needed: the mail address comes from this one, the display name and user id
  // from the other.
  HRESULT hr = get_arec(pSession, szUser, &aRec);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "get_arec() failed, hResult = %lx\n", Hex(hr));
    return false;
  }
  if (FAILED(hr = get_orec(pSession, szUser, &oRec))) {
    TracePrintf(__FILE__, __LINE__, 0, "get_orec() failed, hResult = %lx\n", Hex(hr));
    return false;
  }
  // Must run before the fields are read, so that an empty comment or mail address has its
  // substitute in place for the one-off.
  FillUserNames(&aRec, &oRec);
  out->userId = FieldText(oRec.UserName);
  out->name = FieldText(oRec.Comment);
  std::string address = FieldText(aRec.MailAddress);
  // CreateOneOff takes non-const strings, hence data() and the cast. Flags of 0 mean the strings
  // are 8-bit.
  hr = lpSupport->CreateOneOff(out->name.data(), const_cast<LPSTR>("SMTP"), address.data(), 0, &out->cbEntryID,
                               &out->lpEntryID);
  // Still returns true afterwards: the names are usable, and callers recognise the missing one-off
  // by the null entry id.
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 1, "CreateOneOff() failed, hResult = %lx\n", Hex(hr));
  return true;
}

// The value borrows the string's characters, so the string must outlive every use of the value;
// never pass a temporary.
SPropValue Text(ULONG tag, const std::string& text) {
  SPropValue value{};
  value.ulPropTag = tag;
  value.Value.lpszA = const_cast<char*>(text.c_str());
  return value;
}

// Borrows the entry id in the same way; it is valid only while the UserOneOff exists.
SPropValue Binary(ULONG tag, const UserOneOff& user) {
  SPropValue value{};
  value.ulPropTag = tag;
  value.Value.bin = SBinary{user.cbEntryID, reinterpret_cast<LPBYTE>(user.lpEntryID)};
  return value;
}

// A failure ends here as a trace line, so the message is still made without these properties. With
// no problem array passed, trouble with single properties goes unnoticed.
void SetOnMessage(LPMESSAGE lpMessage, ULONG count, SPropValue* values) {
  HRESULT hr = lpMessage->SetProps(count, values, nullptr);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hex(hr));
}

// The name with the one-off under the two tags, or the name alone when
// there is no one-off.
void SetNameAndEntry(LPMESSAGE lpMessage, const UserOneOff& user, ULONG nameTag, ULONG entryTag) {
  SPropValue values[] = {Text(nameTag, user.name), Binary(entryTag, user)};
  // The name has to stay first in the array, because a count of 1 is how the entry id is left out.
  SetOnMessage(lpMessage, user.lpEntryID ? 2 : 1, values);
}

}  // namespace

// For the session's own user the record comes from the shared data, without a server call; for
// others, or when there is no shared data, the server is asked. The comparison is case-sensitive,
// so another spelling of the own name also goes to the server.
HRESULT get_arec(CSession* pSession, const char* szUser, a_user_rec* pARec) {
  if (std::strncmp(szUser, pSession->m_szUser, sizeof pSession->m_szUser) == 0 && pSession->m_pShared) {
    std::memcpy(pARec, &pSession->m_pShared->aUser, sizeof *pARec);
    return S_OK;
  }
  a_userid user{};
  SetFieldText(user, szUser);
  const a_user_rec* record = a_get_user_1(&user, pSession->m_pClient);
  // A null result means the call itself failed; the client handle supplies the text for the trace.
  if (record == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, "a_get_user_1").c_str());
    return MAPI_E_NETWORK_ERROR;
  }
  // Copied into the caller's record, so the caller does not depend on the stub's result storage.
  std::memcpy(pARec, record, sizeof *pARec);
  return S_OK;
}

// Works like get_arec, with the session's shared copy first, but the server request names the host
// as well as the user.
HRESULT get_orec(CSession* pSession, const char* szUser, o_user_rec* pORec) {
  if (std::strncmp(szUser, pSession->m_szUser, sizeof pSession->m_szUser) == 0 && pSession->m_pShared) {
    std::memcpy(pORec, &pSession->m_pShared->oUser, sizeof *pORec);
    return S_OK;
  }
  a_get_o_user_i request{};
  SetFieldText(request.host, pSession->m_szServer);
  SetFieldText(request.user, szUser);
  const o_user_rec* record = a_get_o_user_1(&request, pSession->m_pClient);
  if (record == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, "a_get_o_user_1").c_str());
    return MAPI_E_NETWORK_ERROR;
  }
  std::memcpy(pORec, record, sizeof *pORec);
  return S_OK;
}

// Fills only empty fields. For user "anna" on host "srv1", an empty comment becomes "(empty,
// key:anna)" and an empty mail address "anna@srv1".
void FillUserNames(a_user_rec* pARec, o_user_rec* pORec) {
  const std::string userId = FieldText(pORec->UserName);
  if (FieldText(pORec->Comment).empty()) SetFieldText(pORec->Comment, "(empty, key:" + userId + ")");
  if (FieldText(pARec->MailAddress).empty())
    SetFieldText(pARec->MailAddress, userId + "@" + FieldText(pORec->HostName));
}

// Sets the message's own properties first and then adds a recipient row. It returns S_OK whatever
// happens, so failures are found only in the trace.
HRESULT AddUserAsRecipient(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, const char* szUser) {
  HRESULT hr = S_OK;
  TRACE_FUNC("AddUserAsRecipient", &hr);
  UserOneOff user;
  if (!MakeUserOneOff(lpSupport, pSession, szUser, &user)) return hr;
  SPropValue values[4]{};
  values[0].ulPropTag = PR_MESSAGE_RECIP_ME;
  // True when the record's user name matches the requested one exactly, including case.
  values[0].Value.b = user.userId == szUser;
  values[1].ulPropTag = PR_MESSAGE_TO_ME;
  values[1].Value.b = values[0].Value.b;
  values[2].ulPropTag = PR_RECIPIENT_TYPE;
  values[2].Value.l = MAPI_TO;
  values[3] = Text(PR_DISPLAY_TO, user.name);
  SetOnMessage(lpMessage, 4, values);
  // Without an entry id no recipient row is added; the message keeps the display name and flags
  // set just above.
  if (user.lpEntryID == nullptr) return hr;
  // Reuses the recipient type built for the message. The row and its strings are borrowed from
  // locals, so they serve this one call only.
  SPropValue row[3] = {values[2], Text(PR_DISPLAY_NAME, user.name), Binary(PR_ENTRYID, user)};
  ADRLIST list{1, {{0, 3, row}}};
  const HRESULT modified = lpMessage->ModifyRecipients(MODRECIP_ADD, &list);
  if (FAILED(modified))
    TracePrintf(__FILE__, __LINE__, 1, "ModifyRecipients() failed, hResult = %lx\n", Hex(modified));
  return hr;
}

HRESULT AddUserAsRcvd(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, const char* szUser) {
  HRESULT hr = S_OK;
  TRACE_FUNC("AddUserAsRcvd", &hr);
  UserOneOff user;
  if (MakeUserOneOff(lpSupport, pSession, szUser, &user))
    SetNameAndEntry(lpMessage, user, PR_RECEIVED_BY_NAME, PR_RECEIVED_BY_ENTRYID);
  return hr;
}

// The same user is written both as the sender and as the one represented, so no separate delegate
// appears on the report. Failures are only traced, as with the other two.
HRESULT AddUserAsSender(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, const char* szUser) {
  HRESULT hr = S_OK;
  TRACE_FUNC("AddUserAsSender", &hr);
  UserOneOff user;
  if (MakeUserOneOff(lpSupport, pSession, szUser, &user)) {
    SetNameAndEntry(lpMessage, user, PR_SENDER_NAME, PR_SENDER_ENTRYID);
    SetNameAndEntry(lpMessage, user, PR_SENT_REPRESENTING_NAME, PR_SENT_REPRESENTING_ENTRYID);
  }
  return hr;
}
