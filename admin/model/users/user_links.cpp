// A user's links to other objects: its substitute, printer and scanner, its
// configuration values, and the PIN carried over to another user.
#include <cstring>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/root/secret.h"
#include "admin/model/users/find_user.h"
#include "admin/model/users/user.h"
#include "common/stubs/alpha_stubs.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// The scanner capability of a device's DeviceConfSet.
constexpr LONG kScannerBit = 0x10;

// The printer's and the device's hidden Load, with the names they answer.
// They are reached only once their interfaces are declared in full; until
// then their classes are not served and creation has failed before.
template <class I>
HRESULT LoadLinked(I* item, BSTR key, IAdministrator* adm) {
  // The requires test depends on I, so an interface without this Load makes the condition false
  // instead of stopping the build, and the E_NOTIMPL branch is compiled in its place.
  if constexpr (requires { item->Load(key, nullptr, adm); })
    return item->Load(key, nullptr, adm);
  else
    return E_NOTIMPL;
}

// Tells whether a linked object exists at the master. The callers need the HRESULT as well as the
// flag: with E_NOTIMPL is_new stays as they initialised it.
template <class I>
HRESULT LinkedIsNew(I* item, LONG* is_new) {
  if constexpr (requires { item->get_IsNew(is_new); })
    return item->get_IsNew(is_new);
  else
    return E_NOTIMPL;
}

// Picks the getter at compile time: get_PrinterName for an interface that has it, otherwise
// get_DeviceName. The caller owns the returned BSTR and frees it.
template <class I>
HRESULT LinkedName(I* item, BSTR* name) {
  if constexpr (requires { item->get_PrinterName(name); })
    return item->get_PrinterName(name);
  else if constexpr (requires { item->get_DeviceName(name); })
    return item->get_DeviceName(name);
  else
    return E_NOTIMPL;
}

// Reads the capability bits that the scanner members test against kScannerBit. On failure the set
// is not usable, so callers test the HRESULT before the bits.
template <class I>
HRESULT LinkedConfSet(I* item, LONG* set) {
  if constexpr (requires { item->get_DeviceConfSet(set); })
    return item->get_DeviceConfSet(set);
  else
    return E_NOTIMPL;
}

}  // namespace

// ------------------------------------------------------------- Substitute

// Only a substitute the master no longer knows is cleared; a failure to ask
// (no logon, an RPC error) is returned and the substitute kept.
HRESULT User::get_Substitute(IUser** pVal) {
  // S_OK with a null *pVal means that the user has no substitute. Substitute and its host lie in
  // master_, so Check is enough here, while the members working on record_ or pin_ ask LocalCheck.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Substitute", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  if (master_.Substitute[0] == '\0') return hr;
  if (FAILED(hr = FindUser(adm_.Get(), master_.SubstituteHost, master_.Substitute, pVal))) return hr;
  // FindUser succeeded without a user, so the link is stale. Both fields are cleared together
  // because name and host form one key. Only the copy in memory changes; the master learns of it
  // with the next Save.
  if (!*pVal) {
    std::memset(master_.SubstituteHost, 0, sizeof master_.SubstituteHost);
    std::memset(master_.Substitute, 0, sizeof master_.Substitute);
  }
  return hr;
}

