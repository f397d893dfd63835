// Compile-time facts about an interface: its IID and the interface it
// derives from, so that QueryInterface and the dispatch thunks find the IID
// of a C++ interface type. Every interface declares its facts with
// ZT_COM_INTERFACE_TRAITS at global scope.
#ifndef ZT_PLATFORM_COM_INTERFACE_TRAITS_H
#define ZT_PLATFORM_COM_INTERFACE_TRAITS_H
#pragma GCC visibility push(default)

#include "platform/com/guid.h"

namespace zt::com {

struct InterfaceInfo;

template <class I>
struct InterfaceTraits;  // undefined for types that are no interface

// Derived from nothing: the end of a base chain.
struct NoBase {};

template <class I>
concept ComInterface = requires { InterfaceTraits<I>::kIid; };

template <class I>
constexpr const IID& IidOf() {
  return InterfaceTraits<I>::kIid;
}

}  // namespace zt::com

#define ZT_COM_INTERFACE_TRAITS(Iface, IidConstant, BaseIface) \
  template <>                                                  \
  struct zt::com::InterfaceTraits<Iface> {                     \
    static constexpr const IID& kIid = IidConstant;            \
    using Base = BaseIface;                                    \
  };

#pragma GCC visibility pop
#endif
