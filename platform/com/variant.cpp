/*
 * Implements the VARIANT functions from three steps: a check of the type tag, a borrowed bitwise
 * copy of the value, and TakeOwnership, which gives that copy its own string or reference. The
 * copy and conversion functions complete the new value in a local and clear dest only afterwards,
 * so src may depend on what dest holds. Numeric conversion passes through a long double: NumberOf
 * or TextToNumber produces it, and NumberToType range-checks it for the target. NumberToText
 * formats from the variant itself. Nothing is kept between calls.
 */
#include "platform/com/variant.h"

#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <strings.h>

#include "platform/com/ansi.h"
#include "platform/com/interfaces.h"

namespace {

bool IsKnownScalar(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8:
    case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL:
    case VT_UNKNOWN: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8:
    case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

// VT_VARIANT is accepted only together with VT_BYREF, while VT_EMPTY and VT_NULL are refused with
// it, having no value to point at. Other flags survive the mask, so VT_ARRAY | VT_I4 matches no
// scalar and is rejected.
bool IsKnown(VARTYPE vt) {
  if (vt & VT_BYREF) {
    VARTYPE base = vt & ~VT_BYREF;
    return base == VT_VARIANT || (IsKnownScalar(base) && base != VT_EMPTY && base != VT_NULL);
  }
  return IsKnownScalar(vt);
}

// Copies the value a VT_BYREF variant points at into a plain variant; the
// copy does not own anything yet.
HRESULT Dereference(const VARIANT* src, VARIANT* out) {
  VARTYPE base = src->vt & ~VT_BYREF;
  VariantInit(out);
  // The pointer members share one union slot, so this single test covers every case of the switch.
  if (!src->byref) return E_INVALIDARG;
  switch (base) {
    case VT_I2: case VT_BOOL: out->iVal = *src->piVal; break;
    case VT_I4: case VT_ERROR: case VT_INT: out->lVal = *src->plVal; break;
    case VT_R4: out->fltVal = *src->pfltVal; break;
    case VT_R8: case VT_DATE: out->dblVal = *src->pdblVal; break;
    case VT_BSTR: out->bstrVal = *src->pbstrVal; break;
    case VT_DISPATCH: out->pdispVal = *src->ppdispVal; break;
    case VT_UNKNOWN: out->punkVal = *src->ppunkVal; break;
    case VT_I1: out->cVal = *src->pcVal; break;
    case VT_UI1: out->bVal = *src->pbVal; break;
    case VT_UI2: out->uiVal = *src->puiVal; break;
    case VT_UI4: case VT_UINT: out->ulVal = *src->pulVal; break;
    case VT_I8: out->llVal = *src->pllVal; break;
    case VT_UI8: out->ullVal = *src->pullVal; break;
    // A reference to a variant that is itself a reference is followed to the end: VT_BYREF |
    // VT_VARIANT to VT_BYREF | VT_I4 to 7 gives a plain VT_I4 of 7. The inner variant brings its
    // own tag, hence the return before vt is set from base.
    case VT_VARIANT:
      if (src->pvarVal->vt & VT_BYREF) return Dereference(src->pvarVal, out);
      *out = *src->pvarVal;
      return S_OK;
    default: return DISP_E_BADVARTYPE;
  }
  out->vt = base;
  return S_OK;
}

// Adds what a bitwise copy must own on its own.
HRESULT TakeOwnership(VARIANT* v) {
  switch (v->vt) {
    case VT_BSTR:
      if (v->bstrVal) {
        // Copies by stored length, not up to a terminator, so embedded null characters survive. A
        // null BSTR stays null.
        BSTR copy = SysAllocStringLen(v->bstrVal, SysStringLen(v->bstrVal));
        if (!copy) return E_OUTOFMEMORY;
        v->bstrVal = copy;
      }
      return S_OK;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->AddRef();
      return S_OK;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->AddRef();
      return S_OK;
    default:
      return S_OK;
  }
}

// Numbers are exchanged through a double (exact for every 32-bit value) or,
// for the 64-bit types, through long long values.
bool IsInteger(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_INT: case VT_UINT: case VT_I8: case VT_UI8: case VT_BOOL: case VT_ERROR:
      return true;
    default:
      return false;
  }
}

bool IsNumeric(VARTYPE vt) { return IsInteger(vt) || vt == VT_R4 || vt == VT_R8 || vt == VT_DATE; }

long double NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: return 0;
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    // True is stored as -1 and read as that number, so it converts to -1 as VT_I4 but overflows as
    // VT_UI1.
    case VT_I2: case VT_BOOL: return v.iVal;
    case VT_UI2: return v.uiVal;
    case VT_I4: case VT_INT: case VT_ERROR: return v.lVal;
    case VT_UI4: case VT_UINT: return v.ulVal;
    case VT_I8: return static_cast<long double>(v.llVal);
    case VT_UI8: return static_cast<long double>(v.ullVal);
    case VT_R4: return v.fltVal;
    case VT_R8: case VT_DATE: return v.dblVal;
    default: return 0;
  }
}

