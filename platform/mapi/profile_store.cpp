/*
 * Keeps profiles, their sections and the default profile name as keys and values under the current
 * user's registry root. Reads go through a ReadRoot callback and changes through an UpdateRoot
 * callback, which raises its changed flag when it has altered the tree. Section values pass
 * through EncodePropValue on the way in and DecodePropValue on the way out, with secure properties
 * sealed after encoding and opened before decoding. Property work is done outside the registry
 * callbacks, so a value that fails to seal stops a write before the tree is touched.
 */
#include "platform/mapi/profile_store.h"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/mapi/profile_secret.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"

namespace zt::mapi {
namespace {

using registry::Key;
using registry::Root;

constexpr char kDefaultValue[] = "DefaultProfile";

// An empty name gives the path of the parent key that holds the profiles, which the listing and
// default-name functions rely on. A given name is appended as a single component and is not split.
std::vector<std::string> ProfilePath(const std::string& profile = {}) {
  std::vector<std::string> path = registry::SplitPath(kProfilesKey);
  if (!profile.empty()) path.push_back(profile);
  return path;
}

// Creates each missing key on the way, since operator[] inserts; callers that must not create
// anything use registry::FindKey instead. An empty path returns root itself.
Key* MakeKey(Key& root, const std::vector<std::string>& path) {
  Key* key = &root;
  for (const std::string& part : path) key = &key->subkeys[part];
  return key;
}

// Statuses other than success and not-found collapse into MAPI_E_CALL_FAILED, so the original
// registry code is lost here.
HRESULT FromRegistry(LONG status) {
  if (status == ERROR_SUCCESS) return S_OK;
  if (status == ERROR_FILE_NOT_FOUND) return MAPI_E_NOT_FOUND;
  return MAPI_E_CALL_FAILED;
}

// The zero padding gives a fixed eight digits, which TagFromText insists on: tag 0x1001F becomes
// "0001001F". The ninth character is the terminator.
std::string TagText(ULONG tag) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(tag));
  return text;
}

// Inverse of TagText. The length check bounds the number to 32 bits, and the end check rejects
// text where strtoul stopped early, such as "3001001G". *tag is left unset on failure.
bool TagFromText(const std::string& text, ULONG* tag) {
  if (text.size() != 8) return false;
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (end != text.c_str() + 8) return false;
  *tag = static_cast<ULONG>(value);
  return true;
}

// Bytes one element of a fixed-size type takes; 0 for the variable ones.
size_t FixedSize(ULONG type) {
  // The multi-value flag is masked off, so an array type yields the size of one element: 0x1003
  // becomes 0x0003 and gives 4.
  switch (type & ~MV_FLAG) {
    case PT_I2: case PT_BOOLEAN: return 2;
    case PT_LONG: case PT_R4: return 4;
    case PT_DOUBLE: case PT_CURRENCY: case PT_APPTIME: case PT_I8: case PT_SYSTIME: return 8;
    case PT_CLSID: return 16;
    default: return 0;
  }
}

// Together with FixedSize this decides what can be stored: a type with size 0 that is not listed
// here is refused by both the encoder and the decoder.
bool VariableType(ULONG type) {
  ULONG base = type & ~MV_FLAG;
  return base == PT_STRING8 || base == PT_UNICODE || base == PT_BINARY;
}

// Least significant byte first, whatever the host order: 0x0102 is stored as 02 01 00 00. Bits
// above the 32nd are dropped.
void PutU32(std::vector<BYTE>* out, size_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(v >> (8 * i)));
}

bool GetU32(const std::vector<BYTE>& in, size_t* at, size_t* v) {
  // Relies on *at being no larger than in.size(); otherwise the unsigned subtraction would wrap
  // and the test would pass.
  if (in.size() - *at < 4) return false;
  *v = 0;
  for (int i = 0; i < 4; ++i) *v |= static_cast<size_t>(in[*at + i]) << (8 * i);
  *at += 4;
  return true;
}

void PutBytes(std::vector<BYTE>* out, const void* data, size_t size) {
  const BYTE* p = static_cast<const BYTE*>(data);
  out->insert(out->end(), p, p + size);
}

