// The installation-wide settings: configuration values of the master, read
// and written through the configuration wrappers on the root's client.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/report.h"
#include "admin/model/root/administrator.h"
#include "admin/model/support/config_values.h"
#include "admin/model/users/find_user.h"
#include "platform/com/error_info.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// Translates typed properties into named text values of the master and back. A property fixes the
// name and the conversion, and the helpers below fetch the client through MasterForSettings, which
// runs CheckValid, before they call the configuration wrappers. The root keeps no copy of a
// setting, so a read goes through GetConfig again each time. Copy users take one more step: their
// text is resolved to a user object by FindUser.
const CoClassInfo& Root() { return CoClassOf(CoClassId::Administrator); }

// The runtime's conversion of a leading decimal number (none reads 0).
long LeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Compares the whole text: "Y" equals "y", but "yes" does not.
bool EqualsNoCase(const std::string& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

std::string Decimal(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  return text;
}

}  // namespace

// A number with a least value: reading gives at least that, and writing
// less is refused with the label, once the master is known to be there.
struct BoundedNumber {
  // The struct stands outside the unnamed namespace because administrator.h declares it for
  // ReadBounded and WriteBounded; inside, it would be a different type.
  const char* name;
  // Inclusive: with 2 here, 2 is accepted and 1 is refused.
  LONG least;
  // Label and text are what FailLabel reports when WriteBounded refuses a value.
  const char* label;
  const char* text;
};

namespace {

constexpr BoundedNumber kJournalBlockSize{"JOURNALBLK", 2, "AdmBadJournalBlockSize",
                                          "The Journal blocksize must be greater than 1"};
constexpr BoundedNumber kAddressbookBlockSize{"PHONEBOOKB", 2, "AdmBadAdrBookBlockSize",
                                              "The addressbook blocksize must be greater than 1"};
// Zero is accepted here, and it is also what a stored text without a number reads as.
constexpr BoundedNumber kLoginIdleTimeout{"LOGTIMEOUT", 0, "AdmBadLoginIdleTimeout",
                                          "The login idle timeout must be positive"};

}  // namespace

// CheckValid may replace the client by reconnecting, so master_ is read only after it. The root
// keeps ownership: callers must not destroy the client, and the pointer is good only until the
// connection is next dropped. On failure it is null.
HRESULT Administrator::MasterForSettings(RpcClient** client) {
  *client = nullptr;
  HRESULT hr = CheckValid();
  if (FAILED(hr)) return hr;
  *client = master_;
  return S_OK;
}

// Writes *value only on success, so the caller's initial value survives a failure.
HRESULT Administrator::ReadSetting(const char* name, std::string* value) {
  RpcClient* client;
  HRESULT hr = MasterForSettings(&client);
  if (FAILED(hr)) return hr;
  // Starts null because SysFreeString runs on failure too, and it accepts null.
  BSTR text = nullptr;
  hr = GetConfig(client, name, &text);
  if (SUCCEEDED(hr)) *value = zt::com::BstrToAnsi(text);
  SysFreeString(text);
  return hr;
}

HRESULT Administrator::WriteSetting(const char* name, const char* value) {
  RpcClient* client;
  HRESULT hr = MasterForSettings(&client);
  if (FAILED(hr)) return hr;
  return PutConfig(client, name, value);
}

HRESULT Administrator::DeleteSetting(const char* name) {
  RpcClient* client;
  HRESULT hr = MasterForSettings(&client);
  if (FAILED(hr)) return hr;
  return DeleteConfig(client, name);
}

// Only the leading number counts: "12abc" gives 12 and "abc" gives 0, without an error.
HRESULT Administrator::ReadNumber(const char* name, long* value) {
  std::string text;
  HRESULT hr = ReadSetting(name, &text);
  if (SUCCEEDED(hr)) *value = LeadingNumber(text);
  return hr;
}

// The caller owns the returned BSTR. After a failed read the result is null, so there is nothing
// to free.
HRESULT Administrator::ReadText(const char* name, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  std::string text;
  HRESULT hr = ReadSetting(name, &text);
  if (FAILED(hr)) return hr;
  *pVal = zt::com::AnsiToBstr(text);
  return *pVal ? S_OK : FailOutOfMemory();
}

// Raises a low value instead of failing: with a least value of 2, a stored "1" or "abc" reads as
// 2, while "50" stays 50. If the read fails, *pVal is left as it was.
HRESULT Administrator::ReadBounded(const BoundedNumber& setting, LONG* pVal) {
  if (!pVal) return E_POINTER;
  long value = 0;
  HRESULT hr = ReadNumber(setting.name, &value);
  if (SUCCEEDED(hr)) *pVal = value < setting.least ? setting.least : static_cast<LONG>(value);
  return hr;
}

