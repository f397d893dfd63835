// The mail-user lines of a gateway logon in both of the server's forms.
#include "mapi/providers/mail_users.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/stubs/event_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/trace_aids.h"

namespace {

constexpr LONG kGatewayUserVersion = 10;  // the gateway-user table from here on
// Servers at 10, 11 and 12 therefore use the gateway-user table with 10-character keys; both the
// lookup and the put switch to the longer form at 13.
constexpr LONG kLongKeyVersion = 13;      // 20-character keys from here on

// Gives a fixed result whatever the RPC error was, so callers can return it directly; the error's
// text goes to the trace alone. The two delete helpers drop the result and report false instead.
HRESULT NetworkFailure(CSession* pSession, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

bool LongKeys(CSession* pSession) { return pSession->GetAlphaVersion() >= kLongKeyVersion; }

// Text longer than the limit loses its tail. Lookup and put cut the key by the same limits, so a
// 14-character key that was stored as its first 10 characters is also looked up by those 10.
std::string Cut(const char* text, size_t chars) { return std::string(text, strnlen(text, chars)); }

// The line as handed out: whole, with the type in front when it has none.
void WholeLine(const std::string& line, const char* lpszType, char* lpszLine) {
  // An empty line stays empty, so the caller can tell "nothing stored" from an address; adding the
  // type here would hand out a bare "FAX:". Longer lines are cut to the buffer, 91 characters and
  // the terminator.
  if (line.empty())
    lpszLine[0] = '\0';
  else if (HasKeyPrefix(line.c_str(), lpszType))
    std::snprintf(lpszLine, kMailUserLineSize, "%s", line.c_str());
  else
    std::snprintf(lpszLine, kMailUserLineSize, "%s:%s", lpszType, line.c_str());
}

// The line in both forms: whole (type, colon, address) and bare.
struct SplitLine {
  std::string whole;
  std::string bare;
};
// With type "FAX", both "FAX:123" and "123" give whole "FAX:123" and bare "123". The prefix test
// guarantees the colon, so skipping the type's length plus one lands on the address or, at worst,
// on the terminator.
SplitLine Split(const char* lpszType, const char* lpszLine) {
  if (HasKeyPrefix(lpszLine, lpszType)) return {lpszLine, lpszLine + std::strlen(lpszType) + 1};
  return {std::string(lpszType) + ":" + lpszLine, lpszLine};
}

// The gateway-user lookup of the key in the form of the server's version;
// null when the call failed.
a_get_gwuser_o* QueryGatewayUser(CSession* pSession, const char* lpszType, const char* lpszKey) {
  // The version field tells the server which union member is filled, so the two must change
  // together. Only the key's length differs between the forms; the type is cut to 10 characters in
  // both.
  a_get_gwuser_i query{};
  if (LongKeys(pSession)) {
    query.version = 2;
    SetFieldText(query.u.v2.type, Cut(lpszType, kShortLineKeyChars));
    SetFieldText(query.u.v2.extension, Cut(lpszKey, kLongLineKeyChars));
  } else {
    query.version = 1;
    SetFieldText(query.u.v1.type, Cut(lpszType, kShortLineKeyChars));
    SetFieldText(query.u.v1.extension, Cut(lpszKey, kShortLineKeyChars));
  }
  return a_get_gwuser_1(&query, pSession->m_pClient);
}

// The lookup's answer: its status checked, its line within its field.
HRESULT GatewayUserLine(CSession* pSession, const a_get_gwuser_o* found, std::string* line) {
  // Cleared first, so a key without a line (status 25) ends as S_OK with an empty line. A null
  // answer and any other nonzero status both become a network error.
  line->clear();
  if (found == nullptr || (found->status != 0 && found->status != kGatewayUserNotFound))
    return NetworkFailure(pSession, "a_get_gwuser_1");
  // The answer has its own version, independent of the query's, and it decides which union member
  // holds the line.
  if (found->status == 0)
    *line = found->user.version == 0 ? FieldText(found->user.u.v0.mail) : FieldText(found->user.u.v1.mail);
  return S_OK;
}

// a_del_gwuser_1 of the line under the type; false when the call failed.
bool DeleteGatewayUser(CSession* pSession, const char* lpszType, const std::string& line) {
  // Only a null answer counts as failure. What the server says in a real answer is not looked at,
  // so removing a line it does not have does not stop a put.
  a_del_gwuser_i request{};
  request.version = 0;
  SetFieldText(request.u.v0.type, Cut(lpszType, kShortLineKeyChars));
  SetFieldText(request.u.v0.mail, line);
  if (a_del_gwuser_1(&request, pSession->m_pClient) != nullptr) return true;
  NetworkFailure(pSession, "a_del_gwuser_1");
  return false;
}

// a_del_muser_1 of the line; false when the call failed.
bool DeleteMailLine(CSession* pSession, const std::string& line) {
  a_del_muser_i request{};
  SetFieldText(request.mail, line);
  if (a_del_muser_1(&request, pSession->m_pClient) != nullptr) return true;
  NetworkFailure(pSession, "a_del_muser_1");
  return false;
}

}  // namespace

BOOL HasKeyPrefix(const char* lpszLine, const char* lpszType) {
  // The colon must follow the type directly: for type "FAX", "FAX:1" matches but "FAXG3:1" does
  // not. A successful comparison proves the line has at least that many characters, so the index
  // reaches its terminator at most.
  const size_t length = std::strlen(lpszType);
  return std::strncmp(lpszLine, lpszType, length) == 0 && lpszLine[length] == ':';
}

HRESULT GetMailUser(CSession* pSession, const char* lpszType, char* lpszLine, const char* lpszKey) {
  return pSession->GetAlphaVersion() < kGatewayUserVersion ? GetMailUser_v9(pSession, lpszType, lpszLine, lpszKey)
                                                           : GetMailUser_v10(pSession, lpszType, lpszLine, lpszKey);
}

HRESULT PutMailUser(CSession* pSession, const char* lpszType, const char* lpszLine, const char* lpszKey) {
  return pSession->GetAlphaVersion() < kGatewayUserVersion ? PutMailUser_v9(pSession, lpszType, lpszLine, lpszKey)
                                                           : PutMailUser_v10(pSession, lpszType, lpszLine, lpszKey);
}

// The lookup goes by key alone, as this request has no type; the type serves only to complete a
// line stored without one. The buffer is emptied before the call, so a failure leaves an empty
// string rather than old content.
HRESULT GetMailUser_v9(CSession* pSession, const char* lpszType, char* lpszLine, const char* lpszKey) {
  HRESULT hr = S_OK;
  TRACE_FUNC("GetMailUser_v9", &hr);
  lpszLine[0] = '\0';
  a_userid key{};
  SetFieldText(key, Cut(lpszKey, kShortLineKeyChars));
  const a_get_muser_line_o* found = a_get_muser_line_1(&key, pSession->m_pClient);
  if (found == nullptr) return hr = NetworkFailure(pSession, "a_get_muser_line_1");
  WholeLine(FieldText(found->mail), lpszType, lpszLine);
  return hr;
}

HRESULT GetMailUser_v10(CSession* pSession, const char* lpszType, char* lpszLine, const char* lpszKey) {
  HRESULT hr = S_OK;
  TRACE_FUNC("GetMailUser_v10", &hr);
  lpszLine[0] = '\0';
  std::string line;
  if (FAILED(hr = GatewayUserLine(pSession, QueryGatewayUser(pSession, lpszType, lpszKey), &line))) return hr;
  WholeLine(line, lpszType, lpszLine);
  return hr;
}

// The server deletes by line, not by key, so the line has to be looked up first. The type is
// unnamed because neither request has a field for it.
HRESULT DeleteLineId_v9(CSession* pSession, const char*, const char* lpszKey) {
  HRESULT hr = S_OK;
  TRACE_FUNC("DeleteLineId_v9", &hr);
  if (lpszKey[0] == '\0') return hr;
  a_userid key{};
  SetFieldText(key, Cut(lpszKey, kShortLineKeyChars));
  const a_get_muser_line_o* found = a_get_muser_line_1(&key, pSession->m_pClient);
  if (found == nullptr) return hr = NetworkFailure(pSession, "a_get_muser_line_1");
  const std::string line = FieldText(found->mail);
  if (!line.empty() && !DeleteMailLine(pSession, line)) hr = MAPI_E_NETWORK_ERROR;
  return hr;
}

HRESULT DeleteLineId_v10(CSession* pSession, const char* lpszType, const char* lpszKey) {
  HRESULT hr = S_OK;
  TRACE_FUNC("DeleteLineId_v10", &hr);
  if (lpszKey[0] == '\0') return hr;
  std::string line;
  const a_get_gwuser_o* found = QueryGatewayUser(pSession, lpszType, lpszKey);
  // A failed lookup is returned and stops the put, unlike a failed deletion below.
  if (FAILED(hr = GatewayUserLine(pSession, found, &line))) return hr;
  // A failure is only traced: the put goes on.
  if (!line.empty()) DeleteGatewayUser(pSession, lpszType, line);
  return hr;
}

HRESULT PutMailUser_v9(CSession* pSession, const char* lpszType, const char* lpszLine, const char* lpszKey) {
  HRESULT hr = S_OK;
  TRACE_FUNC("PutMailUser_v9", &hr);
  if (FAILED(hr = DeleteLineId_v9(pSession, lpszType, lpszKey))) {
    TracePrintf(__FILE__, __LINE__, 0, "DeleteLineId_v9() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  const SplitLine split = Split(lpszType, lpszLine);
  // Both forms are removed, since the address may be stored with or without its type, perhaps
  // under another key. The first failure skips the second deletion and the put.
  if (!DeleteMailLine(pSession, split.whole) || !DeleteMailLine(pSession, split.bare))
    return hr = MAPI_E_NETWORK_ERROR;
  a_get_muser_line_o record{};
  SetFieldText(record.mail, split.whole.substr(0, kMailUserLineChars));
  SetFieldText(record.extension, Cut(lpszKey, kShortLineKeyChars));
  const bool_t* answer = a_put_muser_1(&record, pSession->m_pClient);
  if (answer == nullptr) return hr = NetworkFailure(pSession, "a_put_muser_1");
  // This answer is a truth value, where false means refused. The gateway-user put answers with a
  // status instead, where 0 means accepted, so the two tests must not be made alike.
  if (!*answer) hr = static_cast<HRESULT>(-1);
  return hr;
}

HRESULT PutMailUser_v10(CSession* pSession, const char* lpszType, const char* lpszLine, const char* lpszKey) {
  HRESULT hr = S_OK;
  TRACE_FUNC("PutMailUser_v10", &hr);
  TracePrintf(__FILE__, __LINE__, 2, "%s#%s#%s\n", lpszType, lpszLine, lpszKey);
  if (FAILED(hr = DeleteLineId_v10(pSession, lpszType, lpszKey))) {
    TracePrintf(__FILE__, __LINE__, 0, "DeleteLineId_v10() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  const SplitLine split = Split(lpszType, lpszLine);
  // A server that cannot be reached for the deletions takes no put either:
  // say so rather than report a line that was never stored.
  if (!DeleteGatewayUser(pSession, lpszType, split.whole) || !DeleteGatewayUser(pSession, lpszType, split.bare))
    return hr = MAPI_E_NETWORK_ERROR;
  // The bare address is stored here because the type has its own field; WholeLine joins them again
  // on reading. The version again selects the union member, with numbers one lower than the
  // lookup's: 1 for long keys, 0 for short ones.
  a_put_gwuser_i record{};
  if (LongKeys(pSession)) {
    record.version = 1;
    SetFieldText(record.u.v1.type, Cut(lpszType, kShortLineKeyChars));
    SetFieldText(record.u.v1.mail, split.bare.substr(0, kMailUserLineChars));
    SetFieldText(record.u.v1.extension, Cut(lpszKey, kLongLineKeyChars));
  } else {
    record.version = 0;
    SetFieldText(record.u.v0.type, Cut(lpszType, kShortLineKeyChars));
    SetFieldText(record.u.v0.mail, split.bare.substr(0, kMailUserLineChars));
    SetFieldText(record.u.v0.extension, Cut(lpszKey, kShortLineKeyChars));
  }
  const short* answer = a_put_gwuser_1(&record, pSession->m_pClient);
  if (answer == nullptr) return hr = NetworkFailure(pSession, "a_put_gwuser_1");
  if (*answer != 0) hr = static_cast<HRESULT>(-1);
  return hr;
}
