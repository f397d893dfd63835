// Load, Save and Delete of a user in the master's record, the user
// server's record and its four configuration values, and the password change.
#include <cstring>
#include <string>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/root_secret.h"
#include "admin/model/records/vovor_records.h"
#include "admin/model/root/secret.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "admin/model/support/config_values.h"
#include "admin/model/users/user.h"
#include "common/stubs/alpha_stubs.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// The three masks select groups of NotifyFlags: bits 3 to 5, 0 to 2 and 6 to 11. They do not
// overlap, so Save can test each group against the one field it requires.
constexpr LONG kMailBits = 0x038;
constexpr LONG kPrintBits = 0x007;
constexpr LONG kPhoneBits = 0xFC0;

// Records arrive with fixed-width fields that may be filled to the last byte. Forcing a zero there
// lets string functions stop inside the field; in a field of 31 bytes at most 30 characters
// survive.
template <size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

// Looks at the first byte only, so whatever follows a leading zero does not count.
template <size_t N>
bool Empty(const char (&field)[N]) {
  return field[0] == '\0';
}

// The ANSI text of a value, wiped when it goes (the PIN passes through here).
struct ValueText {
  // The destructor uses explicit_bzero because a plain memset on a string about to die may be
  // optimised away.
  explicit ValueText(BSTR value) : text(zt::com::BstrToAnsi(value)) {}
  ~ValueText() { explicit_bzero(text.data(), text.size()); }
  std::string text;
};

}  // namespace

// ------------------------------------------------------------------ values

HRESULT User::ReadValues() {
  // Pairs each value's name at the user server with the member that holds it. WriteValues and
  // DeleteValues repeat the same four names, so a value added here has to be added there too.
  struct Slot {
    const char* name;
    BSTR* value;
  } slots[] = {{"TSI", &tsi_}, {"HEADLINE", &headline_}, {"CPI", &cpi_}, {"PINCODE", &pin_}};
  for (const Slot& slot : slots) {
    BSTR value = nullptr;
    // The new value is fetched before the old one is wiped, so a failing read leaves its member as
    // it was. Members earlier in the table have been replaced by then.
    HRESULT hr = GetUserConfig(client_, master_.UserName, slot.name, &value);
    if (FAILED(hr)) return hr;
    WipeBstr(slot.value);
    *slot.value = value;
  }
  return S_OK;
}

// Sends all four values, changed or not, and stops at the first failure; those already sent stay
// written. Needs client_, which Save tests first.
HRESULT User::WriteValues() {
  const struct {
    const char* name;
    BSTR value;
  } slots[] = {{"TSI", tsi_}, {"HEADLINE", headline_}, {"CPI", cpi_}, {"PINCODE", pin_}};
  for (const auto& slot : slots) {
    // Declared inside the loop so that each text is wiped before the next value is handled, and
    // also on the early return.
    ValueText text(slot.value);
    HRESULT hr = PutUserConfig(client_, master_.UserName, slot.name, text.text.c_str());
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Stops at the first failure, which makes Delete return before it removes the user's record. Needs
// client_.
HRESULT User::DeleteValues() {
  for (const char* name : {"TSI", "HEADLINE", "CPI", "PINCODE"}) {
    HRESULT hr = DeleteUserConfig(client_, master_.UserName, name);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// -------------------------------------------------------------------- Load

HRESULT User::Load(BSTR Key, IAdministrator* pAdm, IUsers* pUsers) {
  // Fills the object in two stages: the master's record first, then, if the user's server has a
  // client, that server's record and the four values. An unknown user is no error but gives an
  // object with is_new_ set.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  users_ = pUsers;
  // Dropped before anything can fail, so that a failed reload does not leave the object with the
  // client of its earlier collection.
  client_ = nullptr;
  BSTR host = nullptr;
  if (FAILED(hr = get_HostName(&host))) return hr;
  is_new_ = FALSE;
  // Both records start empty so that nothing of a previously loaded user remains when a later step
  // returns early.
  master_ = o_user_rec{};
  record_ = a_user_rec{};
  SetKeyField(master_.UserName, Key);
  zt::com::BstrToAnsiField(host, master_.HostName, sizeof master_.HostName);
  SysFreeString(host);
  // Tested only now, so even on this failure the object already carries its host and user name.
  if (!pAdm) return hr = FailNotConnected(Class());

  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), pAdm, &master))) return hr;
  o_user_key key{};
  std::memcpy(key.host, master_.HostName, sizeof key.host);
  std::memcpy(key.user, master_.UserName, sizeof key.user);
  o_user_rec* found = o_get_user_1(&key, master);
  if (!found) return hr = FailRpcCall(Class(), master, "o_get_user_1");
  master_ = *found;
  Terminate(master_.HostName);
  Terminate(master_.UserName);
  Terminate(master_.Comment);
  Terminate(master_.SubstituteHost);
  Terminate(master_.Substitute);
  Terminate(master_.Barcode);
  // An empty name in the answer stands for "not found". The assignment above has overwritten the
  // key in master_, so it is copied back from the request.
  if (Empty(master_.UserName)) {
    // The master does not know the user: a new one under the key.
    is_new_ = TRUE;
    std::memcpy(master_.HostName, key.host, sizeof key.host);
    std::memcpy(master_.UserName, key.user, sizeof key.user);
  }

  // The collection passes its client as a number, which ClientHandles turns back into the pointer.
  LONG handle = 0;
  if (FAILED(hr = pUsers->GetClient(&handle))) return hr;
  client_ = ClientHandles::Resolve(handle);
  // Returns S_OK with client_ null and record_ empty. Save, Delete and the substitute check test
  // client_ for this case and then work with the master alone.
  if (!client_) return hr;  // a remote user

  // Also for a new user: what the user server answers is its starting record.
  a_user_rec* local = a_get_user_1(&master_.UserName, client_);
  if (!local) return hr = FailRpcCall(Class(), client_, "a_get_user_1");
  record_ = *local;
  // The user server's record takes the master's user name, so that both servers are written under
  // the same one.
  std::memcpy(record_.UserName, master_.UserName, sizeof record_.UserName);
  Terminate(record_.Printer);
  Terminate(record_.Scanner);
  Terminate(record_.UserText);
  Terminate(record_.MailAddress);
  Terminate(record_.PhoneSignalNumber);
  return hr = ReadValues();
}