// The bytes of one element of a variable type.
void VariableBytes(ULONG base, const void* element, const void** data, size_t* size) {
  // The element holds a pointer to the text, hence the extra dereference. Sizes leave out the
  // terminator, and a null string counts as zero bytes, so it reads back as an empty string and
  // not as null.
  if (base == PT_STRING8) {
    const char* s = *static_cast<const LPSTR*>(element);
    *data = s;
    *size = s ? std::strlen(s) : 0;
  } else if (base == PT_UNICODE) {
    const WCHAR* s = *static_cast<const LPWSTR*>(element);
    *data = s;
    *size = s ? WideLength(s) * sizeof(WCHAR) : 0;
  } else {
    // A null pointer overrides cb, so a count without data is stored as empty.
    const SBinary* b = static_cast<const SBinary*>(element);
    *data = b->lpb;
    *size = b->lpb ? b->cb : 0;
  }
}

// Keeps what decoded values point to until PropList has copied them.
struct Arena {
  // Each block is a vector of its own that is not resized after Take, so pointers handed out
  // earlier stay good while later blocks are added.
  std::deque<std::vector<BYTE>> blocks;
  BYTE* Take(size_t size) {
    // The block is zero-filled and one WCHAR longer than asked, which terminates both 8-bit and
    // UTF-16 text. It also means that a request for 0 bytes still gets a real address.
    blocks.emplace_back(size + sizeof(WCHAR), 0);  // room for a terminator
    return blocks.back().data();
  }
};

// One variable element from its bytes into *element (LPSTR, LPWSTR or SBinary).
void VariableElement(ULONG base, const BYTE* data, size_t size, Arena* arena, void* element) {
  BYTE* copy = arena->Take(size);
  // The guard keeps memcpy away from the possibly null data pointer of an empty vector.
  if (size) std::memcpy(copy, data, size);
  if (base == PT_STRING8) {
    *static_cast<LPSTR*>(element) = reinterpret_cast<LPSTR>(copy);
  } else if (base == PT_UNICODE) {
    *static_cast<LPWSTR*>(element) = reinterpret_cast<LPWSTR>(copy);
  } else {
    static_cast<SBinary*>(element)->cb = static_cast<ULONG>(size);
    static_cast<SBinary*>(element)->lpb = copy;
  }
}

// The stride between elements of a variable-type array in memory: a whole SBinary, or one pointer
// for either kind of string.
size_t VariableElementSize(ULONG base) {
  return base == PT_BINARY ? sizeof(SBinary) : sizeof(void*);
}

}  // namespace

HRESULT CheckProfileName(const std::string& name) {
  // The limit counts bytes, not characters, so a name with multi-byte characters reaches it
  // sooner.
  if (name.empty() || name.size() > kMaxProfileName) return MAPI_E_INVALID_PARAMETER;
  // Taken as unsigned so that bytes from 0x80 up pass; as signed char, 0xC3 would be -61 and fail
  // the test for being below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == 0x7F) return MAPI_E_INVALID_PARAMETER;
  return S_OK;
}

// The status of the read is not passed on: a missing parent key or a failed read both give an
// empty list.
std::vector<std::string> ProfileNames() {
  std::vector<std::string> names;
  registry::ReadRoot(Root::CurrentUser, [&](const Key& root) {
    if (const Key* profiles = registry::FindKey(root, ProfilePath()))
      for (const auto& [name, key] : profiles->subkeys) names.push_back(name);
    return ERROR_SUCCESS;
  });
  return names;
}

