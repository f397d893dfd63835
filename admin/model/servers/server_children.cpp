// The child collections of a server and the removal of a role's children.
#include <string>

#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/servers/child_walk.h"
#include "admin/model/servers/server.h"
#include "platform/com/activation.h"

namespace zt::admin {
namespace {

// Hands out the child collections of a server and empties them when a role is removed. Each getter
// goes through one shared routine that checks the server's state, creates the collection on first
// use and keeps it for later calls. Save and Delete first call ChildrenOf to gather the
// collections and later RemoveChildren to empty them.
constexpr const char* kMustAdd = "You must use the Servers.Add method\r\nbefore you can use this property";

}  // namespace

// The guards run before the cache is looked at, so a collection created earlier is refused too
// once its role is switched off or the server is deleted.
template <class I>
HRESULT Server::ChildCollection(const char* member, const char* role_refusal, bool role, bool saved,
                                const char* alloc_name, CoClassId id, I** cache, I** out) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(member, hr);
  if (!out) return hr = E_POINTER;
  *out = nullptr;
  if (FAILED(hr = Check())) return hr;
  // A null role_refusal marks a collection that belongs to no single role, such as the events.
  if (role_refusal && !role) return hr = Fail(Class(), E_ACCESSDENIED, "%s", role_refusal);
  if (!saved) return hr = Fail(Class(), E_ACCESSDENIED, "%s", kMustAdd);
  if (!*cache) {
    zt::com::ComPtr<I> child;
    hr = CoCreateInstance(CoClassOf(id).clsid, nullptr, CLSCTX_INPROC_SERVER, zt::com::IidOf<I>(),
                          child.PutVoid());
    if (FAILED(hr)) return hr = FailAlloc(alloc_name, hr);
    // The cache is filled only after the hand-over succeeds; on failure the ComPtr releases the
    // child and the next call starts afresh. The cache keeps one reference and each caller gets
    // another.
    if (FAILED(hr = HandOverChild(child.Get(), adm_.Get(), static_cast<IServer*>(this)))) return hr;
    *cache = child.Detach();
  }
  (*cache)->AddRef();
  *out = *cache;
  return hr;
}

HRESULT Server::get_Printers(IPrinters** pVal) {
  return ChildCollection("get_Printers", "This is not a printer server", role_[kPrinter], saved_[kPrinter],
                         "Printer", CoClassId::Printers, &printers_, pVal);
}

HRESULT Server::get_Users(IUsers** pVal) {
  return ChildCollection("get_Users", "This is not a user server", role_[kUser], saved_[kUser], "Users",
                         CoClassId::Users, &users_, pVal);
}

HRESULT Server::get_Devices(IDevices** pVal) {
  return ChildCollection("get_Devices", "This is not a theta server", role_[kDevice], saved_[kDevice],
                         "Devices", CoClassId::Devices, &devices_, pVal);
}

HRESULT Server::get_Events(IEvents** pVal) {
  // Any saved role will do here, so the test is is_new_ and not one role's flag.
  return ChildCollection("get_Events", nullptr, true, !is_new_, "Events", CoClassId::Events, &events_, pVal);
}

HRESULT Server::get_Processes(IProcesses** pVal) {
  return ChildCollection("get_Processes", nullptr, true, !is_new_, "Processes", CoClassId::Processes,
                         &processes_, pVal);
}

HRESULT Server::ChildrenOf(Role role, RoleChildren* children) {
  const BOOL kept = role_[role];
  role_[role] = TRUE;  // so that the collection is handed out
  HRESULT hr = role == kUser     ? get_Users(children->users.Put())
               : role == kDevice ? get_Devices(children->devices.Put())
                                 : get_Printers(children->printers.Put());
  // Restored on failure too. Only role_ is bent: a role that is not saved is still refused.
  role_[role] = kept;
  return hr;
}

HRESULT Server::RemoveChildren(Role role, RoleChildren* children, StepLog* log) {
  int removed = 0;
  HRESULT hr = S_OK;
  const char* what = "";
  auto remove = [&](auto* collection) {
    return ForEachChild(collection, [&](auto* owner, auto* item) {
      HRESULT step = owner->Remove(item);
      // Counts only successful removals, since the first failure ends the walk.
      if (SUCCEEDED(step)) ++removed;
      return step;
    });
  };
  switch (role) {
    case kUser:
      hr = remove(children->users.Get());
      what = "users";
      break;
    case kDevice:
      hr = remove(children->devices.Get());
      what = "devices";
      break;
    default:
      hr = remove(children->printers.Get());
      what = "printers";
      break;
  }
  // Logged before the failure is: if the third of five users cannot be removed, the log first gets
  // "2 users were removed" and then the error.
  if (removed > 0) log->Done(std::to_string(removed) + " " + what + " were removed");
  return FAILED(hr) ? log->Ended(hr) : hr;
}

}  // namespace zt::admin
