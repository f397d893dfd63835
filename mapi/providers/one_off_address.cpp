// Numbers and telebook keys as one-offs of their address types, and the
// one-off record the transport keeps them in.
#include <cctype>
#include <cstring>
#include <string>

#include "common/catalog/lang.h"
#include "common/stubs/event_stubs.h"
#include "common/stubs/telebook_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/recipients.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/property_tags.h"

namespace {

unsigned long Hex(HRESULT hr) { return static_cast<unsigned long>(hr); }

// Null for an unlisted net type, which MyCreateOneOff turns into MAPI_E_INVALID_PARAMETER.
const char* AddressTypeOf(LONG lNetType) {
  switch (lNetType) {
    case kNetFax: return "FAX";
    case kNetTelex: return "TELEX";
    case kNetVoice: return "VOICE";
    case kNetVideo: return "VIDEO";
    case kNetSms: return "SMS";
    default: return nullptr;
  }
}

// An empty text counts as blank too. The characters are taken as unsigned because isspace is
// undefined for negative values.
bool IsBlank(const std::string& text) {
  for (unsigned char c : text)
    if (!std::isspace(c)) return false;
  return true;
}

// The telebook entry a key names, as display name; empty when the key names
// none (or the lookup failed, which is traced).
std::string TelebookName(CSession* pSession, const std::string& key) {
  // The caller has made sure there is a colon. The first one splits the key: "office:12:3" asks
  // for entry "12:3" of telebook "office".
  const std::size_t colon = key.find(':');
  a_get_tebul_i request{};
  SetFieldText(request.host, pSession->m_szServer);
  SetFieldText(request.user, pSession->m_szUser);
  SetFieldText(request.tebu, key.substr(0, colon));
  SetFieldText(request.entry, key.substr(colon + 1));
  const o_tebul* entry = a_get_tebul_1(&request, pSession->m_pClient);
  if (entry == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, "a_get_tebul_1").c_str());
    return {};
  }
  // An answer for some other entry means the key names none. The comparison uses the text as it
  // stands in the request field, not the key.
  if (FieldText(entry->entry) != FieldText(request.entry)) return {};
  std::string name = FieldText(entry->name);
  if (name.empty()) name = FieldText(entry->text);
  // An entry that exists never yields an empty name: its name is tried first, then its text, then
  // the key itself. The caller relies on this, as it reads empty as "not found".
  return name.empty() ? key : name;
}

// The one-off's values copied into one block.
HRESULT NewOneOffAddress(const SPropValue* values, OneOffAddress** ppOneOff) {
  // The indexes follow the tag order requested in MyCreateOneOff: 0 entry ID, 1 display name, 2
  // address type, 3 address, 4 search key. Changing one order means changing the other.
  OneOffAddress* made = nullptr;
  HRESULT hr = gAllocBuff(sizeof *made, reinterpret_cast<LPVOID*>(&made));
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "gAllocBuff() failed, hResult = %lx\n", Hex(hr));
    return hr;
  }
  std::memset(made, 0, sizeof *made);
  if (FAILED(hr = strdupmore(&made->lpszDisplayName, values[1].Value.lpszA, made)) ||
      FAILED(hr = strdupmore(&made->lpszAddrType, values[2].Value.lpszA, made)) ||
      FAILED(hr = strdupmore(&made->lpszAddress, values[3].Value.lpszA, made))) {
    TracePrintf(__FILE__, __LINE__, 0, "strdupmore() failed, hResult = %lx\n", Hex(hr));
  } else if (FAILED(hr = memdupmore(reinterpret_cast<void**>(&made->lpbEntryID), values[0].Value.bin.lpb,
                                    values[0].Value.bin.cb, made)) ||
             FAILED(hr = memdupmore(reinterpret_cast<void**>(&made->lpbSearchKey), values[4].Value.bin.lpb,
                                    values[4].Value.bin.cb, made))) {
    TracePrintf(__FILE__, __LINE__, 0, "memdupmore() failed, hResult = %lx\n", Hex(hr));
  }
  if (FAILED(hr)) {
    // The strings and binaries were allocated on top of this block, so one free releases whatever
    // was copied before the failure. The caller's pointer stays null.
    gFreeBuff(made);
    return hr;
  }
  made->cbEntryID = values[0].Value.bin.cb;
  made->cbSearchKey = values[4].Value.bin.cb;
  *ppOneOff = made;
  return S_OK;
}

}  // namespace