bool ProfileExists(const std::string& name) {
  // Absence is signalled through the callback's status, so a registry read that fails for another
  // reason also answers false.
  LONG status = registry::ReadRoot(Root::CurrentUser, [&](const Key& root) -> LONG {
    return registry::FindKey(root, ProfilePath(name)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
  return status == ERROR_SUCCESS;
}

HRESULT CreateProfileKey(const std::string& name) {
  if (HRESULT hr = CheckProfileName(name); FAILED(hr)) return hr;
  bool existed = false;
  // The existence test and the insertion share one UpdateRoot callback. An existing profile is
  // reported through existed, not through the status, because the registry call itself succeeded.
  LONG status = registry::UpdateRoot(Root::CurrentUser, [&](Key& root, bool* changed) {
    Key* profiles = MakeKey(root, ProfilePath());
    existed = profiles->subkeys.count(name) != 0;
    if (!existed) {
      // The bare subscript is what inserts the empty key.
      profiles->subkeys[name];
      *changed = true;
    }
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return FromRegistry(status);
  return existed ? MAPI_E_NO_ACCESS : S_OK;
}

// Erasing the key drops its whole subtree, sections included, since a Key holds its subkeys by
// value.
HRESULT DeleteProfileKey(const std::string& name) {
  if (HRESULT hr = CheckProfileName(name); FAILED(hr)) return hr;
  return FromRegistry(registry::UpdateRoot(Root::CurrentUser, [&](Key& root, bool* changed) -> LONG {
    Key* profiles = registry::FindKey(root, ProfilePath());
    if (!profiles || profiles->subkeys.erase(name) == 0) return ERROR_FILE_NOT_FOUND;
    // The default goes with its profile.
    auto def = profiles->values.find(kDefaultValue);
    if (def != profiles->values.end()) {
      // REG_SZ data carries a trailing zero (SetDefaultProfileName adds it), which has to go
      // before the text can be compared with a name.
      std::string stored(def->second.data.begin(), def->second.data.end());
      if (!stored.empty() && stored.back() == '\0') stored.pop_back();
      registry::CaseLess less;
      // Neither name sorting before the other means they are equal under CaseLess, so a default
      // stored in different case is cleared too.
      if (!less(stored, name) && !less(name, stored)) profiles->values.erase(def);
    }
    *changed = true;
    return ERROR_SUCCESS;
  }));
}

// Missing keys or values leave name empty and still return success, so callers see "" for each of
// these cases.
std::string DefaultProfileName() {
  std::string name;
  registry::ReadRoot(Root::CurrentUser, [&](const Key& root) {
    const Key* profiles = registry::FindKey(root, ProfilePath());
    if (!profiles) return ERROR_SUCCESS;
    auto def = profiles->values.find(kDefaultValue);
    if (def == profiles->values.end()) return ERROR_SUCCESS;
    std::string stored(def->second.data.begin(), def->second.data.end());
    if (!stored.empty() && stored.back() == '\0') stored.pop_back();
    // The default is believed only while its profile key is there; a value naming a profile that
    // has gone reads as no default.
    if (profiles->subkeys.count(stored)) name = stored;
    return ERROR_SUCCESS;
  });
  return name;
}

// An empty name clears the default and skips the checks; any other name must be valid and belong
// to an existing profile.
HRESULT SetDefaultProfileName(const std::string& name) {
  if (!name.empty()) {
    if (HRESULT hr = CheckProfileName(name); FAILED(hr)) return hr;
    if (!ProfileExists(name)) return MAPI_E_NOT_FOUND;
  }
  return FromRegistry(registry::UpdateRoot(Root::CurrentUser, [&](Key& root, bool* changed) {
    Key* profiles = MakeKey(root, ProfilePath());
    if (name.empty()) {
      profiles->values.erase(kDefaultValue);
    } else {
      registry::Value& v = profiles->values[kDefaultValue];
      v.type = REG_SZ;
      v.data.assign(name.begin(), name.end());
      // Terminator of the REG_SZ text; both readers of this value strip it again.
      v.data.push_back(0);
    }
    *changed = true;
    return ERROR_SUCCESS;
  }));
}

// High half of each byte first: 0x3F becomes "3F", so 16 bytes make 32 characters. This text is
// the section's subkey name, which SectionUids parses back.
std::string UidText(const MAPIUID& uid) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (BYTE b : uid.ab) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

MAPIUID NewUid() {
  MAPIUID uid;
  // sodium_init returns 1 when it has already run, so only a negative result counts as failure.
  if (sodium_init() < 0) std::abort();  // no source of random uids at all
  randombytes_buf(uid.ab, sizeof uid.ab);
  return uid;
}

bool SameUid(const MAPIUID& a, const MAPIUID& b) { return std::memcmp(a.ab, b.ab, 16) == 0; }

std::vector<MAPIUID> SectionUids(const std::string& profile) {
  std::vector<MAPIUID> uids;
  registry::ReadRoot(Root::CurrentUser, [&](const Key& root) {
    const Key* key = registry::FindKey(root, ProfilePath(profile));
    if (!key) return ERROR_SUCCESS;
    for (const auto& [name, section] : key->subkeys) {
      // Subkeys whose names are not 32 characters long cannot be sections and are passed over.
      if (name.size() != 32) continue;
      MAPIUID uid;
      bool ok = true;
      for (size_t i = 0; i < 16 && ok; ++i) {
        char* end = nullptr;
        std::string pair = name.substr(2 * i, 2);
        uid.ab[i] = static_cast<BYTE>(std::strtoul(pair.c_str(), &end, 16));
        // Both characters must be used up: with "3G" strtoul stops after one, ok turns false, and
        // the whole name is skipped.
        ok = end == pair.c_str() + 2;
      }
      if (ok) uids.push_back(uid);
    }
    return ERROR_SUCCESS;
  });
  return uids;
}

bool SectionExists(const std::string& profile, const MAPIUID& uid) {
  std::vector<std::string> path = ProfilePath(profile);
  path.push_back(UidText(uid));
  return registry::ReadRoot(Root::CurrentUser, [&](const Key& root) -> LONG {
           return registry::FindKey(root, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
         }) == ERROR_SUCCESS;
}

// Single values are stored as bare bytes without a length. Arrays start with a 32-bit count, and
// each variable element has its own 32-bit length: the 8-bit strings "ab" and "c" take 4 + (4 + 2)
// + (4 + 1) = 15 bytes. DecodePropValue must be changed in step with this.
bool EncodePropValue(const SPropValue& value, std::vector<BYTE>* out) {
  out->clear();
  ULONG type = PROP_TYPE(value.ulPropTag);
  ULONG base = type & ~MV_FLAG;
  size_t fixed = FixedSize(type);
  if (fixed == 0 && !VariableType(type)) return false;
  if (!(type & MV_FLAG)) {
    // A single GUID is held by pointer, so the 16 bytes it points to are stored and not the
    // union's own content.
    if (base == PT_CLSID) {
      if (!value.Value.lpguid) return false;
      PutBytes(out, value.Value.lpguid, 16);
    } else if (fixed) {
      // Copies the leading bytes of the union, where each member starts, in the host's byte order.
      PutBytes(out, &value.Value, fixed);
    } else {
      const void* data;
      size_t size;
      VariableBytes(base, &value.Value, &data, &size);
      PutBytes(out, data, size);
    }
    return true;
  }
  // Every multi-valued array has the count first and the elements' pointer next.
  ULONG count = value.Value.MVl.cValues;
  const BYTE* elements = reinterpret_cast<const BYTE*>(value.Value.MVl.lpl);
  // An empty array may have a null pointer; a non-zero count may not.
  if (count && !elements) return false;
  PutU32(out, count);
  for (ULONG i = 0; i < count; ++i) {
    if (fixed) {
      PutBytes(out, elements + i * fixed, fixed);
    } else {
      const void* data;
      size_t size;
      VariableBytes(base, elements + i * VariableElementSize(base), &data, &size);
      PutU32(out, size);
      PutBytes(out, data, size);
    }
  }
  return true;
}

// Inverse of EncodePropValue, strict about lengths: too few or too many bytes fail, and *one is
// assigned just before a successful return.
bool DecodePropValue(ULONG tag, const std::vector<BYTE>& bytes, PropList* one) {
  ULONG type = PROP_TYPE(tag);
  ULONG base = type & ~MV_FLAG;
  size_t fixed = FixedSize(type);
  if (fixed == 0 && !VariableType(type)) return false;
  Arena arena;
  SPropValue v{};
  v.ulPropTag = tag;
  if (!(type & MV_FLAG)) {
    if (fixed && bytes.size() != fixed) return false;
    if (base == PT_CLSID) {
      BYTE* guid = arena.Take(16);
      std::memcpy(guid, bytes.data(), 16);
      v.Value.lpguid = reinterpret_cast<LPGUID>(guid);
    } else if (fixed) {
      std::memcpy(&v.Value, bytes.data(), fixed);
    } else {
      // UTF-16 text needs whole code units, so an odd number of bytes cannot be a string.
      if (base == PT_UNICODE && bytes.size() % sizeof(WCHAR)) return false;
      VariableElement(base, bytes.data(), bytes.size(), &arena, &v.Value);
    }
    *one = PropList({v});
    return true;
  }
  size_t at = 0, count = 0;
  if (!GetU32(bytes, &at, &count)) return false;
  size_t element = fixed ? fixed : VariableElementSize(base);
  // Every element takes at least a byte (fixed) or its length (variable).
  if (count > (bytes.size() - at) / (fixed ? fixed : 4)) return false;
  // Holds the array itself; text and binary data of variable elements get blocks of their own.
  // Array GUIDs lie inline here, unlike a single GUID.
  BYTE* elements = arena.Take(count * element);
  for (size_t i = 0; i < count; ++i) {
    if (fixed) {
      std::memcpy(elements + i * fixed, bytes.data() + at, fixed);
      at += fixed;
      continue;
    }
    size_t size = 0;
    // GetU32 has moved at past the length, still within the buffer, so the subtraction cannot
    // wrap.
    if (!GetU32(bytes, &at, &size) || bytes.size() - at < size) return false;
    if (base == PT_UNICODE && size % sizeof(WCHAR)) return false;
    VariableElement(base, bytes.data() + at, size, &arena, elements + i * element);
    at += size;
  }
  // Left-over bytes mean the data does not fit the tag's type.
  if (at != bytes.size()) return false;
  v.Value.MVl.cValues = static_cast<ULONG>(count);
  v.Value.MVl.lpl = reinterpret_cast<LONG*>(elements);
  *one = PropList({v});
  return true;
}

HRESULT ReadSection(const std::string& profile, const MAPIUID& uid, PropList* out) {
  // Raw bytes are copied out in the callback, and opening and decoding wait until it has returned.
  std::vector<std::pair<ULONG, std::vector<BYTE>>> stored;
  LONG status = registry::ReadRoot(Root::CurrentUser, [&](const Key& root) -> LONG {
    const Key* key = registry::FindKey(root, ProfilePath(profile));
    if (!key) return ERROR_FILE_NOT_FOUND;
    auto section = key->subkeys.find(UidText(uid));
    // A missing section under an existing profile is success with nothing stored, while a missing
    // profile is an error.
    if (section == key->subkeys.end()) return ERROR_SUCCESS;
    for (const auto& [name, value] : section->second.values) {
      ULONG tag;
      // Values of another registry type, or whose name is not a tag, are ignored.
      if (value.type == REG_BINARY && TagFromText(name, &tag)) stored.emplace_back(tag, value.data);
    }
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return FromRegistry(status);
  std::vector<PropList> decoded;
  std::vector<SPropValue> values;
  for (auto& [tag, bytes] : stored) {
    if (IsSecureProperty(tag)) {
      std::vector<BYTE> plain;
      // A secret that will not open drops this one property; the rest of the section is still
      // returned.
      if (FAILED(OpenSecret(bytes.data(), bytes.size(), &plain))) continue;
      bytes.swap(plain);
      sodium_memzero(plain.data(), plain.size());
    }
    PropList one;
    bool ok = DecodePropValue(tag, bytes, &one);
    // bytes holds the opened plaintext by now, so it is wiped before ok is looked at, which covers
    // the failure path too.
    if (IsSecureProperty(tag)) sodium_memzero(bytes.data(), bytes.size());
    if (!ok) continue;
    // This copy is shallow: its pointers lead into memory owned by one. Keeping one in decoded
    // holds that memory until the final PropList is built from values.
    values.push_back(*one.Values());
    decoded.push_back(std::move(one));
  }
  *out = PropList(values);
  return S_OK;
}

HRESULT WriteSection(const std::string& profile, const MAPIUID& uid, ULONG count,
                     const SPropValue* values) {
  // Everything is encoded and sealed before the registry is opened for update, so a sealing error
  // leaves the old section as it was.
  std::map<std::string, registry::Value, registry::CaseLess> encoded;
  for (ULONG i = 0; i < count; ++i) {
    registry::Value v;
    v.type = REG_BINARY;
    if (!EncodePropValue(values[i], &v.data)) continue;
    if (IsSecureProperty(values[i].ulPropTag)) {
      std::vector<BYTE> sealed;
      HRESULT hr = SealSecret(v.data, &sealed);
      // Wiped whether or not sealing worked, so the plaintext does not linger in freed memory on
      // either path.
      sodium_memzero(v.data.data(), v.data.size());
      if (FAILED(hr)) return hr;
      v.data.swap(sealed);
    }
    // A tag given twice keeps its last value.
    encoded[TagText(values[i].ulPropTag)] = std::move(v);
  }
  return FromRegistry(registry::UpdateRoot(Root::CurrentUser, [&](Key& root, bool* changed) -> LONG {
    Key* key = registry::FindKey(root, ProfilePath(profile));
    if (!key) return ERROR_FILE_NOT_FOUND;
    // Assigning the whole map removes properties absent from the new set; the subscript creates
    // the section when needed. The profile key itself is not created here.
    key->subkeys[UidText(uid)].values = encoded;
    *changed = true;
    return ERROR_SUCCESS;
  }));
}

// Deleting a section that is not there succeeds and leaves changed false; a missing profile gives
// MAPI_E_NOT_FOUND.
HRESULT DeleteSection(const std::string& profile, const MAPIUID& uid) {
  return FromRegistry(registry::UpdateRoot(Root::CurrentUser, [&](Key& root, bool* changed) -> LONG {
    Key* key = registry::FindKey(root, ProfilePath(profile));
    if (!key) return ERROR_FILE_NOT_FOUND;
    *changed = key->subkeys.erase(UidText(uid)) != 0;
    return ERROR_SUCCESS;
  }));
}

}  // namespace zt::mapi
