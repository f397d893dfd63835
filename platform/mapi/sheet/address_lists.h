// What the address dialog lists: the containers of an address book's
// hierarchy that a restriction lets through, the recipients of one
// container, and the recipients of the well, given back as an address list.
#ifndef ZT_PLATFORM_MAPI_SHEET_ADDRESS_LISTS_H
#define ZT_PLATFORM_MAPI_SHEET_ADDRESS_LISTS_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/mapi_memory.h"

namespace zt::mapi {

struct BrowsedContainer {
  std::string name;
  std::vector<BYTE> entryId;
  LONG depth = 0;
};

// The rows of the container's hierarchy table that pass the restriction
// (null: all), in the table's order.
HRESULT ReadContainers(LPMAPICONTAINER root, LPSRestriction restriction, std::vector<BrowsedContainer>* out);

// One recipient's property values, in a MAPI buffer of its own.
class Recipient {
 public:
  // A copy of the values; values of type PT_ERROR are left out.
  static HRESULT Copy(ULONG count, const SPropValue* values, Recipient* out);
  ULONG Count() const { return count_; }
  LPSPropValue Values() const { return values_.get(); }
  const SPropValue* Find(ULONG tag) const;
  // The display name, or what stands for it when there is none.
  std::string Name() const;
  bool SameEntry(const Recipient& other) const;
  // The recipient's type set (or replaced) to the well's.
  HRESULT WithRecipientType(ULONG type);

 private:
  struct Free {
    void operator()(SPropValue* values) const { MAPIFreeBuffer(values); }
  };
  std::unique_ptr<SPropValue, Free> values_;
  ULONG count_ = 0;
};

// The recipients of the container's contents table that pass the
// restriction (null: all), in the table's order.
HRESULT ReadRecipients(LPMAPICONTAINER container, LPSRestriction restriction, std::vector<Recipient>* out);

// The entries of an address list (null: none) as recipients.
HRESULT RecipientsOf(const ADRLIST* list, std::vector<Recipient>* out);
// A new address list of copies of the recipients, each entry's values a
// buffer of its own (FreePadrlist frees it).
HRESULT MakeAdrList(const std::vector<Recipient>& recipients, LPADRLIST* out);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
