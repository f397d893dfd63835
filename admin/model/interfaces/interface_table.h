// The object model's interfaces refer to each other (the root hands out
// groups, a group's Load takes the root), so an interface's traits and its
// member table cannot be defined at one place in a header. Here the traits
// are declared in the interface's header and the member table, built from
// the same member list with the dispatch rows of platform/com, is defined
// in the interface's source file, where every type it names is complete.
#ifndef ZT_ADMIN_MODEL_INTERFACES_INTERFACE_TABLE_H
#define ZT_ADMIN_MODEL_INTERFACES_INTERFACE_TABLE_H

#include "admin/model/interfaces/coclass_table.h"
#include "platform/com/dispatch.h"

// In the header, after ZT_COM_DUAL_INTERFACE(Iface, ...): IID_<Iface> comes
// from the class table.
#define ZT_ADMIN_INTERFACE_TRAITS(Iface, BaseIface)            \
  template <>                                                  \
  struct zt::com::InterfaceTraits<Iface> {                     \
    static constexpr const IID& kIid = IID_##Iface;            \
    using Base = BaseIface;                                    \
    static const ::zt::com::InterfaceInfo& Info();             \
  };

// In the source file: the member table that IDispatch and the type
// library's description read.
#define ZT_ADMIN_INTERFACE_TABLE(Iface, helpText, MEMBERS)                                    \
  const ::zt::com::InterfaceInfo& zt::com::InterfaceTraits<Iface>::Info() {                  \
    using ZtDispatchInterface = Iface;                                                        \
    static constexpr ::zt::com::DispatchMember kMembers[] = {MEMBERS(ZT_COM_DISPATCH_ROW)};   \
    static constexpr ::zt::com::InterfaceInfo kInfo{#Iface, &IID_##Iface, helpText, kMembers, \
                                                    sizeof kMembers / sizeof kMembers[0]};    \
    return kInfo;                                                                             \
  }

#endif