// Allocates the copy as part of lpObject, so it must not be freed on its own; it goes when
// lpObject is freed. A null source is no error and gives a null copy.
HRESULT memdupmore(void** ppDest, const void* pSrc, ULONG cb, LPVOID lpObject) {
  *ppDest = nullptr;
  if (pSrc == nullptr) return S_OK;
  HRESULT hr = gAllocMore(cb, lpObject, ppDest);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "gAllocMore() failed, hResult = %lx\n", Hex(hr));
    return hr;
  }
  if (cb) std::memcpy(*ppDest, pSrc, cb);
  return S_OK;
}

// The size includes the terminator: "FAX" copies 4 bytes. A null string is passed on as null with
// size 0.
HRESULT strdupmore(char** ppDest, const char* szSrc, LPVOID lpObject) {
  return memdupmore(reinterpret_cast<void**>(ppDest), szSrc, szSrc ? static_cast<ULONG>(std::strlen(szSrc) + 1) : 0,
                    lpObject);
}

HRESULT MyCreateOneOff(LONG lNetType, const char* szNumber, LPMAPISUP lpSupport, CSession* pSession,
                       OneOffAddress** ppOneOff) {
  HRESULT hr = S_OK;
  TRACE_FUNC("MyCreateOneOff", &hr);
  if (ppOneOff == nullptr || lpSupport == nullptr || pSession == nullptr) return hr = E_INVALIDARG;
  *ppOneOff = nullptr;
  std::string number = szNumber ? szNumber : "";
  // The catalog's text then serves as both display name and address.
  if (IsBlank(number)) number = LS("LabelEmptyNumber");
  std::string displayName;
  const char* addressType = nullptr;
  // Only a text with a colon costs a server call. If "office:42" is found, the display name comes
  // from the telebook while the address stays "office:42". If it is not, or the lookup fails, the
  // text is used as an ordinary number of the given net type.
  if (number.find(':') != std::string::npos && !(displayName = TelebookName(pSession, number)).empty()) {
    addressType = "ZENTRA";
  } else {
    displayName = number;
    addressType = AddressTypeOf(lNetType);
  }
  // A one-off without an address type reaches no transport.
  if (addressType == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "unknown nettype %d\n", static_cast<int>(lNetType));
    return hr = MAPI_E_INVALID_PARAMETER;
  }
  ULONG cbEntryID = 0;
  LPENTRYID lpEntryID = nullptr;
  hr = lpSupport->CreateOneOff(displayName.data(), const_cast<LPSTR>(addressType), number.data(), 0, &cbEntryID,
                               &lpEntryID);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateOneOff(%s,%s) failed, hResult = %lx\n", displayName.c_str(),
                szNumber ? szNumber : "", Hex(hr));
    return hr;
  }
  // CreateOneOff returns only an entry ID, but the record also needs the search key, so the new
  // entry is opened and its properties are read back.
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  hr = lpSupport->OpenEntry(cbEntryID, lpEntryID, &IID_IMailUser, 0, &type, &unknown);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "OpenEntry() failed, hResult = %lx\n", Hex(hr));
  } else {
    // The cast is sound because IID_IMailUser was requested and IMailUser derives from IMAPIProp.
    auto* user = static_cast<LPMAPIPROP>(static_cast<void*>(unknown));
    SizedSPropTagArray(5, tags) = {5, {PR_ENTRYID, PR_DISPLAY_NAME, PR_ADDRTYPE, PR_EMAIL_ADDRESS, PR_SEARCH_KEY}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    hr = user->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values);
    // Every value is needed: a partial answer is a failure here.
    if (hr == MAPI_W_ERRORS_RETURNED) hr = MAPI_E_NOT_FOUND;
    if (FAILED(hr))
      TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hex(hr));
    else
      hr = NewOneOffAddress(values, ppOneOff);
    // Reached after failures too. The values can go because NewOneOffAddress made its own copies.
    MAPIFreeBuffer(values);
    user->Release();
  }
  MAPIFreeBuffer(lpEntryID);
  return hr;
}

