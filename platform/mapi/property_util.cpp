/*
 * Copies, converts, compares, searches and measures MAPI property values, whose union member is
 * chosen by the type bits of the property tag. Copies are deep: a struct is first duplicated
 * bitwise, then each pointer in it is replaced by a block obtained through the caller's allocMore
 * and tied to the caller's object, so freeing that object frees the whole value. Because of this,
 * a failed copy leaves its partial blocks to the object and does not release them itself. Results
 * reach the output struct only after every step has succeeded. Comparisons return -1, 0 or 1, sort
 * null first and ignore letter case in strings.
 */
#include "platform/mapi/property_util.h"

#include <cstring>
#include <string>

#include "platform/com/ansi.h"

namespace {

// Copies count elements bitwise into one new block linked to object. Pointers inside the elements
// still refer to the source afterwards, so callers with nested data must replace them.
template <class T>
SCODE CopyArray(T** dest, const T* src, ULONG count, LPALLOCATEMORE allocMore, LPVOID object) {
  *dest = nullptr;
  // An empty array becomes a null pointer without an allocation, whatever src holds. Only a
  // nonzero count with a null src is an error.
  if (count == 0) return S_OK;
  if (src == nullptr) return MAPI_E_INVALID_PARAMETER;
  size_t bytes = sizeof(T) * static_cast<size_t>(count);
  // The allocator takes a 32-bit size, so a larger product has to be refused before the cast below
  // would truncate it.
  if (bytes > 0xFFFFFFFFu) return MAPI_E_NOT_ENOUGH_MEMORY;
  void* block = nullptr;
  SCODE sc = allocMore(static_cast<ULONG>(bytes), object, &block);
  if (FAILED(sc)) return sc;
  std::memcpy(block, src, bytes);
  *dest = static_cast<T*>(block);
  return S_OK;
}

SCODE CopyString(LPSTR* dest, const char* src, LPALLOCATEMORE allocMore, LPVOID object) {
  if (src == nullptr) {
    *dest = nullptr;
    return S_OK;
  }
  // The terminator is counted, so an empty string still gets a one-character block and stays
  // distinct from a null one.
  return CopyArray(dest, src, static_cast<ULONG>(std::strlen(src) + 1), allocMore, object);
}

SCODE CopyWide(LPWSTR* dest, const WCHAR* src, LPALLOCATEMORE allocMore, LPVOID object) {
  if (src == nullptr) {
    *dest = nullptr;
    return S_OK;
  }
  return CopyArray(dest, src, static_cast<ULONG>(zt::mapi::WideLength(src) + 1), allocMore, object);
}

// Needs only operator<. Two floating-point values of which one is NaN come out as 0, since neither
// is less than the other.
template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares bytes as unsigned values over the common length, then lets the shorter one sort first.
// For 01 02 against 01 02 00 the two common bytes match, and Order(2, 3) gives -1.
int CompareBinary(const SBinary& a, const SBinary& b) {
  ULONG common = a.cb < b.cb ? a.cb : b.cb;
  // An empty binary may carry a null lpb, which must not be passed to memcmp, so a zero common
  // length skips the call.
  int c = common ? std::memcmp(a.lpb, b.lpb, common) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  return Order(a.cb, b.cb);
}

int CompareFiletime(const FILETIME& a, const FILETIME& b) {
  // The halves are joined so that the high part dominates: high 1, low 0 gives 0x100000000, which
  // sorts after high 0, low 0xFFFFFFFF.
  ULONGLONG x = (static_cast<ULONGLONG>(a.dwHighDateTime) << 32) | a.dwLowDateTime;
  ULONGLONG y = (static_cast<ULONGLONG>(b.dwHighDateTime) << 32) | b.dwLowDateTime;
  return Order(x, y);
}

// Orders by the bytes as they lie in memory. On a little-endian machine this is not the numeric
// order of the GUID's fields, but it is consistent, which is enough for sorting and equality.
int CompareGuid(const GUID& a, const GUID& b) {
  int c = std::memcmp(&a, &b, sizeof(GUID));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// To be called only when at least one pointer is null: it returns 1 for any non-null a without
// looking at b.
int NullSafe(const void* a, const void* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  return 1;
}

// Element-wise comparison of two counted arrays, then by count.
template <class T, class Cmp>
int CompareElements(const T* a, ULONG na, const T* b, ULONG nb, Cmp cmp) {
  ULONG common = na < nb ? na : nb;
  for (ULONG i = 0; i < common; ++i) {
    int c = cmp(a[i], b[i]);
    if (c != 0) return c;
  }
  // Reached when all common elements match, so {1, 2} sorts before {1, 2, 0}, while {1, 3} sorts
  // after {1, 2, 0} because the second element decides first.
  return Order(na, nb);
}

}  // namespace

namespace zt::mapi {

// Counts 16-bit units before the terminator, not characters; a surrogate pair counts as two. text
// must not be null.
size_t WideLength(const WCHAR* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Folds a single 16-bit unit, so characters made of a surrogate pair are not folded as a whole.
char16_t FoldCase(char16_t c) { return zt::com::UpperCaseOf(c); }

int CompareIgnoreCase(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return NullSafe(a, b);
  for (;; ++a, ++b) {
    char16_t x = FoldCase(*a), y = FoldCase(*b);
    // This test also handles unequal lengths: for "ab" against "ABC" the terminator meets 'C' and
    // the shorter string sorts first. The zero test after it is therefore true only when both
    // strings end together.
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

int CompareIgnoreCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return NullSafe(a, b);
  for (;; ++a, ++b) {
    // Each byte is widened on its own so that both overloads fold in the same way. The cast to
    // unsigned char keeps bytes from 0x80 up from turning negative where char is signed.
    char16_t x = FoldCase(zt::com::AnsiCharToWide(static_cast<unsigned char>(*a)));
    char16_t y = FoldCase(zt::com::AnsiCharToWide(static_cast<unsigned char>(*b)));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Turns string properties, single or multi-valued, between 8-bit and wide form, keeping the
// property identifier and changing the type in the tag. Any other pairing of types, including a
// string already in the wanted form, is deep-copied with its tag unchanged, so callers can pass
// every property through here. dest is written last and may be the same struct as src.
SCODE ConvertStringProp(const SPropValue& src, ULONG wanted, SPropValue* dest,
                        LPALLOCATEMORE allocMore, LPVOID object) {
  ULONG have = PROP_TYPE(src.ulPropTag);
  auto narrow = [&](const WCHAR* text, LPSTR* out) -> SCODE {
    if (text == nullptr) {
      *out = nullptr;
      return S_OK;
    }
    std::string s = zt::com::WideToAnsi(std::u16string_view(text, WideLength(text)));
    return CopyString(out, s.c_str(), allocMore, object);
  };
  auto widen = [&](const char* text, LPWSTR* out) -> SCODE {
    if (text == nullptr) {
      *out = nullptr;
      return S_OK;
    }
    std::u16string w = zt::com::AnsiToWide(text);
    return CopyWide(out, w.c_str(), allocMore, object);
  };
  SPropValue copy = src;
  copy.ulPropTag = CHANGE_PROP_TYPE(src.ulPropTag, wanted);
  if (have == PT_UNICODE && wanted == PT_STRING8) {
    SCODE sc = narrow(src.Value.lpszW, &copy.Value.lpszA);
    if (FAILED(sc)) return sc;
  } else if (have == PT_STRING8 && wanted == PT_UNICODE) {
    SCODE sc = widen(src.Value.lpszA, &copy.Value.lpszW);
    if (FAILED(sc)) return sc;
  } else if ((have == PT_MV_UNICODE && wanted == PT_MV_STRING8) ||
             (have == PT_MV_STRING8 && wanted == PT_MV_UNICODE)) {
    // The count sits at the same place in the 8-bit and wide array structs, so reading it through
    // MVszA serves both directions.
    ULONG n = src.Value.MVszA.cValues;
    void* block = nullptr;
    if (n > 0) {
      // Keeps the byte size of the pointer array within 32 bits; with 8-byte pointers the largest
      // accepted n is 0x1FFFFFFF.
      if (n > 0xFFFFFFFFu / sizeof(void*)) return MAPI_E_NOT_ENOUGH_MEMORY;
      SCODE sc = allocMore(static_cast<ULONG>(n * sizeof(void*)), object, &block);
      if (FAILED(sc)) return sc;
    }
    for (ULONG i = 0; i < n; ++i) {
      SCODE sc = have == PT_MV_UNICODE
                     ? narrow(src.Value.MVszW.lppszW[i], &static_cast<LPSTR*>(block)[i])
                     : widen(src.Value.MVszA.lppszA[i], &static_cast<LPWSTR*>(block)[i]);
      if (FAILED(sc)) return sc;
    }
    copy.Value.MVszA.cValues = n;
    // Stores the array through the 8-bit member even when it holds wide strings, as both members
    // share the union's storage. With no elements the pointer is null.
    copy.Value.MVszA.lppszA = static_cast<LPSTR*>(block);
  } else {
    // The const_cast only satisfies the signature; PropCopyMore reads the source and does not
    // modify it.
    return PropCopyMore(dest, const_cast<LPSPropValue>(&src), allocMore, object);
  }
  *dest = copy;
  return S_OK;
}

}  // namespace zt::mapi

// Expects a bare property type, not a whole tag. Null, error and unspecified types are refused
// here although PropCopyMore can copy them.
bool FIsStorableType(ULONG type) {
  switch (type & ~MV_FLAG) {
    case PT_I2: case PT_LONG: case PT_R4: case PT_DOUBLE: case PT_CURRENCY: case PT_APPTIME:
    case PT_I8: case PT_STRING8: case PT_UNICODE: case PT_SYSTIME: case PT_CLSID: case PT_BINARY:
      return true;
    // These two have no multi-valued form here, which matches PropCopyMore rejecting them with
    // MV_FLAG set.
    case PT_BOOLEAN: case PT_OBJECT:
      return (type & MV_FLAG) == 0;
    default:
      return false;
  }
}

SCODE PropCopyMore(LPSPropValue dest, LPSPropValue src, LPALLOCATEMORE allocMore, LPVOID object) {
  if (dest == nullptr || src == nullptr || allocMore == nullptr) return MAPI_E_INVALID_PARAMETER;
  // Fixed-size values are complete with this bitwise copy; the cases below only replace pointers.
  // Working on a local leaves dest untouched on failure and allows dest to equal src.
  SPropValue copy = *src;
  SCODE sc = S_OK;
  switch (PROP_TYPE(src->ulPropTag)) {
    case PT_UNSPECIFIED: case PT_NULL: case PT_I2: case PT_LONG: case PT_R4: case PT_DOUBLE:
    // For PT_OBJECT the pointer is copied as it stands and no reference is added, so the copy
    // shares the source's object without owning it.
    case PT_CURRENCY: case PT_APPTIME: case PT_ERROR: case PT_BOOLEAN: case PT_OBJECT: case PT_I8:
    case PT_SYSTIME:
      break;
    case PT_STRING8: sc = CopyString(&copy.Value.lpszA, src->Value.lpszA, allocMore, object); break;
    case PT_UNICODE: sc = CopyWide(&copy.Value.lpszW, src->Value.lpszW, allocMore, object); break;
    case PT_CLSID:
      // A null GUID pointer is kept as null. CopyArray would reject it, since it is called with a
      // count of 1.
      sc = src->Value.lpguid ? CopyArray(&copy.Value.lpguid, src->Value.lpguid, 1, allocMore, object)
                             : S_OK;
      break;
    case PT_BINARY:
      sc = CopyArray(&copy.Value.bin.lpb, src->Value.bin.lpb, src->Value.bin.cb, allocMore, object);
      break;
    case PT_MV_I2: sc = CopyArray(&copy.Value.MVi.lpi, src->Value.MVi.lpi, src->Value.MVi.cValues, allocMore, object); break;
    case PT_MV_LONG: sc = CopyArray(&copy.Value.MVl.lpl, src->Value.MVl.lpl, src->Value.MVl.cValues, allocMore, object); break;
    case PT_MV_R4: sc = CopyArray(&copy.Value.MVflt.lpflt, src->Value.MVflt.lpflt, src->Value.MVflt.cValues, allocMore, object); break;
    case PT_MV_DOUBLE: sc = CopyArray(&copy.Value.MVdbl.lpdbl, src->Value.MVdbl.lpdbl, src->Value.MVdbl.cValues, allocMore, object); break;
    case PT_MV_CURRENCY: sc = CopyArray(&copy.Value.MVcur.lpcur, src->Value.MVcur.lpcur, src->Value.MVcur.cValues, allocMore, object); break;
    case PT_MV_APPTIME: sc = CopyArray(&copy.Value.MVat.lpat, src->Value.MVat.lpat, src->Value.MVat.cValues, allocMore, object); break;
    case PT_MV_SYSTIME: sc = CopyArray(&copy.Value.MVft.lpft, src->Value.MVft.lpft, src->Value.MVft.cValues, allocMore, object); break;
    case PT_MV_I8: sc = CopyArray(&copy.Value.MVli.lpli, src->Value.MVli.lpli, src->Value.MVli.cValues, allocMore, object); break;
    case PT_MV_CLSID: sc = CopyArray(&copy.Value.MVguid.lpguid, src->Value.MVguid.lpguid, src->Value.MVguid.cValues, allocMore, object); break;
    case PT_MV_BINARY: {
      const SBinaryArray& from = src->Value.MVbin;
      sc = CopyArray(&copy.Value.MVbin.lpbin, from.lpbin, from.cValues, allocMore, object);
      // The array copy above still holds the source's lpb pointers, and each pass swaps one for a
      // block of its own. If a pass fails, the half-replaced array is never handed out.
      for (ULONG i = 0; SUCCEEDED(sc) && i < from.cValues; ++i)
        sc = CopyArray(&copy.Value.MVbin.lpbin[i].lpb, from.lpbin[i].lpb, from.lpbin[i].cb, allocMore, object);
      break;
    }
    case PT_MV_STRING8: {
      const SLPSTRArray& from = src->Value.MVszA;
      sc = CopyArray(&copy.Value.MVszA.lppszA, from.lppszA, from.cValues, allocMore, object);
      for (ULONG i = 0; SUCCEEDED(sc) && i < from.cValues; ++i)
        sc = CopyString(&copy.Value.MVszA.lppszA[i], from.lppszA[i], allocMore, object);
      break;
    }
    case PT_MV_UNICODE: {
      const SWStringArray& from = src->Value.MVszW;
      sc = CopyArray(&copy.Value.MVszW.lppszW, from.lppszW, from.cValues, allocMore, object);
      for (ULONG i = 0; SUCCEEDED(sc) && i < from.cValues; ++i)
        sc = CopyWide(&copy.Value.MVszW.lppszW[i], from.lppszW[i], allocMore, object);
      break;
    }
    default:
      return MAPI_E_INVALID_TYPE;
  }
  if (FAILED(sc)) return sc;
  *dest = copy;
  return S_OK;
}

// Duplicates a property array so that one MAPIFreeBuffer on the result releases everything.
// allocBuffer must therefore return a block that MAPIAllocateMore can attach to and MAPIFreeBuffer
// can free. The output is null on any failure after the argument check, and a count of zero
// accepts a null source.
SCODE ScDupPropset(int cValues, LPSPropValue lpPropArray, LPALLOCATEBUFFER allocBuffer,
                   LPSPropValue* lppPropArray) {
  if (lppPropArray == nullptr || allocBuffer == nullptr || cValues < 0 ||
      (cValues > 0 && lpPropArray == nullptr))
    return MAPI_E_INVALID_PARAMETER;
  *lppPropArray = nullptr;
  if (static_cast<size_t>(cValues) > 0xFFFFFFFFu / sizeof(SPropValue)) return MAPI_E_NOT_ENOUGH_MEMORY;
  void* block = nullptr;
  SCODE sc = allocBuffer(static_cast<ULONG>(sizeof(SPropValue) * cValues), &block);
  if (FAILED(sc)) return sc;
  auto* values = static_cast<LPSPropValue>(block);
  for (int i = 0; i < cValues; ++i) {
    sc = PropCopyMore(&values[i], &lpPropArray[i], MAPIAllocateMore, block);
    if (FAILED(sc)) {
      // Frees the array together with the blocks already attached to it by earlier copies.
      MAPIFreeBuffer(block);
      return sc;
    }
  }
  *lppPropArray = values;
  return S_OK;
}

// Returns a pointer into the caller's array, not a copy, to the first match or null. A tag of type
// PT_UNSPECIFIED matches on the identifier alone: 0x00370000 finds 0x0037001F, whereas 0x0037001E
// does not.
LPSPropValue PpropFindProp(LPSPropValue lpPropArray, ULONG cValues, ULONG ulPropTag) {
  if (lpPropArray == nullptr) return nullptr;
  bool anyType = PROP_TYPE(ulPropTag) == PT_UNSPECIFIED;
  for (ULONG i = 0; i < cValues; ++i) {
    ULONG tag = lpPropArray[i].ulPropTag;
    if (tag == ulPropTag || (anyType && PROP_ID(tag) == PROP_ID(ulPropTag))) return &lpPropArray[i];
  }
  return nullptr;
}

// Compares type and value only; property identifiers play no part, so two different properties
// with equal values give 0.
LONG LPropCompareProp(LPSPropValue a, LPSPropValue b) {
  if (a == nullptr || b == nullptr) return NullSafe(a, b);
  ULONG ta = PROP_TYPE(a->ulPropTag), tb = PROP_TYPE(b->ulPropTag);
  // Values of different types are not converted but ordered by type number, so a PT_I2 of 9 sorts
  // before a PT_LONG of 1.
  if (ta != tb) return Order(ta, tb);
  const _PV& x = a->Value;
  const _PV& y = b->Value;
  switch (ta) {
    case PT_I2: return Order(x.i, y.i);
    case PT_LONG: return Order(x.l, y.l);
    // Compared as unsigned, so failure codes, which have the top bit set, sort after success codes
    // instead of before them.
    case PT_ERROR: return Order(static_cast<ULONG>(x.err), static_cast<ULONG>(y.err));
    case PT_R4: return Order(x.flt, y.flt);
    case PT_DOUBLE: return Order(x.dbl, y.dbl);
    case PT_APPTIME: return Order(x.at, y.at);
    case PT_CURRENCY: return Order(x.cur.int64, y.cur.int64);
    case PT_I8: return Order(x.li.QuadPart, y.li.QuadPart);
    // Any nonzero value counts as true, which makes 1 and 0xFFFF equal.
    case PT_BOOLEAN: return Order(x.b != 0, y.b != 0);
    case PT_SYSTIME: return CompareFiletime(x.ft, y.ft);
    case PT_STRING8: return zt::mapi::CompareIgnoreCase(x.lpszA, y.lpszA);
    case PT_UNICODE: return zt::mapi::CompareIgnoreCase(x.lpszW, y.lpszW);
    case PT_BINARY: return CompareBinary(x.bin, y.bin);
    case PT_CLSID:
      if (x.lpguid == nullptr || y.lpguid == nullptr) return NullSafe(x.lpguid, y.lpguid);
      return CompareGuid(*x.lpguid, *y.lpguid);
    case PT_MV_I2: return CompareElements(x.MVi.lpi, x.MVi.cValues, y.MVi.lpi, y.MVi.cValues, Order<short>);
    case PT_MV_LONG: return CompareElements(x.MVl.lpl, x.MVl.cValues, y.MVl.lpl, y.MVl.cValues, Order<LONG>);
    case PT_MV_R4: return CompareElements(x.MVflt.lpflt, x.MVflt.cValues, y.MVflt.lpflt, y.MVflt.cValues, Order<float>);
    case PT_MV_DOUBLE: return CompareElements(x.MVdbl.lpdbl, x.MVdbl.cValues, y.MVdbl.lpdbl, y.MVdbl.cValues, Order<double>);
    case PT_MV_APPTIME: return CompareElements(x.MVat.lpat, x.MVat.cValues, y.MVat.lpat, y.MVat.cValues, Order<double>);
    case PT_MV_CURRENCY:
      return CompareElements(x.MVcur.lpcur, x.MVcur.cValues, y.MVcur.lpcur, y.MVcur.cValues,
                             [](const CURRENCY& p, const CURRENCY& q) { return Order(p.int64, q.int64); });
    case PT_MV_I8:
      return CompareElements(x.MVli.lpli, x.MVli.cValues, y.MVli.lpli, y.MVli.cValues,
                             [](const LARGE_INTEGER& p, const LARGE_INTEGER& q) { return Order(p.QuadPart, q.QuadPart); });
    case PT_MV_SYSTIME: return CompareElements(x.MVft.lpft, x.MVft.cValues, y.MVft.lpft, y.MVft.cValues, CompareFiletime);
    case PT_MV_CLSID: return CompareElements(x.MVguid.lpguid, x.MVguid.cValues, y.MVguid.lpguid, y.MVguid.cValues, CompareGuid);
    case PT_MV_BINARY: return CompareElements(x.MVbin.lpbin, x.MVbin.cValues, y.MVbin.lpbin, y.MVbin.cValues, CompareBinary);
    case PT_MV_STRING8:
      return CompareElements(x.MVszA.lppszA, x.MVszA.cValues, y.MVszA.lppszA, y.MVszA.cValues,
                             [](const LPSTR& p, const LPSTR& q) { return zt::mapi::CompareIgnoreCase(p, q); });
    case PT_MV_UNICODE:
      return CompareElements(x.MVszW.lppszW, x.MVszW.cValues, y.MVszW.lppszW, y.MVszW.cValues,
                             [](const LPWSTR& p, const LPWSTR& q) { return zt::mapi::CompareIgnoreCase(p, q); });
    default:
      // Types with no ordering here, such as PT_NULL and PT_OBJECT, give 0, so a zero result
      // proves equality only for the types listed above.
      return 0;
  }
}

// Gives the bytes of the value's data, without the SPropValue itself or the pointer and SBinary
// arrays of multi-valued types. Strings count their terminators.
ULONG UlPropSize(LPSPropValue value) {
  if (value == nullptr) return 0;
  const _PV& v = value->Value;
  // Sums are built in 64 bits and capped at 0xFFFFFFFF, so a huge value reports the maximum
  // instead of wrapping to a small size.
  auto total = [](ULONGLONG n) { return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<ULONG>(n); };
  switch (PROP_TYPE(value->ulPropTag)) {
    case PT_I2: return sizeof(short);
    case PT_LONG: case PT_ERROR: return sizeof(LONG);
    case PT_R4: return sizeof(float);
    case PT_DOUBLE: case PT_APPTIME: return sizeof(double);
    case PT_CURRENCY: return sizeof(CURRENCY);
    case PT_I8: return sizeof(LARGE_INTEGER);
    case PT_BOOLEAN: return sizeof(unsigned short);
    case PT_SYSTIME: return sizeof(FILETIME);
    case PT_CLSID: return sizeof(GUID);
    // A null string measures 0 and an empty one 1, for its terminator.
    case PT_STRING8: return v.lpszA ? total(std::strlen(v.lpszA) + 1) : 0;
    case PT_UNICODE: return v.lpszW ? total(sizeof(WCHAR) * (zt::mapi::WideLength(v.lpszW) + 1)) : 0;
    case PT_BINARY: return v.bin.cb;
    case PT_MV_I2: return total(ULONGLONG{sizeof(short)} * v.MVi.cValues);
    case PT_MV_LONG: return total(ULONGLONG{sizeof(LONG)} * v.MVl.cValues);
    case PT_MV_R4: return total(ULONGLONG{sizeof(float)} * v.MVflt.cValues);
    case PT_MV_DOUBLE: case PT_MV_APPTIME: return total(ULONGLONG{sizeof(double)} * v.MVdbl.cValues);
    // All three element types are 8 bytes wide, and the count has the same position in every
    // multi-valued struct, so it can be read through MVl.
    case PT_MV_CURRENCY: case PT_MV_I8: case PT_MV_SYSTIME: return total(ULONGLONG{8} * v.MVl.cValues);
    case PT_MV_CLSID: return total(ULONGLONG{sizeof(GUID)} * v.MVguid.cValues);
    case PT_MV_BINARY: {
      ULONGLONG n = 0;
      for (ULONG i = 0; i < v.MVbin.cValues; ++i) n += v.MVbin.lpbin[i].cb;
      return total(n);
    }
    case PT_MV_STRING8: {
      ULONGLONG n = 0;
      for (ULONG i = 0; i < v.MVszA.cValues; ++i)
        n += v.MVszA.lppszA[i] ? std::strlen(v.MVszA.lppszA[i]) + 1 : 0;
      return total(n);
    }
    case PT_MV_UNICODE: {
      ULONGLONG n = 0;
      // Null entries add nothing. For "ab" and "c" the sum is 2 * 3 + 2 * 2 = 10 bytes.
      for (ULONG i = 0; i < v.MVszW.cValues; ++i)
        n += v.MVszW.lppszW[i] ? sizeof(WCHAR) * (zt::mapi::WideLength(v.MVszW.lppszW[i]) + 1) : 0;
      return total(n);
    }
    default: return 0;
  }
}
