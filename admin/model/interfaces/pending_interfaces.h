// Interfaces that the root, the groups and the servers hand out but whose
// classes come later: declared with their IIDs only, so that the members
// returning them keep their slots and types. Each class's own header replaces its entry
// here with the full member list.
#ifndef ZT_ADMIN_MODEL_INTERFACES_PENDING_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_PENDING_INTERFACES_H

#include "admin/model/interfaces/coclass_table.h"
#include "platform/com/dispatch.h"

#define ZT_ADMIN_PENDING_INTERFACE(Iface)   \
  struct Iface : IDispatch {                \
   protected:                               \
    ~Iface() = default;                     \
  };                                        \
  ZT_COM_INTERFACE_TRAITS(Iface, IID_##Iface, IDispatch)

// The child collections of a server.

#undef ZT_ADMIN_PENDING_INTERFACE

#endif