// -------------------------------------------------------------------- Save

// Every check runs before the first write, so a refused save changes nothing.
HRESULT User::Save(IAdministrator*, IUsers*) {
  // Writes the master first, then the user server's record, then the values. is_new_ is cleared
  // only when all of them succeeded.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  if (FAILED(hr = CheckConnected())) return hr;
  if (client_) {
    // Each group of flags needs its own field. With flags 0x048, 0x008 falls in kMailBits and
    // 0x040 in kPhoneBits, so a mail address and a phone number are required but no printer.
    const LONG flags = record_.NotifyFlags;
    if ((flags & kMailBits) && Empty(record_.MailAddress))
      return hr = FailLabel(Class(), E_ACCESSDENIED, "UserNoMailAdr", "No mail address, but mail notifications specified");
    if ((flags & kPrintBits) && Empty(record_.Printer))
      return hr = FailLabel(Class(), E_ACCESSDENIED, "UserNoPrinter", "No printer, but automatic printing specified");
    if ((flags & kPhoneBits) && Empty(record_.PhoneSignalNumber))
      return hr = FailLabel(Class(), E_ACCESSDENIED, "UserNoPhone",
                            "No phone equipment number, but phone equipment notifications specified");
  }
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;
  bool_t* stored = o_put_user_1(&master_, master);
  // A null pointer is a failed call; a false result is an answer, the master's refusal to store.
  if (!stored) return hr = FailRpcCall(Class(), master, "o_put_user_1");
  if (!*stored)
    return hr = FailLabel(Class(), E_FAIL, "UserCantStore",
                          "Can not store the user.\r\nMaybe there are too many users already configured");
  if (client_) {
    bool_t* kept = a_put_user_1(&record_, client_);
    if (!kept) return hr = FailRpcCall(Class(), client_, "a_put_user_1");
    // A refusal of the user server is a failure, not a silent loss.
    if (!*kept)
      return hr = FailLabel(Class(), E_FAIL, "UserCantStoreLocal", "The user server refused to store the user %s",
                            master_.UserName);
    if (FAILED(hr = WriteValues())) return hr;
  }
  is_new_ = FALSE;
  return hr;
}

// ------------------------------------------------------------------ Delete

HRESULT User::Delete(IAdministrator*, IUsers*) {
  // Works from the user server towards the master. If a step at the user server fails, the master
  // still has the user and is_new_ stays false, so Delete can be called again.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Delete", hr);
  if (is_new_) return hr;  // nothing on the servers to delete
  if (client_) {
    if (FAILED(hr = DeleteValues())) return hr;
    if (!a_del_user_1(&master_.UserName, client_)) return hr = FailRpcCall(Class(), client_, "a_del_user_1");
  }
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;
  o_user_key key{};
  std::memcpy(key.host, master_.HostName, sizeof key.host);
  std::memcpy(key.user, master_.UserName, sizeof key.user);
  if (!o_del_user_1(&key, master)) return hr = FailRpcCall(Class(), master, "o_del_user_1");
  // The object keeps its fields but counts as new again, so passing it to Users::Add would store
  // it once more.
  is_new_ = TRUE;
  return hr;
}

// -------------------------------------------------------- ChangePassword

// The user server takes the new password at once on the administrator's
// authority, which the root presents through its private side: its public
// password getter never hands the secret out.
HRESULT User::ChangePassword(BSTR Password) {
  // Acts at once, without waiting for Save, and therefore needs a user that is already stored and
  // has a client.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("ChangePassword", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  if (is_new_)
    return hr = Fail(Class(), E_ACCESSDENIED, "You must use the Users.Add method\r\nbefore you can use this property");
  IAdministrator* adm = adm_.Get();
  if (!adm) return hr = FailNotLoggedOn(Class());
  zt::com::ComPtr<IAdministratorSecret> secret;
  // The administrator object has to offer the private interface; one that does not is treated as
  // not connected.
  if (FAILED(hr = adm->QueryInterface(IID_IAdministratorSecret, secret.PutVoid())))
    return hr = FailNotConnected(Class());
  // Holds two passwords, hence the Wiped wrapper and not a plain struct.
  Wiped<a_cha_pw_i> request;
  std::memcpy(request.value.user, record_.UserName, sizeof request.value.user);
  request.value.admin = TRUE;
  // With admin set, old_password carries the administrator's password, not the user's. It is
  // copied directly into the request, so no further copy arises here.
  if (FAILED(hr = secret->CopyPassword(request.value.old_password, sizeof request.value.old_password))) return hr;
  zt::com::BstrToAnsiField(Password, request.value.new_password, sizeof request.value.new_password);
  int32_t* status = a_cha_pw_1(&request.value, client_);
  if (!status) return hr = FailRpcCall(Class(), client_, "a_cha_pw_1");
  // Every status other than 0 is reported as a changed administrator password.
  if (*status != 0)
    return hr = FailLabel(Class(), E_ACCESSDENIED, "UserAdmPwdChanged", "The administrator password was changed");
  return hr;
}

}  // namespace zt::admin
