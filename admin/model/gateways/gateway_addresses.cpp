/*
 * Presents a fixed table of mail systems as COM objects. GatewayAddressesView::Create makes one
 * GatewayAddress for each table row. The collection holds no items itself: get_Item obtains a view
 * and scans it for the key. Each address holds a reference to its collection and creates a gateway
 * users collection on request.
 */
#include "admin/model/gateways/gateway_addresses.h"

#include <cstring>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/owned_bstr.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// The type is the key that get_Item compares. GatewayAddress stores both texts in fixed arrays
// with room for 10 and 80 characters plus the terminator, which a new row has to respect.
struct AddressRow {
  const char* type;
  const char* comment;
};

// The gateway addresses are not stored anywhere: the model knows these six.
constexpr AddressRow kAddresses[] = {
    {"OMGW", "OpenMail"},          {"SAP", "SAP"},
    {"SMTP", "SMTP"},              {"EXCHANGE", "Exchange Server"},
    {"NOTES", "Notes/Domino Server"}, {"SCANJET", "Scanjet"},
};

}  // namespace

HRESULT GatewayAddresses::Create(IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.HoldUncounted(pAdm);  // the root caches this collection
  return hr;
}

HRESULT GatewayAddresses::get_Item(BSTR Key, IGatewayAddress** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  zt::com::ComPtr<IGatewayAddressesView> view;
  if (FAILED(hr = get_CreateView(view.Put()))) return hr;
  const std::string key = zt::com::BstrToAnsi(Key);
  zt::com::ComPtr<IGatewayAddress> address;
  // Ends at a match, at the first failure, or when the view returns no further address.
  for (hr = view->get_GetFirst(address.Put()); SUCCEEDED(hr) && address; hr = view->get_GetNext(address.Put())) {
    BSTR type = nullptr;
    if (FAILED(hr = address->get_Address(&type))) return hr;
    // Case counts, so "smtp" does not find "SMTP". An empty key matches nothing.
    const bool match = !key.empty() && zt::com::BstrToAnsi(type) == key;  // byte for byte
    SysFreeString(type);
    if (match) {
      *pVal = address.Detach();
      return hr;
    }
  }
  // Without a match the result is that of the last step through the view. Running off the end is a
  // success with a null *pVal, so callers must test the pointer as well as the HRESULT.
  return hr;
}

HRESULT GatewayAddresses::get_CreateView(IGatewayAddressesView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::GatewayAddressesView,
                      [this](IGatewayAddressesView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT GatewayAddresses::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&GatewayAddresses::get_CreateView, pVal);
}

HRESULT GatewayAddress::Create(IAdministrator* pAdm, IGatewayAddresses* pAdrs, BSTR Addrtype, BSTR Comment) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  // Checked before anything is stored, so a refused call leaves the object as it was.
  if (!pAdm || !pAdrs) return hr = E_INVALIDARG;
  adm_.Hold(pAdm);
  addresses_ = pAdrs;
  SetKeyField(type_, Addrtype);
  SetKeyField(comment_, Comment);
  return hr;
}

HRESULT GatewayAddress::get_Address(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Address", hr);
  return hr = GetText(type_, pVal);
}

HRESULT GatewayAddress::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  return hr = GetText(comment_, pVal);
}

HRESULT GatewayAddress::get_GatewayUsers(IGatewayUsers** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_GatewayUsers", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  // Not cached: every read makes a collection of its own.
  zt::com::ComPtr<IGatewayUsers> users;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::GatewayUsers), &users))) return hr;
  // The new collection gets this address as its parent, passed as the interface and not as the
  // class. If that fails, the smart pointer releases the collection and *pVal stays null.
  if (FAILED(hr = HandOverChild(users.Get(), adm_.Get(), static_cast<IGatewayAddress*>(this)))) return hr;
  *pVal = users.Detach();
  return hr;
}

HRESULT GatewayAddressesView::Create(IAdministrator* pAdm, IGatewayAddresses* pAdr) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (!pAdr) return hr = E_INVALIDARG;
  // The view is attached to root and collection before the first item is appended.
  if (FAILED(hr = Attach(pAdm, pAdr))) return hr;
  for (const AddressRow& row : kAddresses) {
    // These strings last for one round of the loop; the address keeps its own copies in its char
    // arrays.
    OwnedBstr type(row.type), comment(row.comment);
    hr = AppendItem(CoClassOf(CoClassId::GatewayAddress), [&](IGatewayAddress* address) {
      return address->Create(pAdm, pAdr, type.get(), comment.get());
    });
    // Leaves the loop without returning, so the cursor is set on this path too. Rows appended
    // before the failure are not removed here, and the failure code goes to the caller.
    if (FAILED(hr)) break;
  }
  // Puts the view on the first row of the table, "OMGW".
  cursor_.cursor = 0;
  return hr;
}

}  // namespace zt::admin
