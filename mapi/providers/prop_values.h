// Property values that point at the caller's data, for SetProps and
// ModifyStatusRow arrays.
#ifndef ZT_MAPI_PROVIDERS_PROP_VALUES_H
#define ZT_MAPI_PROVIDERS_PROP_VALUES_H

#include "platform/mapi/property.h"

// The bool is stored as exactly 1 or 0 in the union's 16-bit member; the tag should be of type
// PT_BOOLEAN.
inline SPropValue BooleanValue(ULONG tag, bool value) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.b = value ? 1 : 0;
  return v;
}
inline SPropValue LongValue(ULONG tag, LONG value) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.l = value;
  return v;
}
// Only the pointer is stored, so the text must outlive the value. The cast is needed because
// SPropValue has no const members.
inline SPropValue TextValue(ULONG tag, const char* text) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<char*>(text);
  return v;
}
inline SPropValue BinaryValue(ULONG tag, const void* bytes, ULONG cb) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.bin.cb = cb;
  v.Value.bin.lpb = static_cast<BYTE*>(const_cast<void*>(bytes));
  return v;
}

#endif
