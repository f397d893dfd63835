// Event: one record of a host's event log, read by its record number
// through the log's own lambda client and kept as it was read.
#ifndef ZT_ADMIN_MODEL_EVENTS_EVENT_H
#define ZT_ADMIN_MODEL_EVENTS_EVENT_H

#include "admin/model/interfaces/event_interfaces.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/records/lambda_records.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Event final : public ItemBase<Event, IEvent> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Event;

  HRESULT Load(LONG Index, IAdministrator* pAdm, IEvents* pEvents) override;
  HRESULT get_OriginatorID(BSTR* pVal) override;
  HRESULT get_OriginatorType(SHORT* pVal) override;
  HRESULT get_MessageClass(LONG* pVal) override;
  HRESULT get_MessageText(BSTR* pVal) override;
  HRESULT get_Severity(SHORT* pVal) override;
  HRESULT get_Time(DATE* pVal) override;

  // The check needs the Events collection besides the root.
  bool ParentPresent() const { return events_.Get() != nullptr; }

 private:

  zt::com::ComPtr<IEvents> events_;
  l_event_rec record_{};
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