// Rounds half to even, as automation does.
long double RoundEven(long double x) {
  long double r = std::nearbyintl(x);  // default rounding mode: to nearest, ties to even
  return r;
}

template <class T>
bool FitInteger(long double x, T* out) {
  // Rounding comes before the range check, so the limits apply to the final integer. For VT_UI1,
  // 255.4 becomes 255 and fits, 255.5 becomes 256 and fails, and -0.5 becomes 0 and fits. The
  // finite test also stops NaN, which would pass both comparisons.
  long double r = RoundEven(x);
  if (!std::isfinite(r) || r < static_cast<long double>(std::numeric_limits<T>::min()) ||
      r > static_cast<long double>(std::numeric_limits<T>::max()))
    return false;
  *out = static_cast<T>(r);
  return true;
}

HRESULT NumberToType(long double x, VARTYPE vt, VARIANT* out) {
  VariantInit(out);
  bool ok = true;
  switch (vt) {
    case VT_I1: ok = FitInteger(x, &out->cVal); break;
    case VT_UI1: ok = FitInteger(x, &out->bVal); break;
    case VT_I2: ok = FitInteger(x, &out->iVal); break;
    case VT_UI2: ok = FitInteger(x, &out->uiVal); break;
    case VT_I4: case VT_INT: ok = FitInteger(x, &out->lVal); break;
    case VT_UI4: case VT_UINT: ok = FitInteger(x, &out->ulVal); break;
    case VT_I8: ok = FitInteger(x, &out->llVal); break;
    case VT_UI8: ok = FitInteger(x, &out->ullVal); break;
    // Tests the unrounded number, so 0.4 is true although it would become 0 as an integer.
    case VT_BOOL: out->boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_R4:
      // Written as "not above the limit" so that NaN, for which the comparison is false, is
      // reported as overflow along with 1e39 and infinity.
      ok = std::fabs(x) <= std::numeric_limits<float>::max();
      out->fltVal = static_cast<float>(x);
      break;
    case VT_R8: case VT_DATE:
      ok = std::isfinite(static_cast<double>(x));
      out->dblVal = static_cast<double>(x);
      break;
    default: return DISP_E_BADVARTYPE;
  }
  if (!ok) return DISP_E_OVERFLOW;
  // The tag is set last: after an error out is still VT_EMPTY, and a later VariantClear finds
  // nothing to free.
  out->vt = vt;
  return S_OK;
}

HRESULT TextToNumber(BSTR text, long double* out, bool allowBool) {
  std::string s = zt::com::BstrToAnsi(text);
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return DISP_E_TYPEMISMATCH;
  s = s.substr(b, e - b + 1);
  if (allowBool) {
    if (strcasecmp(s.c_str(), "true") == 0) {
      *out = -1;
      return S_OK;
    }
    if (strcasecmp(s.c_str(), "false") == 0) {
      *out = 0;
      return S_OK;
    }
  }
  // Only decimal numbers: no hexadecimal, infinity or NaN spellings.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
          c == 'e' || c == 'E'))
      return DISP_E_TYPEMISMATCH;
  char* end = nullptr;
  // strtold sets errno on a range error but does not reset it, so an old ERANGE must be cleared
  // first. ERANGE is also possible for numbers too small to represent; the isinf test below lets
  // those through as tiny values or zero.
  errno = 0;
  long double x = std::strtold(s.c_str(), &end);
  // The whole text must be consumed: "1-2" passes the character filter, but strtold stops at the
  // minus sign, which makes it a type mismatch.
  if (end == s.c_str() || *end != '\0') return DISP_E_TYPEMISMATCH;
  if (errno == ERANGE && std::isinf(x)) return DISP_E_OVERFLOW;
  *out = x;
  return S_OK;
}

HRESULT NumberToText(const VARIANT& v, USHORT flags, VARIANT* out) {
  char buf[64];
  if (v.vt == VT_BOOL) {
    if (flags & VARIANT_ALPHABOOL)
      std::snprintf(buf, sizeof buf, "%s", v.boolVal ? "True" : "False");
    else
      std::snprintf(buf, sizeof buf, "%d", v.boolVal ? -1 : 0);
  } else if (v.vt == VT_I8) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v.llVal));
  } else if (v.vt == VT_UI8) {
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v.ullVal));
  } else if (IsInteger(v.vt)) {
    std::snprintf(buf, sizeof buf, "%.0Lf", NumberOf(v));
  } else if (v.vt == VT_R4) {
    // Seven digits hide the float's binary error: 0.1f prints as 0.1, where 15 digits would show
    // 0.100000001490116.
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v.fltVal));
  } else {
    // VT_DATE arrives here too and is written as its plain day number, not as a calendar date.
    std::snprintf(buf, sizeof buf, "%.15G", v.dblVal);
  }
  VariantInit(out);
  out->bstrVal = zt::com::AnsiToBstr(buf);
  if (!out->bstrVal) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  return S_OK;
}

}  // namespace