// Sets the substitute in master_ only; Save writes it. A null newVal removes the substitute, and
// any refusal leaves the earlier one in place because the fields are written last.
HRESULT User::putref_Substitute(IUser* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_Substitute", hr);
  if (FAILED(hr = Check())) return hr;
  if (!newVal) {
    std::memset(master_.SubstituteHost, 0, sizeof master_.SubstituteHost);
    std::memset(master_.Substitute, 0, sizeof master_.Substitute);
    return hr;
  }
  // Starts as TRUE so that an object which reports success without setting the flag is refused,
  // not linked.
  LONG is_new = TRUE;
  if (FAILED(hr = newVal->get_IsNew(&is_new))) return hr;
  if (is_new) return hr = Fail(Class(), E_INVALIDARG, "The Substitute should be a existing user");
  BSTR name = nullptr, host = nullptr;
  if (FAILED(hr = newVal->get_UserName(&name))) return hr;
  // The name is already owned at this point, so a failing host getter has to release it before
  // returning.
  if (FAILED(hr = newVal->get_HostName(&host))) {
    SysFreeString(name);
    return hr;
  }
  // The request also serves as conversion buffer: name and host are turned into ANSI once, checked
  // in that form, and the same bytes are stored below.
  a_check_cycle_i cycle{};
  std::memcpy(cycle.user, master_.UserName, sizeof cycle.user);
  zt::com::BstrToAnsiField(name, cycle.substitute_user, sizeof cycle.substitute_user);
  zt::com::BstrToAnsiField(host, cycle.substitute_host, sizeof cycle.substitute_host);
  SysFreeString(name);
  SysFreeString(host);
  // The user server refuses a substitute whose own substitutes lead back to
  // this user: documents would be passed round for ever.
  if (client_) {
    // Two different failures: a null pointer means the call itself got no answer, a false value
    // means the server answered and found a cycle. Without client_ (a remote user) the question is
    // not asked at all.
    bool_t* accepted = a_check_cycle_1(&cycle, client_);
    if (!accepted) return hr = FailRpcCall(Class(), client_, "a_check_cycle_1");
    if (!*accepted)
      return hr = FailLabel(Class(), E_INVALIDARG, "UserSubstituteCycle",
                            "The Substitute would lead back to this user");
  }
  // Reached only after the cycle check has passed or was skipped, so a refused substitute never
  // gets into master_.
  std::memcpy(master_.Substitute, cycle.substitute_user, sizeof master_.Substitute);
  std::memcpy(master_.SubstituteHost, cycle.substitute_host, sizeof master_.SubstituteHost);
  return hr;
}

// ------------------------------------------------------ Printer, Scanner

HRESULT User::get_Printer(IPrinter** pVal) {
  // Turns the stored printer name into a live object on each call; nothing is cached. No name
  // gives S_OK and null.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Printer", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = LocalCheck())) return hr;
  if (record_.Printer[0] == '\0') return hr;
  zt::com::ComPtr<IPrinter> printer;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Printer), &printer))) return hr;
  BSTR key = zt::com::AnsiToBstr(record_.Printer);
  if (!key) return hr = FailOutOfMemory();
  // The result is tested only after the key is freed, so that success and failure both release it.
  hr = LoadLinked(printer.Get(), key, adm_.Get());
  SysFreeString(key);
  if (FAILED(hr)) return hr;
  LONG is_new = FALSE;
  if (FAILED(hr = LinkedIsNew(printer.Get(), &is_new))) return hr;
  // Load succeeds for an unknown name too and marks the object as new. The new object is dropped
  // by its ComPtr and the caller gets S_OK with null, as if no printer had been set.
  if (is_new) {
    std::memset(record_.Printer, 0, sizeof record_.Printer);  // the master no longer knows it
    return hr;
  }
  *pVal = printer.Detach();
  return hr;
}

// Stores the printer's name, not a reference to the object, so newVal may be released afterwards.
// The change reaches the user server with Save, which also demands a printer when a printing flag
// is set.
HRESULT User::putref_Printer(IPrinter* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_Printer", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  if (!newVal) {
    std::memset(record_.Printer, 0, sizeof record_.Printer);
    return hr;
  }
  LONG is_new = TRUE;
  if (FAILED(hr = LinkedIsNew(newVal, &is_new))) return hr;
  if (is_new) return hr = Fail(Class(), E_INVALIDARG, "You should give a existing Printer here");
  BSTR name = nullptr;
  if (FAILED(hr = LinkedName(newVal, &name))) return hr;
  SetKeyField(record_.Printer, name);
  SysFreeString(name);
  return hr;
}

