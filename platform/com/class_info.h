// The class information of an object: its coclass's type information and
// the IID of its default event interface. Slot order of the Windows
// declarations; type information is not carried (interfaces.h).
#ifndef ZT_PLATFORM_COM_CLASS_INFO_H
#define ZT_PLATFORM_COM_CLASS_INFO_H
#pragma GCC visibility push(default)

#include "platform/com/interfaces.h"
#include "platform/com/ole_types.h"

inline constexpr IID IID_IProvideClassInfo = {0xB196B283, 0xBAB4, 0x101A,
                                              {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IProvideClassInfo2 = {0xA6BC3AC0, 0xDBAA, 0x11CE,
                                               {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

struct IProvideClassInfo : IUnknown {
  virtual HRESULT GetClassInfo(ITypeInfo** ppTI) = 0;

 protected:
  ~IProvideClassInfo() = default;
};

struct IProvideClassInfo2 : IProvideClassInfo {
  // GUIDKIND_DEFAULT_SOURCE_DISP_IID: the default event interface (GUID_NULL
  // for a class without one); E_INVALIDARG for another kind.
  virtual HRESULT GetGUID(DWORD dwGuidKind, GUID* pGUID) = 0;

 protected:
  ~IProvideClassInfo2() = default;
};

ZT_COM_INTERFACE_TRAITS(IProvideClassInfo, IID_IProvideClassInfo, IUnknown)
ZT_COM_INTERFACE_TRAITS(IProvideClassInfo2, IID_IProvideClassInfo2, IProvideClassInfo)

#pragma GCC visibility pop
#endif
