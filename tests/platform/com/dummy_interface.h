// A small dual interface and class for the COM tests, written the way the
// object model writes its own.
#ifndef ZT_TESTS_PLATFORM_COM_DUMMY_INTERFACE_H
#define ZT_TESTS_PLATFORM_COM_DUMMY_INTERFACE_H

#include "platform/com/dispatch.h"

// {5A7E0001-4C1D-4E2A-9B3F-00112233AA01}
inline constexpr IID IID_IDummy = {0x5A7E0001, 0x4C1D, 0x4E2A,
                                   {0x9B, 0x3F, 0x00, 0x11, 0x22, 0x33, 0xAA, 0x01}};
// {5A7E0002-4C1D-4E2A-9B3F-00112233AA02}
inline constexpr CLSID CLSID_Dummy = {0x5A7E0002, 0x4C1D, 0x4E2A,
                                      {0x9B, 0x3F, 0x00, 0x11, 0x22, 0x33, 0xAA, 0x02}};
// {5A7E0003-4C1D-4E2A-9B3F-00112233AA03}: aggregatable twin
inline constexpr CLSID CLSID_DummyAggregatable = {
    0x5A7E0003, 0x4C1D, 0x4E2A, {0x9B, 0x3F, 0x00, 0x11, 0x22, 0x33, 0xAA, 0x03}};
// {5A7E0004-4C1D-4E2A-9B3F-00112233AA04}
inline constexpr GUID LIBID_DummyLib = {0x5A7E0004, 0x4C1D, 0x4E2A,
                                        {0x9B, 0x3F, 0x00, 0x11, 0x22, 0x33, 0xAA, 0x04}};

struct IDummy;

#define IDUMMY_MEMBERS(X)                                                              \
  X(propget, 1, Name, 0, "The name", (BSTR * pVal))                                    \
  X(propput, 1, Name, 0, "The name", (BSTR newVal))                                    \
  X(method, 2, Add, 0, "Adds two numbers", (LONG a, LONG b, LONG * sum))               \
  X(method, 3, Fail, 0, "Fails with the given text", (BSTR text))                      \
  X(propget, 4, Calls, zt::com::kMemberHidden, nullptr, (SHORT * pVal))                \
  X(propget, 5, Peer, 0, "Another object", (IDummy * *ppPeer))                         \
  X(propputref, 5, Peer, 0, "Another object", (IDummy * peer))                         \
  X(propget, 7, Item, 0, "The text of an index", (VARIANT index, BSTR * pVal))         \
  X(method, 8, Scale, 0, "Scales a value in place", (double factor, double* value, LONG* calls))    \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr,            \
    (IUnknown * *ppEnum))

ZT_COM_DUAL_INTERFACE(IDummy, IDispatch, IDUMMY_MEMBERS)
ZT_COM_INTERFACE_INFO(IDummy, IID_IDummy, IDispatch, "A dummy for tests", IDUMMY_MEMBERS)

// Creates a dummy object (the class behind both CLSIDs).
HRESULT CreateDummy(IUnknown* outer, REFIID riid, void** ppv, bool aggregatable);
// Live dummy objects of the module that holds the implementation.
long DummyObjectsAlive();

#endif
