// The outgoing interfaces of an object: a container asks its connection
// point container for the point of an event interface and advises its sink
// there. Slot order of the Windows declarations.
#ifndef ZT_PLATFORM_COM_CONNECTION_POINTS_H
#define ZT_PLATFORM_COM_CONNECTION_POINTS_H
#pragma GCC visibility push(default)

#include "platform/com/interfaces.h"
#include "platform/com/ole_types.h"

// A point is handed out only by objects that have event interfaces.
struct IConnectionPoint;

inline constexpr IID IID_IConnectionPointContainer = {0xB196B284, 0xBAB4, 0x101A,
                                                      {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnectionPoints = {0xB196B285, 0xBAB4, 0x101A,
                                                  {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

struct IEnumConnectionPoints : IUnknown {
  // Up to cConnections points; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) = 0;
  virtual HRESULT Skip(ULONG cConnections) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** ppEnum) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
  // CONNECT_E_NOCONNECTION when the object has no point for riid.
  virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

ZT_COM_INTERFACE_TRAITS(IEnumConnectionPoints, IID_IEnumConnectionPoints, IUnknown)
ZT_COM_INTERFACE_TRAITS(IConnectionPointContainer, IID_IConnectionPointContainer, IUnknown)

#pragma GCC visibility pop
#endif