HRESULT MyCreateOneOffReply(LONG lNetType, const char* szNumber, LPMAPISUP lpSupport, CSession* pSession,
                            OneOffAddress** ppOneOff) {
  HRESULT hr = S_OK;
  TRACE_FUNC("MyCreateOneOffReply", &hr);
  if (ppOneOff == nullptr || pSession == nullptr) return hr = E_INVALIDARG;
  *ppOneOff = nullptr;
  std::string number = szNumber ? szNumber : "";
  // From version 10 on the server can replace both number and net type with a reply address. Older
  // servers are not asked, and the number goes on as given.
  if (pSession->GetAlphaVersion() >= 10) {
    a_get_reply_addr_i request{};
    request.version = 0;
    a_get_reply_addr_i_v0& key = request.u.v0;
    key.short1 = static_cast<short>(lNetType);
    SetFieldText(key.text, number);
    SetFieldText(key.id, pSession->m_szUser);
    SetFieldText(key.host, pSession->m_szServer);
    const a_get_reply_addr_o* reply = a_get_reply_addr_1(&request, pSession->m_pClient);
    // Without the answer there is no one-off to give: the caller hears so.
    if (reply == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "%s\n",
                  RpcClntErrorText(pSession->m_pClient, "a_get_reply_addr_1").c_str());
      return hr = MAPI_E_NETWORK_ERROR;
    }
    // With another version or a set flag, the caller's number and net type stay in use.
    if (reply->entry.version == 0 && !reply->entry.u.v0.flag) {
      number = FieldText(reply->entry.u.v0.key.text);
      lNetType = reply->entry.u.v0.key.short1;
    }
  }
  if (FAILED(hr = MyCreateOneOff(lNetType, number.c_str(), lpSupport, pSession, ppOneOff)))
    TracePrintf(__FILE__, __LINE__, 0, "MyCreateOneOff() failed, hResult = %lx\n", Hex(hr));
  return hr;
}

// The result is S_OK in every case: null arguments are skipped and a refused recipient is only
// traced, so the caller cannot learn from it whether the recipient was added.
HRESULT AddRecipient(LPMESSAGE lpMessage, const OneOffAddress* pOneOff) {
  HRESULT hr = S_OK;
  TRACE_FUNC("AddRecipient", &hr);
  if (lpMessage == nullptr || pOneOff == nullptr) return hr;
  // The row only points into the one-off, which must therefore outlive the ModifyRecipients call;
  // nothing here is freed.
  SPropValue row[5]{};
  row[0].ulPropTag = PR_RECIPIENT_TYPE;
  row[0].Value.l = MAPI_TO;
  row[1].ulPropTag = PR_DISPLAY_NAME;
  row[1].Value.lpszA = pOneOff->lpszDisplayName;
  row[2].ulPropTag = PR_ENTRYID;
  row[2].Value.bin = SBinary{pOneOff->cbEntryID, pOneOff->lpbEntryID};
  row[3].ulPropTag = PR_EMAIL_ADDRESS;
  row[3].Value.lpszA = pOneOff->lpszAddress;
  row[4].ulPropTag = PR_ADDRTYPE;
  row[4].Value.lpszA = pOneOff->lpszAddrType;
  ADRLIST list{1, {{0, 5, row}}};
  const HRESULT modified = lpMessage->ModifyRecipients(MODRECIP_ADD, &list);
  if (FAILED(modified))
    TracePrintf(__FILE__, __LINE__, 1, "ModifyRecipients() failed, hResult = %lx\n", Hex(modified));
  return hr;
}
