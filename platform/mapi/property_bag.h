// The store behind every in-memory property object (property data,
// messages, attachments): values by identifier with their access, named
// properties, and the IMAPIProp operations over them. Thread-safe.
#ifndef ZT_PLATFORM_MAPI_PROPERTY_BAG_H
#define ZT_PLATFORM_MAPI_PROPERTY_BAG_H
#pragma GCC visibility push(default)

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/stream.h"

namespace zt::mapi {

class PropertyBag {
 public:
  PropertyBag() = default;
  ~PropertyBag();
  PropertyBag(const PropertyBag&) = delete;
  PropertyBag& operator=(const PropertyBag&) = delete;

  // The IMAPIProp operations, with their contracts.
  HRESULT GetProps(LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values);
  HRESULT GetPropList(ULONG flags, LPSPropTagArray* tags);
  HRESULT SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems);
  HRESULT DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems);
  HRESULT GetNamesFromIDs(LPSPropTagArray* tags, LPGUID set, ULONG flags, ULONG* count,
                          LPMAPINAMEID** names);
  HRESULT GetIDsFromNames(ULONG count, LPMAPINAMEID* names, ULONG flags, LPSPropTagArray* tags);
  // Copies the values (all but the excluded, or only the included, by
  // identifier) to dest through its SetProps; named properties get the
  // dest's identifiers of the same names.
  HRESULT CopyTo(LPSPropTagArray exclude, LPSPropTagArray include, LPMAPIPROP dest, ULONG flags,
                 LPSPropProblemArray* problems);
  // A stream over a binary or string property (OpenProperty with
  // IID_IStream); what is written reaches the property on Commit and when
  // the stream is released. owner is kept alive by the stream.
  HRESULT OpenStream(IUnknown* owner, ULONG tag, ULONG flags, IStream** stream);

  // The IPropData operations.
  HRESULT SetObjAccess(ULONG access);
  HRESULT SetPropAccess(LPSPropTagArray tags, ULONG* access);
  HRESULT GetPropAccess(LPSPropTagArray* tags, ULONG** access);
  HRESULT AddObjProps(LPSPropTagArray tags, LPSPropProblemArray* problems);

  // For the objects built on the bag: stores a value whatever the access
  // (a copy), and reads the values out.
  HRESULT Put(const SPropValue& value);
  void Remove(ULONG propId);
  bool Has(ULONG propId);
  // All values, copied into one block (freed with MAPIFreeBuffer).
  HRESULT Snapshot(ULONG* count, LPSPropValue* values);
  bool Writable(ULONG propId);

 private:
  struct Item {
    LPSPropValue value = nullptr;  // own block
  };
  struct Named {
    GUID guid;
    ULONG kind;
    LONG lid;
    std::u16string name;
    ULONG id;
  };

  HRESULT PutLocked(const SPropValue& value);
  ULONG AccessOf(ULONG propId) const;
  const Named* FindNamed(const MAPINAMEID& name) const;
  const Named* NamedById(ULONG id) const;

  std::recursive_mutex mutex_;
  std::map<ULONG, Item> items_;
  std::map<ULONG, ULONG> access_;  // by identifier; absent: read-write
  std::vector<Named> named_;
  ULONG nextNamedId_ = MIN_NAMED_PROP_ID;
  ULONG objectAccess_ = IPROP_READWRITE;
};

// A problem array of the problems (null when there are none) in *out.
HRESULT MakeProblems(const std::vector<SPropProblem>& problems, LPSPropProblemArray* out);
// A tag array of the tags, in one new block.
HRESULT MakeTagArray(const std::vector<ULONG>& tags, LPSPropTagArray* out);
// The tags of a tag array, or none for null.
std::vector<ULONG> TagsOf(const SPropTagArray* tags);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