HRESULT Administrator::WriteBounded(const BoundedNumber& setting, LONG newVal) {
  RpcClient* client;
  HRESULT hr = MasterForSettings(&client);
  if (FAILED(hr)) return hr;
  // For JOURNALBLK, 1 ends here with E_INVALIDARG and nothing is stored, while 2 goes on as the
  // text "2".
  if (newVal < setting.least) return FailLabel(Root(), E_INVALIDARG, setting.label, setting.text);
  // Calls PutConfig directly, since WriteSetting would run the connection check a second time.
  return PutConfig(client, setting.name, Decimal(newVal).c_str());
}

// ALLOW_USER: "y" locks the user name in the printer filters' hands.
HRESULT Administrator::get_LockUser(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_LockUser", hr);
  if (!pVal) return hr = E_POINTER;
  // The stored flag is the reverse of the property: "y" in either case means not locked, and any
  // other text reads as locked.
  std::string text;
  if (FAILED(hr = ReadSetting("ALLOW_USER", &text))) return hr;
  *pVal = EqualsNoCase(text, "y") ? FALSE : TRUE;
  return hr;
}

HRESULT Administrator::put_LockUser(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_LockUser", hr);
  // Any nonzero value counts as locked and is stored as "n".
  return hr = WriteSetting("ALLOW_USER", newVal ? "n" : "y");
}

HRESULT Administrator::get_MapErrorToBusy(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_MapErrorToBusy", hr);
  if (!pVal) return hr = E_POINTER;
  // Values below 1 read as 0, so "-3" gives 0 and "5" gives 5.
  long value = 0;
  if (FAILED(hr = ReadNumber("ERR2BUSY", &value))) return hr;
  *pVal = value < 1 ? 0 : static_cast<LONG>(value);
  return hr;
}

HRESULT Administrator::put_MapErrorToBusy(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_MapErrorToBusy", hr);
  // Off is expressed by removing the name, not by storing 0.
  if (newVal < 1) return hr = DeleteSetting("ERR2BUSY");
  return hr = WriteSetting("ERR2BUSY", Decimal(newVal).c_str());
}

HRESULT Administrator::get_JournalBlockSize(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_JournalBlockSize", hr);
  // ReadBounded makes the null check on pVal, before the master is asked.
  return hr = ReadBounded(kJournalBlockSize, pVal);
}

HRESULT Administrator::put_JournalBlockSize(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_JournalBlockSize", hr);
  return hr = WriteBounded(kJournalBlockSize, newVal);
}

HRESULT Administrator::get_AddressbookBlockSize(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_AddressbookBlockSize", hr);
  return hr = ReadBounded(kAddressbookBlockSize, pVal);
}

HRESULT Administrator::put_AddressbookBlockSize(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_AddressbookBlockSize", hr);
  return hr = WriteBounded(kAddressbookBlockSize, newVal);
}

HRESULT Administrator::get_LoginIdleTimeout(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_LoginIdleTimeout", hr);
  return hr = ReadBounded(kLoginIdleTimeout, pVal);
}

HRESULT Administrator::put_LoginIdleTimeout(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_LoginIdleTimeout", hr);
  // With a least value of 0, -1 is refused and 0 is stored.
  return hr = WriteBounded(kLoginIdleTimeout, newVal);
}

HRESULT Administrator::get_MailLanguageIdentifier(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_MailLanguageIdentifier", hr);
  return hr = ReadText("MAIL_LANG", pVal);
}

HRESULT Administrator::put_MailLanguageIdentifier(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_MailLanguageIdentifier", hr);
  // The temporary string lives until the whole expression ends, so the pointer from c_str() stays
  // valid during the call.
  return hr = WriteSetting("MAIL_LANG", zt::com::BstrToAnsi(newVal).c_str());
}

// The interface has no setter for this value, but put_Config can still write LOGOID by name.
HRESULT Administrator::get_LogoID(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_LogoID", hr);
  return hr = ReadText("LOGOID", pVal);
}

HRESULT Administrator::get_LogoString(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_LogoString", hr);
  return hr = ReadText("LOGOSTRING", pVal);
}

HRESULT Administrator::get_DisableLeastCostRouting(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_DisableLeastCostRouting", hr);
  if (!pVal) return hr = E_POINTER;
  // Both "j" and "y", in either case, read as TRUE; the setter writes only "j".
  std::string text;
  if (FAILED(hr = ReadSetting("ROUTINGOFF", &text))) return hr;
  *pVal = EqualsNoCase(text, "j") || EqualsNoCase(text, "y") ? TRUE : FALSE;
  return hr;
}

