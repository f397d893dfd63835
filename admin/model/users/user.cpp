// A user's record and configuration properties: each changes only the
// object; Save writes them.
#include "admin/model/users/user.h"

#include <cstring>
#include <string>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/root/secret.h"
#include "admin/model/users/barcode.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// LocalCheck reports this text when the user has no client.
constexpr const char* kRemoteRefusal = "Property/Method not allowed for remote users";

// The notification bits of the user server's record.
enum : LONG {
  // Each medium takes three bits in the order succeeded, failed, received, so a light bit is the
  // matching mail bit shifted left by three (0x008 to 0x040). The values are stored in the record
  // and must keep their numbers.
  kPrintSucceeded = 0x001,
  kPrintFailed = 0x002,
  kPrintReceived = 0x004,
  kMailSucceeded = 0x008,
  kMailFailed = 0x010,
  kMailReceived = 0x020,
  kLightSucceeded = 0x040,
  kLightFailed = 0x080,
  kLightReceived = 0x100,
  kVoiceSucceeded = 0x200,
  kVoiceFailed = 0x400,
  kVoiceReceived = 0x800,
};

// The scan resolutions 0, 1, 2 as the record codes them.
constexpr short kResolutionCodes[] = {0, 1, 5};

}  // namespace

// Unlike other items, a user is not new until Load says so.
User::User() { is_new_ = FALSE; }

// The strings and configs_ are raw pointers, so they are given back by hand; SysFreeString accepts
// null. The PIN is wiped rather than just freed. client_ belongs to the collection and is left
// alone.
User::~User() {
  if (configs_) configs_->Release();
  SysFreeString(tsi_);
  SysFreeString(headline_);
  SysFreeString(cpi_);
  WipeBstr(&pin_);
}

// Guards the members that touch record_ or the four configuration values. Check comes first, so an
// object that was never handed over reports that and not the remote refusal.
HRESULT User::LocalCheck() {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!client_) return Fail(Class(), E_ACCESSDENIED, "%s", kRemoteRefusal);
  return S_OK;
}

// ------------------------------------------------------------ master record

HRESULT User::get_UserName(BSTR* pVal) {
  // The trace is handed hr, and the returns assign to hr before leaving. New members should keep
  // that form, so that the variable holds the code the caller gets.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_UserName", hr);
  return hr = GetText(master_.UserName, pVal);
}

HRESULT User::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  return hr = GetText(master_.Comment, pVal);
}

HRESULT User::put_Comment(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Comment", hr);
  return hr = PutText(master_.Comment, newVal);
}

HRESULT User::get_KeepCopy(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_KeepCopy", hr);
  if (!pVal) return hr = E_POINTER;
  // Check is enough here, because remote users have a master record too; the user-server
  // properties further down need LocalCheck.
  if (FAILED(hr = Check())) return hr;
  *pVal = master_.KeepCopy ? 1 : 0;
  return hr;
}

HRESULT User::put_KeepCopy(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_KeepCopy", hr);
  if (FAILED(hr = Check())) return hr;
  // Any non-zero value is stored as 1, so an automation True (-1) reads back as 1.
  master_.KeepCopy = newVal ? 1 : 0;
  return hr;
}

HRESULT User::get_Barcode(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Barcode", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  // The output is already null when the check can fail, so a caller that frees the string after a
  // failure frees null.
  if (FAILED(hr = Check())) return hr;
  // strnlen stops at the field's size, so digits that fill the field without a closing NUL are
  // still read within it.
  const std::string text = DecodeBarcode(std::string_view(master_.Barcode, strnlen(master_.Barcode, sizeof master_.Barcode)));
  *pVal = zt::com::AnsiToBstr(text);
  return hr = *pVal ? S_OK : FailOutOfMemory();
}

HRESULT User::put_Barcode(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Barcode", hr);
  if (FAILED(hr = Check())) return hr;
  const std::string stored = EncodeBarcode(zt::com::BstrToAnsi(newVal));
  // The whole field is cleared first because the new digits may be fewer: copying "65" over
  // "656667" alone would leave the old barcode in place.
  std::memset(master_.Barcode, 0, sizeof master_.Barcode);
  std::memcpy(master_.Barcode, stored.data(), stored.size());  // at most 20 digits
  return hr;
}

HRESULT User::get_AdminPriority(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_AdminPriority", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = master_.AdminPriority;
  return hr;
}

HRESULT User::put_AdminPriority(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_AdminPriority", hr);
  if (FAILED(hr = Check())) return hr;
  master_.AdminPriority = newVal;
  return hr;
}

// ------------------------------------------------------ user-server record

