/*
 * Expands the header's three member lists into the interface tables of the event log interfaces.
 */
#include "admin/model/interfaces/event_interfaces.h"

#include "admin/model/interfaces/server_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IEvents, "IEvents Interface", ZT_IEVENTS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IEvent, "IEvent Interface", ZT_IEVENT_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IEventsView, "IEventsView Interface", ZT_IEVENTSVIEW_MEMBERS)