HRESULT Administrator::put_DisableLeastCostRouting(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_DisableLeastCostRouting", hr);
  // Switching routing back on deletes the name instead of storing a negative answer.
  if (!newVal) return hr = DeleteSetting("ROUTINGOFF");
  return hr = WriteSetting("ROUTINGOFF", "j");
}

HRESULT Administrator::get_Config(BSTR Name, BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Config", hr);
  // Reaches the same values as the typed properties but without their conversion: a JOURNALBLK of
  // "1" reads "1" here and 2 from get_JournalBlockSize.
  return hr = ReadText(zt::com::BstrToAnsi(Name).c_str(), pVal);
}

// A null value deletes the name; any other, the empty text too, is stored.
HRESULT Administrator::put_Config(BSTR Name, BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Config", hr);
  const std::string name = zt::com::BstrToAnsi(Name);
  // COM code often treats a null BSTR as the empty text; here the two differ, so the test must
  // come before the conversion.
  if (!newVal) return hr = DeleteSetting(name.c_str());
  return hr = WriteSetting(name.c_str(), zt::com::BstrToAnsi(newVal).c_str());
}

// The copy users are stored as "user@host" and found again through the
// object model itself. A user that cannot be found (gone, or no logon)
// reads as none; other failures are returned.
HRESULT Administrator::GetCopyUser(const char* name, IUser** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  std::string value;
  HRESULT hr = ReadSetting(name, &value);
  if (SUCCEEDED(hr)) {
    const size_t at = value.find('@');
    // Text without '@' means no user; that includes the empty text PutCopyUser stores for a null
    // user.
    if (at == std::string::npos) return S_OK;
    // Splits at the first '@': "fax@srv1" looks for user "fax" on host "srv1". FindUser takes the
    // host before the user name.
    hr = FindUser(this, value.substr(at + 1).c_str(), value.substr(0, at).c_str(), pVal);
  }
  // Tests the result of ReadSetting as well as that of FindUser.
  if (hr == E_ACCESSDENIED || hr == E_INVALIDARG) {
    // Clears the thread's COM error object, so the success returned next does not leave the failed
    // lookup's report behind.
    SetErrorInfo(0, nullptr);
    return S_OK;
  }
  return hr;
}

HRESULT Administrator::PutCopyUser(const char* name, IUser* user, const char* refusal) {
  RpcClient* client;
  HRESULT hr = MasterForSettings(&client);
  if (FAILED(hr)) return hr;
  // Clearing stores the empty text and keeps the name, unlike put_Config with a null value.
  if (!user) return PutConfig(client, name, "");
  // Starts as TRUE, so a user object that succeeds without setting it is refused.
  LONG is_new = TRUE;
  if (FAILED(hr = user->get_IsNew(&is_new))) return hr;
  if (is_new) return Fail(Root(), E_ACCESSDENIED, "%s", refusal);
  BSTR user_name = nullptr, host = nullptr;
  if (FAILED(hr = user->get_UserName(&user_name))) return hr;
  // The user name is already owned at this point, so this failure path has to free it.
  if (FAILED(hr = user->get_HostName(&host))) {
    SysFreeString(user_name);
    return hr;
  }
  // For user "fax" on host "srv1" this gives "fax@srv1", the form GetCopyUser takes apart.
  const std::string value = zt::com::BstrToAnsi(user_name) + "@" + zt::com::BstrToAnsi(host);
  SysFreeString(user_name);
  SysFreeString(host);
  return PutConfig(client, name, value.c_str());
}

HRESULT Administrator::get_ReceiveCopyUser(IUser** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_ReceiveCopyUser", hr);
  return hr = GetCopyUser("REC_CP", pVal);
}

HRESULT Administrator::putref_ReceiveCopyUser(IUser* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_ReceiveCopyUser", hr);
  // The text is used only when the user reports itself as new; a null user is accepted and clears
  // the setting.
  return hr = PutCopyUser("REC_CP", newVal, "You must give a existing user as receive copy user");
}

HRESULT Administrator::get_SendCopyUser(IUser** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_SendCopyUser", hr);
  return hr = GetCopyUser("SEND_CP", pVal);
}

HRESULT Administrator::putref_SendCopyUser(IUser* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_SendCopyUser", hr);
  return hr = PutCopyUser("SEND_CP", newVal, "You must give a existing user as send copy user");
}

}  // namespace zt::admin
