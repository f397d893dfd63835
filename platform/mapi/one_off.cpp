/*
 * Builds, recognises and reads entry ids that carry a recipient's name, address type and address
 * in their own bytes, and opens such an id as a read-only property object. CreateOneOffEntryId and
 * ParseOneOffEntryId must agree on the layout: a fixed header, then three terminated texts of one
 * width, with 16-bit values stored low byte first. OpenOneOffMailUser starts with the parser, so a
 * malformed id fails before an object is created.
 */
#include "platform/mapi/one_off.h"

#include <cstring>
#include <vector>

#include "platform/com/ansi.h"
#include "platform/mapi/property_tags.h"

namespace zt::mapi {
namespace {

// Flags 4, uid 16, version 2 and inner flags 2 make 24 bytes; the first text starts at offset 24.
constexpr size_t kHeader = 4 + sizeof(MAPIUID) + 2 + 2;

// A wide text is written byte by byte, low byte first, and ends in two zero bytes: "A" becomes 41
// 00 00 00, against 41 00 in 8-bit form.
void PutText(std::vector<BYTE>& out, const std::string& text, bool wide) {
  if (!wide) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return;
  }
  for (char16_t c : zt::com::AnsiToWide(text)) {
    out.push_back(static_cast<BYTE>(c));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
}

// The text at *pos, which must end within size; advances past its NUL.
bool TakeText(const BYTE* data, size_t size, size_t* pos, bool wide, std::string* out) {
  if (!wide) {
    // The search is limited to the bytes left. When *pos equals size that is none, and the text
    // counts as missing.
    const void* end = std::memchr(data + *pos, 0, size - *pos);
    if (end == nullptr) return false;
    size_t n = static_cast<const BYTE*>(end) - (data + *pos);
    out->assign(reinterpret_cast<const char*>(data + *pos), n);
    *pos += n + 1;
    return true;
  }
  std::u16string text;
  // Both bytes of a unit must lie within size, so an odd byte at the end is never read as half a
  // character.
  for (size_t p = *pos; p + 1 < size; p += 2) {
    char16_t c = static_cast<char16_t>(data[p] | (data[p + 1] << 8));
    if (c == 0) {
      *out = zt::com::WideToAnsi(text);
      *pos = p + 2;
      return true;
    }
    text.push_back(c);
  }
  return false;
}

// Changes only the ASCII letters a to z, whatever the locale; bytes of 0x80 and above stay as they
// are.
std::string Upper(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 32);
  }
  return text;
}

}  // namespace

HRESULT CreateOneOffEntryId(LPCSTR name, LPCSTR addressType, LPCSTR address, ULONG flags,
                            ULONG* cbEntryID, LPENTRYID* entryID) {
  if (cbEntryID == nullptr || entryID == nullptr) return MAPI_E_INVALID_PARAMETER;
  *cbEntryID = 0;
  *entryID = nullptr;
  if (name == nullptr || addressType == nullptr || address == nullptr) return MAPI_E_INVALID_PARAMETER;
  bool wide = (flags & MAPI_UNICODE) != 0;
  // Both widths are brought to a code page string, so PutText has a single input form and widens
  // again when needed.
  auto text = [&](LPCSTR s) {
    if (!wide) return std::string(s);
    const auto* w = reinterpret_cast<const WCHAR*>(s);
    return zt::com::WideToAnsi(std::u16string_view(w, WideLength(w)));
  };
  std::vector<BYTE> bytes(4, 0);
  bytes.insert(bytes.end(), MUIDOOP.ab, MUIDOOP.ab + sizeof MUIDOOP.ab);
  // The caller's flags are translated to the id's own bits: MAPI_UNICODE with
  // MAPI_SEND_NO_RICH_INFO gives 0x8001, stored as 01 80.
  WORD inner = (wide ? MAPI_ONE_OFF_UNICODE : 0) | ((flags & MAPI_SEND_NO_RICH_INFO) ? MAPI_ONE_OFF_NO_RICH_INFO : 0);
  bytes.push_back(0);  // version
  bytes.push_back(0);
  bytes.push_back(static_cast<BYTE>(inner));
  bytes.push_back(static_cast<BYTE>(inner >> 8));
  PutText(bytes, text(name), wide);
  PutText(bytes, text(addressType), wide);
  PutText(bytes, text(address), wide);
  void* block = nullptr;
  // The bytes are gathered in a vector first because the length is known only now: the 8-bit texts
  // "A", "SMTP" and "a@b" give 24 + 2 + 5 + 4 = 35.
  HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(bytes.size()), &block);
  if (FAILED(hr)) return hr;
  std::memcpy(block, bytes.data(), bytes.size());
  *cbEntryID = static_cast<ULONG>(bytes.size());
  *entryID = static_cast<LPENTRYID>(block);
  return S_OK;
}

