/*
 * Hands a mail client an address book that does little work itself: opening and comparing entry
 * ids go to shared helpers together with the session's host, and preparing recipients goes to the
 * host directly. The remaining interface members are there to complete the interface and share one
 * refusal. CreateAddressBook is the way in, since the class is local to this file. The object
 * counts a reference on its owner but keeps the host as a plain pointer, so the host must stay
 * valid for as long as calls can arrive.
 */
#include "platform/mapi/address_book.h"

#include "platform/com/com_object.h"

namespace zt::mapi {
namespace {

class __attribute__((visibility("hidden"))) AddressBook final
    : public zt::com::ComObject<AddressBook, IAddrBook> {
 public:
  // The owner is used without a test, so it must not be null; CreateAddressBook checks that before
  // it makes the object.
  AddressBook(SupportHost* host, IUnknown* owner) : host_(host), owner_(owner) { owner_->AddRef(); }
  // Gives back the one reference the constructor took, which may be the owner's last.
  ~AddressBook() override { owner_->Release(); }

  // The arguments pass through unchecked, so what counts as a valid entry id is decided in
  // OpenEntryThrough.
  HRESULT OpenEntry(ULONG cb, LPENTRYID id, LPCIID iid, ULONG flags, ULONG* type,
                    LPUNKNOWN* unk) override {
    return OpenEntryThrough(host_, cb, id, iid, flags, type, unk);
  }
  HRESULT CompareEntryIDs(ULONG cb1, LPENTRYID id1, ULONG cb2, LPENTRYID id2, ULONG flags,
                          ULONG* result) override {
    return CompareEntryIdsThrough(host_, cb1, id1, cb2, id2, flags, result);
  }
  HRESULT PrepareRecips(ULONG flags, LPSPropTagArray tags, LPADRLIST recipients) override {
    // Only the recipient list is tested here; flags and tags reach the host as they came.
    if (recipients == nullptr) return MAPI_E_INVALID_PARAMETER;
    return host_->PrepareRegisteredRecips(flags, tags, recipients);
  }

  // This and the other refusals leave their output parameters unwritten, so a caller must look at
  // the result before it reads them.
  HRESULT Advise(ULONG, LPENTRYID, ULONG, LPMAPIADVISESINK, ULONG*) override { return No(); }
  HRESULT Unadvise(ULONG) override { return No(); }
  HRESULT CreateOneOff(LPSTR, LPSTR, LPSTR, ULONG, ULONG*, LPENTRYID*) override { return No(); }
  HRESULT NewEntry(ULONG, ULONG, ULONG, LPENTRYID, ULONG, LPENTRYID, ULONG*, LPENTRYID*) override {
    return No();
  }
  HRESULT ResolveName(ULONG, ULONG, LPSTR, LPADRLIST) override { return No(); }
  HRESULT Address(ULONG*, LPADRPARM, LPADRLIST*) override { return No(); }
  HRESULT Details(ULONG*, LPFNDISMISS, LPVOID, ULONG, LPENTRYID, LPFNBUTTON, LPVOID, LPSTR,
                  ULONG) override { return No(); }
  HRESULT RecipOptions(ULONG, ULONG, LPADRENTRY) override { return No(); }
  HRESULT QueryDefaultRecipOpt(LPSTR, ULONG, ULONG*, LPSPropValue*) override { return No(); }
  HRESULT GetPAB(ULONG*, LPENTRYID*) override { return No(); }
  HRESULT SetPAB(ULONG, LPENTRYID) override { return No(); }
  HRESULT GetDefaultDir(ULONG*, LPENTRYID*) override { return No(); }
  HRESULT SetDefaultDir(ULONG, LPENTRYID) override { return No(); }
  HRESULT GetSearchPath(ULONG, LPSRowSet*) override { return No(); }
  HRESULT SetSearchPath(ULONG, LPSRowSet) override { return No(); }

  // IMAPIProp: the address book keeps no properties here.
  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR*) override { return No(); }
  HRESULT SaveChanges(ULONG) override { return No(); }
  HRESULT GetProps(LPSPropTagArray, ULONG, ULONG*, LPSPropValue*) override { return No(); }
  HRESULT GetPropList(ULONG, LPSPropTagArray*) override { return No(); }
  HRESULT OpenProperty(ULONG, LPCIID, ULONG, ULONG, LPUNKNOWN*) override { return No(); }
  HRESULT SetProps(ULONG, LPSPropValue, LPSPropProblemArray*) override { return No(); }
  HRESULT DeleteProps(LPSPropTagArray, LPSPropProblemArray*) override { return No(); }
  HRESULT CopyTo(ULONG, LPCIID, LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
                 LPSPropProblemArray*) override { return No(); }
  HRESULT CopyProps(LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
                    LPSPropProblemArray*) override { return No(); }
  HRESULT GetNamesFromIDs(LPSPropTagArray*, LPGUID, ULONG, ULONG*, LPMAPINAMEID**) override {
    return No();
  }
  HRESULT GetIDsFromNames(ULONG, LPMAPINAMEID*, ULONG, LPSPropTagArray*) override { return No(); }

 private:
  // The single answer of the unsupported members; a member that gains support stops calling it.
  static HRESULT No() { return MAPI_E_NO_SUPPORT; }

  // Not counted: nothing here keeps the host alive.
  SupportHost* host_;
  IUnknown* owner_;
};

}  // namespace

HRESULT CreateAddressBook(SupportHost* host, IUnknown* owner, LPADRBOOK* out) {
  // A refusal here leaves *out as it was, whereas running out of memory below stores null in it.
  if (out == nullptr || host == nullptr || owner == nullptr) return MAPI_E_INVALID_PARAMETER;
  *out = AddressBook::New(host, owner);
  return *out ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

}  // namespace zt::mapi
