// IUnknown: the root of every interface. Interfaces are abstract classes in
// the slot order of their Windows declaration; objects delete themselves in
// Release, so the destructor is never called through an interface.
#ifndef ZT_PLATFORM_COM_UNKNOWN_H
#define ZT_PLATFORM_COM_UNKNOWN_H
#pragma GCC visibility push(default)

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/types.h"

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000,
                                     {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  // Stores an added reference to the interface riid in *ppv and returns S_OK,
  // or stores null and returns E_NOINTERFACE; E_POINTER when ppv is null.
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  // Return the new reference count (informational only).
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

#pragma GCC visibility pop
#endif