bool IsOneOffEntryId(ULONG cb, const ENTRYID* id) {
  // The size is tested before the compare, which reads bytes 4 to 19.
  return id != nullptr && cb >= 4 + sizeof(MAPIUID) &&
         std::memcmp(reinterpret_cast<const BYTE*>(id) + 4, MUIDOOP.ab, sizeof MUIDOOP.ab) == 0;
}

HRESULT ParseOneOffEntryId(ULONG cb, const ENTRYID* id, OneOff* out) {
  if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
  // Three empty 8-bit texts still need a NUL each, so 27 bytes is the least. This also covers the
  // fixed reads at offsets 20 to 23.
  if (!IsOneOffEntryId(cb, id) || cb < kHeader + 3) return MAPI_E_INVALID_ENTRYID;
  const auto* data = reinterpret_cast<const BYTE*>(id);
  WORD version = static_cast<WORD>(data[20] | (data[21] << 8));
  WORD flags = static_cast<WORD>(data[22] | (data[23] << 8));
  if (version != 0) return MAPI_E_INVALID_ENTRYID;
  bool wide = (flags & MAPI_ONE_OFF_UNICODE) != 0;
  size_t pos = kHeader;
  // Filled locally, so *out is left unchanged when a text turns out to be unterminated.
  OneOff parsed;
  if (!TakeText(data, cb, &pos, wide, &parsed.displayName) ||
      !TakeText(data, cb, &pos, wide, &parsed.addressType) ||
      !TakeText(data, cb, &pos, wide, &parsed.address))
    return MAPI_E_INVALID_ENTRYID;
  parsed.noRichInfo = (flags & MAPI_ONE_OFF_NO_RICH_INFO) != 0;
  *out = std::move(parsed);
  return S_OK;
}

HRESULT OpenOneOffMailUser(ULONG cb, const ENTRYID* id, LPMAPIPROP* mailUser) {
  if (mailUser == nullptr) return MAPI_E_INVALID_PARAMETER;
  *mailUser = nullptr;
  OneOff fields;
  HRESULT hr = ParseOneOffEntryId(cb, id, &fields);
  if (FAILED(hr)) return hr;
  LPPROPDATA data = nullptr;
  hr = CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &data);
  if (FAILED(hr)) return hr;
  std::string searchKey = Upper(fields.addressType + ":" + fields.address);
  // The values point into fields, searchKey and the caller's id, so these have to stay alive until
  // SetProps has returned.
  SPropValue values[7]{};
  values[0].ulPropTag = PR_ENTRYID;
  values[0].Value.bin = SBinary{cb, const_cast<LPBYTE>(reinterpret_cast<const BYTE*>(id))};
  values[1].ulPropTag = PR_DISPLAY_NAME;
  values[1].Value.lpszA = fields.displayName.data();
  values[2].ulPropTag = PR_ADDRTYPE;
  values[2].Value.lpszA = fields.addressType.data();
  values[3].ulPropTag = PR_EMAIL_ADDRESS;
  values[3].Value.lpszA = fields.address.data();
  values[4].ulPropTag = PR_SEARCH_KEY;
  // The size counts the NUL: "SMTP:A@B" has 8 characters and gives a 9-byte key.
  values[4].Value.bin = SBinary{static_cast<ULONG>(searchKey.size() + 1),
                                reinterpret_cast<LPBYTE>(searchKey.data())};
  values[5].ulPropTag = PR_OBJECT_TYPE;
  values[5].Value.l = MAPI_MAILUSER;
  values[6].ulPropTag = PR_DISPLAY_TYPE;
  values[6].Value.l = DT_MAILUSER;
  hr = data->SetProps(7, values, nullptr);
  // Access is restricted only after the properties are in, since a read-only object would refuse
  // SetProps.
  if (SUCCEEDED(hr)) hr = data->HrSetObjAccess(IPROP_READONLY);
  if (FAILED(hr)) {
    data->Release();
    return hr;
  }
  *mailUser = data;
  return S_OK;
}

}  // namespace zt::mapi