// Works like get_Printer with one more condition: the device must still have the scanner
// capability, since that can be taken from it after the link was made.
HRESULT User::get_Scanner(IDevice** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Scanner", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = LocalCheck())) return hr;
  if (record_.Scanner[0] == '\0') return hr;
  zt::com::ComPtr<IDevice> device;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Device), &device))) return hr;
  BSTR key = zt::com::AnsiToBstr(record_.Scanner);
  if (!key) return hr = FailOutOfMemory();
  hr = LoadLinked(device.Get(), key, adm_.Get());
  SysFreeString(key);
  if (FAILED(hr)) return hr;
  LONG is_new = FALSE, conf = 0;
  if (FAILED(hr = LinkedIsNew(device.Get(), &is_new))) return hr;
  // A new device is not asked for its set; conf then stays 0 and the is_new test below clears the
  // link anyway.
  if (!is_new && FAILED(hr = LinkedConfSet(device.Get(), &conf))) return hr;
  // For example, a set of 0x30 gives 0x30 & 0x10 = 0x10 and the scanner is kept, while 0x2F gives
  // 0 and the link is cleared.
  if (is_new || !(conf & kScannerBit)) {
    std::memset(record_.Scanner, 0, sizeof record_.Scanner);  // gone, or no scanner any more
    return hr;
  }
  *pVal = device.Detach();
  return hr;
}

// Applies the same two tests as get_Scanner, existing and able to scan, but answers a miss with an
// error and keeps the earlier scanner instead of clearing it.
HRESULT User::putref_Scanner(IDevice* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_Scanner", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  if (!newVal) {
    std::memset(record_.Scanner, 0, sizeof record_.Scanner);
    return hr;
  }
  LONG is_new = TRUE, conf = 0;
  if (FAILED(hr = LinkedIsNew(newVal, &is_new))) return hr;
  if (is_new) return hr = Fail(Class(), E_INVALIDARG, "You should give a existing device here");
  if (FAILED(hr = LinkedConfSet(newVal, &conf))) return hr;
  if (!(conf & kScannerBit)) return hr = Fail(Class(), E_INVALIDARG, "You should give a scanner device");
  BSTR name = nullptr;
  if (FAILED(hr = LinkedName(newVal, &name))) return hr;
  SetKeyField(record_.Scanner, name);
  SysFreeString(name);
  return hr;
}

// ------------------------------------------------------------ UserConfigs

HRESULT User::get_UserConfigs(IUserConfigs** pVal) {
  // The collection is made on first use and kept in configs_, so later calls return the same
  // object.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_UserConfigs", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  if (!configs_) {
    zt::com::ComPtr<IUserConfigs> configs;
    if (FAILED(hr = CreateObject(CoClassOf(CoClassId::UserConfigs), &configs))) return hr;
    // Create runs while the ComPtr still owns the collection: if it fails, the object is released,
    // configs_ stays null and the next call tries again.
    if (FAILED(hr = configs->Create(this))) return hr;
    configs_ = configs.Detach();  // the first reference: the collection forwards the others to this user
  }
  // This is the caller's reference. It is forwarded to the user, so whoever holds the collection
  // keeps the user alive.
  configs_->AddRef();
  *pVal = configs_;
  return hr;
}

// --------------------------------------------------------------- the PIN

HRESULT User::CopyPinCode(IUser* pTarget) {
  // Hands pin_ straight to the target through the internal interface IUserPinCarrier, so the PIN
  // does not pass through the caller. An IUser of another implementation lacks that interface and
  // is refused.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("CopyPinCode", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  if (!pTarget) return hr = Fail(Class(), E_INVALIDARG, "CopyPinCode needs a user");
  zt::com::ComPtr<IUserPinCarrier> target;
  if (FAILED(pTarget->QueryInterface(IID_IUserPinCarrier, target.PutVoid())) || !target)
    return hr = Fail(Class(), E_INVALIDARG, "The PIN can only be carried to a user of this library");
  return hr = target->TakePinCode(pin_);
}

// Receives the PIN in memory; WriteValues sends it to the user server on Save. A null pin counts
// as length 0 and becomes an empty string.
HRESULT User::TakePinCode(BSTR pin) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("TakePinCode", hr);
  if (FAILED(hr = LocalCheck())) return hr;
  // The copy is made before the old PIN is wiped. That keeps the old one if memory runs out, and
  // it lets a user be its own target, where pin is the very string in pin_.
  BSTR copy = SysAllocStringLen(pin, SysStringLen(pin));
  if (!copy) return hr = FailOutOfMemory();
  WipeBstr(&pin_);
  pin_ = copy;
  return hr;
}

}  // namespace zt::admin
