// Events: the event log of one server's host, read through a lambda client
// of its own; nothing of the log is held, every Count asks the host. And
// EventsView, its index view, which walks the log by record number.
#ifndef ZT_ADMIN_MODEL_EVENTS_EVENTS_H
#define ZT_ADMIN_MODEL_EVENTS_EVENTS_H

#include "admin/model/interfaces/event_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/index_view.h"
#include "admin/model/pattern/own_client.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Events final : public CollectionBase<Events, IEvents> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Events;

  HRESULT get_Count(LONG* pVal) override;
  HRESULT get_Item(LONG Index, IEvent** pVal) override;
  HRESULT get_CreateView(IEventsView** pVal) override;
  HRESULT Create(IAdministrator* pAdm, IServer* pServer) override;
  HRESULT GetClient(LONG* pClnt) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;

 private:
  OwnClient lambda_;
};

class EventsView final : public IndexView<EventsView, IEventsView, IEvent, IEvents> {
  friend IndexView;

 public:
  static constexpr CoClassId kClassId = CoClassId::EventsView;


 private:
  // GetNext reads the count only once the cursor reaches the count last read.
  HRESULT Recount(CursorMove move);
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