template <size_t N>
HRESULT User::GetLocalText(const char* name, const char (&field)[N], BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = LocalCheck())) return hr;
  // The field travels as an array reference, so GetText receives the array itself and not a bare
  // pointer without a length.
  return hr = GetText(field, pVal);
}

template <size_t N>
HRESULT User::PutLocalText(const char* name, char (&field)[N], BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  // Checked before the field is touched, so a refused write leaves the record as it was.
  if (FAILED(hr = LocalCheck())) return hr;
  return hr = PutText(field, newVal);
}

HRESULT User::get_MailAddress(BSTR* pVal) { return GetLocalText("get_MailAddress", record_.MailAddress, pVal); }
HRESULT User::put_MailAddress(BSTR newVal) { return PutLocalText("put_MailAddress", record_.MailAddress, newVal); }
HRESULT User::get_PhoneSignalNumber(BSTR* pVal) {
  return GetLocalText("get_PhoneSignalNumber", record_.PhoneSignalNumber, pVal);
}
HRESULT User::put_PhoneSignalNumber(BSTR newVal) {
  return PutLocalText("put_PhoneSignalNumber", record_.PhoneSignalNumber, newVal);
}

HRESULT User::get_Resolution(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Resolution", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = LocalCheck())) return hr;
  *pVal = 0;
  // Looks up the record's code in the table: 5 stands at index 2, so it reads 2. A code that is
  // not in the table leaves the 0 set above, and so reads like resolution 0.
  for (SHORT i = 0; i < 3; ++i)
    if (record_.Resolution == kResolutionCodes[i]) *pVal = i;
  return hr;
}

HRESULT User::put_Resolution(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Resolution", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  // The value indexes a table of three entries, so the range test has to come first; a refusal
  // changes nothing.
  if (newVal < 0 || newVal > 2) return hr = Fail(Class(), E_INVALIDARG, "Resolution must be 0..2");
  // Stores the code, not the index: 2 is written as 5.
  record_.Resolution = kResolutionCodes[newVal];
  return hr;
}

HRESULT User::get_Background(SHORT Index, LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Background", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = LocalCheck())) return hr;
  // Index comes from the caller and is used as a subscript directly, so it is tested before the
  // access. *pVal is not written when it is refused.
  if (Index < 0 || Index > 9) return hr = Fail(Class(), E_INVALIDARG, "Index must be 0..9");
  *pVal = record_.Background[Index];
  return hr;
}

HRESULT User::put_Background(SHORT Index, LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Background", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  if (Index < 0 || Index > 9) return hr = Fail(Class(), E_INVALIDARG, "Index must be 0..9");
  record_.Background[Index] = newVal;
  return hr;
}

// Comes from the user server's record and is separate from AdminPriority, which is kept in the
// master record and works for remote users too.
HRESULT User::get_Priority(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Priority", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = LocalCheck())) return hr;
  *pVal = record_.Priority;
  return hr;
}

HRESULT User::put_Priority(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Priority", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  record_.Priority = newVal;
  return hr;
}

// A flag reads 1 only when every bit of its mask is set; writing sets or
// clears them all (the equipment flags are pairs of a voice and a light bit).
HRESULT User::GetFlags(const char* name, LONG mask, LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = LocalCheck())) return hr;
  *pVal = (record_.NotifyFlags & mask) == mask ? 1 : 0;
  return hr;
}

HRESULT User::PutFlags(const char* name, LONG mask, LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (FAILED(hr = LocalCheck())) return hr;
  // Bits outside the mask are kept. With flags 0x402 and the failed equipment mask 0x480, the flag
  // reads 0 because 0x080 is missing; writing 1 gives 0x482, writing 0 gives 0x002.
  if (newVal)
    record_.NotifyFlags |= mask;
  else
    record_.NotifyFlags &= ~mask;
  return hr;
}

// Defines the get_ and put_ pair of one flag and passes the member's name on as text for the
// trace. The mask is used as a whole argument, so an expression with | needs no parentheses.
#define ZT_USER_FLAG(Name, mask)                                                                    \
  HRESULT User::get_##Name(LONG* pVal) { return GetFlags("get_" #Name, mask, pVal); }              \
  HRESULT User::put_##Name(LONG newVal) { return PutFlags("put_" #Name, mask, newVal); }
