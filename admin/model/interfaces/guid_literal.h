// GUIDs written in their registry text form inside the source, checked and
// converted at compile time, so a table reads like the list it came from.
#ifndef ZT_ADMIN_MODEL_INTERFACES_GUID_LITERAL_H
#define ZT_ADMIN_MODEL_INTERFACES_GUID_LITERAL_H

#include "platform/com/guid.h"

namespace zt::admin {

namespace guid_literal_detail {
consteval unsigned Hex(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  throw "not a hexadecimal digit";  // a compile error in a constant expression
}
consteval unsigned long Read(const char* text, int pos, int digits) {
  unsigned long v = 0;
  for (int i = 0; i < digits; ++i) v = (v << 4) | Hex(text[pos + i]);
  return v;
}
}  // namespace guid_literal_detail

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" -> GUID; a malformed text does not compile.
consteval GUID GuidLiteral(const char (&text)[39]) {
  using guid_literal_detail::Read;
  if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
      text[24] != '-' || text[37] != '}')
    throw "not a braced GUID";
  GUID g{};
  g.Data1 = static_cast<DWORD>(Read(text, 1, 8));
  g.Data2 = static_cast<WORD>(Read(text, 10, 4));
  g.Data3 = static_cast<WORD>(Read(text, 15, 4));
  g.Data4[0] = static_cast<BYTE>(Read(text, 20, 2));
  g.Data4[1] = static_cast<BYTE>(Read(text, 22, 2));
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<BYTE>(Read(text, 25 + 2 * i, 2));
  return g;
}

}  // namespace zt::admin

#endif
