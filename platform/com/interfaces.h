// The OLE Automation interfaces the object model implements or calls, in
// the slot order of their Windows declarations.
#ifndef ZT_PLATFORM_COM_INTERFACES_H
#define ZT_PLATFORM_COM_INTERFACES_H
#pragma GCC visibility push(default)

#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/interface_traits.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

// Type information is not carried; the type is named so that IDispatch keeps
// its Windows shape.
struct ITypeInfo;

// The first three IIDs differ only in Data1 and share the tail C000-000000000046; this one reads
// {00020400-0000-0000-C000-000000000046} as text. Clients compare all 16 bytes, so the values must
// not change.
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000,
                                      {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000,
                                         {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B,
                                              {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B,
                                       {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ICreateErrorInfo = {0x22F03340, 0x547D, 0x101B,
                                             {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

// Bit flags for the wFlags argument of Invoke. A caller may combine them: 0x3 asks for a method or
// a property read where its syntax cannot tell the two apart.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// What GetIDsOfNames stores for a name it does not know.
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
// Names the new value in a property put: the caller passes it as a named argument with this ID.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
// The member that returns a collection's enumerator, which For Each loops ask for.
inline constexpr DISPID DISPID_NEWENUM = -4;

// Because of the reversed order, positional argument i is at rgvarg[cArgs - 1 - i]: in a call with
// (a, b), b is rgvarg[0] and a is rgvarg[1]. Named arguments come first in the array, and
// rgdispidNamedArgs[k] identifies rgvarg[k] for k below cNamedArgs.
struct DISPPARAMS {
  VARIANTARG* rgvarg;  // arguments, last one first
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// Filled by Invoke when it returns DISP_E_EXCEPTION. The caller then owns the three strings and
// frees them.
struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  // When not null, the caller runs this first to have the remaining fields filled in.
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

// Callers reach methods by vtable slot, so the order and signatures here are a binary contract;
// the new methods follow those of IUnknown. The protected, non-virtual destructor adds no slot and
// stops code from deleting an object through an interface pointer instead of calling Release.
struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  // rgszNames[0] is the member; further entries name its parameters.
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                DISPID* rgDispId) = 0;
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                         DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                         UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};

struct IEnumVARIANT : IUnknown {
  // Stores up to celt items; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  // The copy starts at the current position and then moves independently.
  virtual HRESULT Clone(IEnumVARIANT** ppEnum) = 0;

 protected:
  ~IEnumVARIANT() = default;
};

struct IClassFactory : IUnknown {
  // A non-null pUnkOuter asks for aggregation; a class without support for it answers
  // CLASS_E_NOAGGREGATION.
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};

struct ISupportErrorInfo : IUnknown {
  // S_OK when the interface riid sets error information, else S_FALSE.
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

// Each returned string is a new BSTR that the caller frees.
struct IErrorInfo : IUnknown {
  virtual HRESULT GetGUID(GUID* pGUID) = 0;
  virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
  virtual HRESULT SetGUID(REFGUID rguid) = 0;
  virtual HRESULT SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT SetDescription(LPOLESTR szDescription) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR szHelpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD dwHelpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

// A new interface needs its own entry here, since IidOf does not compile without one. The third
// argument links the base chain, for example IDispatch to IUnknown to NoBase.
ZT_COM_INTERFACE_TRAITS(IUnknown, IID_IUnknown, zt::com::NoBase)
ZT_COM_INTERFACE_TRAITS(IDispatch, IID_IDispatch, IUnknown)
ZT_COM_INTERFACE_TRAITS(IEnumVARIANT, IID_IEnumVARIANT, IUnknown)
ZT_COM_INTERFACE_TRAITS(IClassFactory, IID_IClassFactory, IUnknown)
ZT_COM_INTERFACE_TRAITS(ISupportErrorInfo, IID_ISupportErrorInfo, IUnknown)
ZT_COM_INTERFACE_TRAITS(IErrorInfo, IID_IErrorInfo, IUnknown)
ZT_COM_INTERFACE_TRAITS(ICreateErrorInfo, IID_ICreateErrorInfo, IUnknown)

#pragma GCC visibility pop
#endif