// The Equip flags at the end of this list have no bits of their own. Clearing VoiceIfSendFailed
// makes EquipIfSendFailed read 0, and setting EquipIfSendFailed turns on both the voice and the
// light flag.
ZT_USER_FLAG(PrintIfSendSucceeded, kPrintSucceeded)
ZT_USER_FLAG(PrintIfSendFailed, kPrintFailed)
ZT_USER_FLAG(PrintIfNewReceived, kPrintReceived)
ZT_USER_FLAG(MailIfSendSucceeded, kMailSucceeded)
ZT_USER_FLAG(MailIfSendFailed, kMailFailed)
ZT_USER_FLAG(MailIfNewReceived, kMailReceived)
ZT_USER_FLAG(LightIfSendSucceeded, kLightSucceeded)
ZT_USER_FLAG(LightIfSendFailed, kLightFailed)
ZT_USER_FLAG(LightIfNewReceived, kLightReceived)
ZT_USER_FLAG(VoiceIfSendSucceeded, kVoiceSucceeded)
ZT_USER_FLAG(VoiceIfSendFailed, kVoiceFailed)
ZT_USER_FLAG(VoiceIfNewReceived, kVoiceReceived)
ZT_USER_FLAG(EquipIfSendSucceeded, kVoiceSucceeded | kLightSucceeded)
ZT_USER_FLAG(EquipIfSendFailed, kVoiceFailed | kLightFailed)
ZT_USER_FLAG(EquipIfNewReceived, kVoiceReceived | kLightReceived)
#undef ZT_USER_FLAG

// ------------------------------------------------------ configuration values

HRESULT User::GetValue(const char* name, BSTR value, BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = LocalCheck())) return hr;
  *pVal = SysAllocStringLen(value, SysStringLen(value));
  // A value that was never set is null with length 0, and SysAllocStringLen makes an empty string
  // of it. A null result therefore means only that memory ran out.
  return hr = *pVal ? S_OK : FailOutOfMemory();
}

// Kept whole until Save: the server cuts what it cannot hold.
HRESULT User::PutValue(const char* name, BSTR* value, BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (FAILED(hr = LocalCheck())) return hr;
  // Copied before the old value is given up, so running out of memory leaves the property
  // unchanged.
  BSTR copy = SysAllocStringLen(newVal, SysStringLen(newVal));
  if (!copy) return hr = FailOutOfMemory();
  // The PIN passes through here like the other values, so the old text is wiped for all of them.
  WipeBstr(value);
  *value = copy;
  return hr;
}

HRESULT User::get_TSI(BSTR* pVal) { return GetValue("get_TSI", tsi_, pVal); }
HRESULT User::put_TSI(BSTR newVal) { return PutValue("put_TSI", &tsi_, newVal); }
HRESULT User::get_Headline(BSTR* pVal) { return GetValue("get_Headline", headline_, pVal); }
HRESULT User::put_Headline(BSTR newVal) { return PutValue("put_Headline", &headline_, newVal); }
HRESULT User::get_CPI(BSTR* pVal) { return GetValue("get_CPI", cpi_, pVal); }
HRESULT User::put_CPI(BSTR newVal) { return PutValue("put_CPI", &cpi_, newVal); }

// The PIN is a secret: it is written, never handed back.
HRESULT User::get_PinCode(BSTR* pVal) { return GetValue("get_PinCode", nullptr, pVal); }
// The new PIN waits in pin_ like any other value. The getter above passes null instead of pin_, so
// a local user reads an empty string whether or not a PIN is set.
HRESULT User::put_PinCode(BSTR newVal) { return PutValue("put_PinCode", &pin_, newVal); }

// ------------------------------------------------------------ relations

HRESULT User::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

HRESULT User::get_IsRemote(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsRemote", hr);
  if (!pVal) return hr = E_POINTER;
  // Uses Check and not LocalCheck, since a remote user has to be able to answer this question.
  if (FAILED(hr = Check())) return hr;
  *pVal = client_ ? 0 : 1;
  return hr;
}

HRESULT User::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  // Check needs the Users collection (ParentPresent), so users_ can be used from here on.
  return hr = users_->get_Server(pVal);
}

HRESULT User::get_HostName(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_HostName", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  zt::com::ComPtr<IServer> server;
  // get_Server does the hand-over check, so none is repeated here. The ComPtr gives the server's
  // reference back on every return.
  if (FAILED(hr = get_Server(server.Put()))) return hr;
  return hr = server->get_HostName(pVal);
}

HRESULT User::GetClient(LONG* pClnt) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("GetClient", hr);
  if (!pClnt) return hr = E_POINTER;
  *pClnt = 0;
  if (FAILED(hr = Check())) return hr;
  // The number is a key that ClientHandles::Resolve turns back into a client, not a pointer. It is
  // asked of the collection, which owns the client.
  return hr = users_->GetClient(pClnt);
}

}  // namespace zt::admin