void VariantInit(VARIANTARG* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  // dest of the copy and conversion functions also passes through here, so a variant must be
  // initialised before its first use: a random tag would either be refused or have a stray pointer
  // freed.
  if (!IsKnown(v->vt)) return DISP_E_BADVARTYPE;
  switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_DISPATCH: if (v->pdispVal) v->pdispVal->Release(); break;
    case VT_UNKNOWN: if (v->punkVal) v->punkVal->Release(); break;
    default: break;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if (!IsKnown(src->vt)) return DISP_E_BADVARTYPE;
  // Acquires before releasing: if dest holds the last reference that keeps src's object alive,
  // clearing dest first would destroy what is about to be copied. Should TakeOwnership fail, copy
  // still holds src's own string pointer and is dropped without VariantClear, which would free
  // that string.
  VARIANT copy = *src;
  HRESULT hr = TakeOwnership(&copy);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  if (!IsKnown(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT value;
  HRESULT hr = Dereference(src, &value);
  if (FAILED(hr)) return hr;
  hr = TakeOwnership(&value);
  if (FAILED(hr)) return hr;
  // When dest is src it is a VT_BYREF variant, which owns nothing, so it can be overwritten
  // without clearing.
  if (dest != src) {
    hr = VariantClear(dest);
    if (FAILED(hr)) {
      VariantClear(&value);
      return hr;
    }
  }
  *dest = value;
  return S_OK;
}

// The order of the branches matters: an equal type is copied before any rule applies, and the
// VT_NULL test comes before the text and number branches, so that null is not taken for 0 or an
// empty string. flags has an effect only when a boolean becomes text.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsKnown(src->vt) || !IsKnownScalar(vt)) return DISP_E_BADVARTYPE;
  VARIANT value;  // src's value, not owned
  if (src->vt & VT_BYREF) {
    HRESULT hr = Dereference(src, &value);
    if (FAILED(hr)) return hr;
  } else {
    value = *src;
  }
  VARIANT result;  // owned
  VariantInit(&result);
  HRESULT hr = S_OK;
  if (value.vt == vt) {
    result = value;
    hr = TakeOwnership(&result);
  } else if (vt == VT_EMPTY) {
    // Anything converts to nothing.
  } else if (value.vt == VT_NULL || vt == VT_NULL) {
    hr = DISP_E_TYPEMISMATCH;
  } else if (vt == VT_BSTR) {
    if (value.vt == VT_EMPTY) {
      result.vt = VT_BSTR;
      result.bstrVal = SysAllocStringLen(nullptr, 0);
      if (!result.bstrVal) hr = E_OUTOFMEMORY;
    } else if (IsNumeric(value.vt)) {
      hr = NumberToText(value, flags, &result);
    } else {
      hr = DISP_E_TYPEMISMATCH;
    }
  } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    IUnknown* unk = value.vt == VT_DISPATCH ? static_cast<IUnknown*>(value.pdispVal)
                    : value.vt == VT_UNKNOWN ? value.punkVal
                                             : nullptr;
    if (value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN) {
      hr = DISP_E_TYPEMISMATCH;
    } else if (!unk) {
      result.vt = vt;
      result.punkVal = nullptr;
    } else {
      void* p = nullptr;
      // Asks the object instead of casting, since an IUnknown pointer need not point at its
      // IDispatch part. The reference QueryInterface adds passes to result, so no AddRef follows.
      hr = unk->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &p);
      if (SUCCEEDED(hr)) {
        result.vt = vt;
        if (vt == VT_DISPATCH)
          result.pdispVal = static_cast<IDispatch*>(p);
        else
          result.punkVal = static_cast<IUnknown*>(p);
      } else {
        hr = DISP_E_TYPEMISMATCH;
      }
    }
  } else if (vt == VT_ERROR && value.vt != VT_I4 && value.vt != VT_UI4) {
    hr = DISP_E_TYPEMISMATCH;
  } else if (IsNumeric(value.vt) || value.vt == VT_EMPTY) {
    // VT_EMPTY counts as 0 here, giving 0 for a number and False for a boolean.
    hr = NumberToType(NumberOf(value), vt, &result);
  } else if (value.vt == VT_BSTR) {
    long double x = 0;
    hr = TextToNumber(value.bstrVal, &x, true);
    if (SUCCEEDED(hr)) hr = NumberToType(x, vt, &result);
  } else {
    // An interface pointer bound for a number ends here; the object is not asked for a default
    // property.
    hr = DISP_E_TYPEMISMATCH;
  }
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  // src's type was checked at the top, so clearing it cannot fail. A separate dest may carry a
  // type VariantClear refuses, in which case the finished result is released and dest stays as it
  // was.
  if (dest == src) {
    VariantClear(dest);
  } else {
    hr = VariantClear(dest);
    if (FAILED(hr)) {
      VariantClear(&result);
      return hr;
    }
  }
  *dest = result;
  return S_OK;
}
