/*
 * Converts GUIDs to and from their 38-character braced text. The narrow functions in zt::com do
 * the parsing and formatting; the wide functions at global scope check their arguments, convert
 * the characters and call them.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace zt::com {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at text[pos]; false on any non-digit.
bool ReadHex(std::string_view text, size_t pos, int digits, unsigned long long* value) {
  unsigned long long v = 0;
  for (int i = 0; i < digits; ++i) {
    // The index is not checked here: GuidFromText fixes the length at 38 before the first call.
    int d = HexValue(text[pos + i]);
    if (d < 0) return false;
    v = (v << 4) | static_cast<unsigned>(d);
  }
  *value = v;
  return true;
}

}  // namespace

bool GuidFromText(std::string_view text, GUID* out) {
  // {01234567-0123-0123-0123-0123456789AB}
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
      text[14] != '-' || text[19] != '-' || text[24] != '-')
    return false;
  // Filled locally and copied out at the end, so a bad digit near the end leaves *out untouched.
  GUID g{};
  unsigned long long v;
  if (!ReadHex(text, 1, 8, &v)) return false;
  g.Data1 = static_cast<DWORD>(v);
  if (!ReadHex(text, 10, 4, &v)) return false;
  g.Data2 = static_cast<WORD>(v);
  if (!ReadHex(text, 15, 4, &v)) return false;
  g.Data3 = static_cast<WORD>(v);
  // Text offsets of the Data4 byte pairs. The step from 22 to 25 skips the dash at 24.
  static constexpr size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePos[i], 2, &v)) return false;
    g.Data4[i] = static_cast<BYTE>(v);
  }
  *out = g;
  return true;
}

std::string GuidToText(REFGUID g) {
  // 38 characters and the NUL.
  char buf[39];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

namespace {

// GUID texts are ASCII; anything wider cannot be one.
bool NarrowGuidText(LPCOLESTR text, std::string* out) {
  if (!text) return false;
  out->clear();
  for (; *text; ++text) {
    // Stops long input early. At most 39 characters are collected, one more than a GUID text has,
    // so GuidFromText still rejects the result by its length.
    if (*text > 0x7F || out->size() > 38) return false;
    out->push_back(static_cast<char>(*text));
  }
  return true;
}

}  // namespace
}  // namespace zt::com

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  std::string narrow;
  if (!zt::com::NarrowGuidText(text, &narrow) || !zt::com::GuidFromText(narrow, clsid))
    return CO_E_CLASSSTRING;
  return S_OK;
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
  if (!iid) return E_INVALIDARG;
  std::string narrow;
  if (!zt::com::NarrowGuidText(text, &narrow) || !zt::com::GuidFromText(narrow, iid))
    return E_INVALIDARG;
  return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax) {
  // The text has a fixed length, so a buffer below 39 characters is refused whole and nothing is
  // written to it.
  if (!buffer || cchMax < 39) return 0;
  std::string text = zt::com::GuidToText(guid);
  for (size_t i = 0; i < text.size(); ++i) buffer[i] = static_cast<OLECHAR>(text[i]);
  buffer[text.size()] = 0;
  return 39;
}
