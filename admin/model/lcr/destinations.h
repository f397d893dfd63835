// Destinations: the number prefixes of one zone, cached by the zone;
// Destination: a private copy of one of them; DestinationsView: an index
// view over them.
#ifndef ZT_ADMIN_MODEL_LCR_DESTINATIONS_H
#define ZT_ADMIN_MODEL_LCR_DESTINATIONS_H

#include "admin/model/lcr/lcr_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Destination final : public LcrRecordItem<Destination, IDestination, LcrDestination> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Destination;
  // A new destination: a fax number outside.
  static void Clear(LcrDestination* dest);

  HRESULT GetDest(LONG* pRate) override { return RecordHandle(pRate); }
  HRESULT get_Index(INT* pVal) override;
  HRESULT put_Index(INT newVal) override;
  HRESULT get_Type(BSTR* pVal) override;
  HRESULT put_Type(BSTR newVal) override;
  HRESULT get_Prefix(BSTR* pVal) override;
  HRESULT put_Prefix(BSTR newVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT get_External(LONG* pVal) override;
  HRESULT put_External(LONG newVal) override;

 private:
  // Stores the value cut to the field; one holding `separator` (which
  // would split the stored value elsewhere) is refused.
  template <size_t N>
  HRESULT PutText(char (&field)[N], BSTR value, char separator, const char* what);
};

class Destinations final
    : public LcrRecords<Destinations, IDestinations, IDestination, IDestinationsView, LcrDestination> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Destinations;
  static constexpr CoClassId kItemClass = CoClassId::Destination;
  static constexpr CoClassId kViewClass = CoClassId::DestinationsView;
  static std::vector<LcrDestination>& Array(ZoneEntry& entry) { return entry.destinations; }
  static HRESULT ItemRecord(IDestination* item, LONG* handle) { return item->GetDest(handle); }
  // The table holds no more destinations than it reads back.
  HRESULT CheckAppend();
};

class DestinationsView final
    : public LcrIndexView<DestinationsView, IDestinationsView, IDestination, IDestinations> {
 public:
  static constexpr CoClassId kClassId = CoClassId::DestinationsView;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
