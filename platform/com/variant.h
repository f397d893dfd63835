// VARIANT: the tagged value of automation calls, with the types the object
// model's interfaces pass (integers, reals, DATE, BSTR, booleans, error codes,
// interface pointers and references to them). Arrays, currency and decimal
// values are not carried: conversions to or from them fail with
// DISP_E_BADVARTYPE.
#ifndef ZT_PLATFORM_COM_VARIANT_H
#define ZT_PLATFORM_COM_VARIANT_H
#pragma GCC visibility push(default)

#include "platform/com/bstr.h"
#include "platform/com/hresult.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"

struct IDispatch;

using VARTYPE = USHORT;
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    char cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    LONGLONG* pllVal;
    float* pfltVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    DATE* pdate;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    void* byref;
    char* pcVal;
    USHORT* puiVal;
    ULONG* pulVal;
    ULONGLONG* pullVal;
    INT* pintVal;
    UINT* puintVal;
  };
};
using VARIANTARG = VARIANT;

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x1;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x2;

// Sets the type to VT_EMPTY without looking at the old contents.
void VariantInit(VARIANTARG* v);
// Frees what the variant owns (BSTR, interface reference; never what a
// VT_BYREF points at) and sets it to VT_EMPTY. DISP_E_BADVARTYPE for a type
// it does not know (the variant is left as it was).
HRESULT VariantClear(VARIANTARG* v);
// Clears dest, then makes it an independent copy of src (BSTRs copied,
// interfaces AddRef'ed). src == dest is allowed and does nothing.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// As VariantCopy, but a VT_BYREF source is copied as the value it points at.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);
// Converts src (after dereferencing a VT_BYREF) to type vt into dest, which
// may be src itself. Numbers convert with round-half-to-even and range
// checks (DISP_E_OVERFLOW); texts parse as numbers or "True"/"False"
// (DISP_E_TYPEMISMATCH); VT_NULL converts to nothing but itself. On failure
// dest is unchanged.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);

#pragma GCC visibility pop
#endif
