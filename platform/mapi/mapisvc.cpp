/*
 * Reads message service definitions from an INI-style file into MAPI property lists.
 * ReadServiceDefinition checks the service against the [Services] section, reads the service's own
 * section, then the section of each provider named there. ParsePropertyLine turns a key into a
 * property tag and lets the tag's type decide how the text is parsed. Parsed values first point
 * into buffers held by the caller; PropList then copies them into a MAPI allocation that it owns.
 * A line that cannot be parsed fails the whole read.
 */
#include "platform/mapi/mapisvc.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/base/profile.h"
#include "platform/base/profile_text.h"
#include "platform/mapi/property_tags.h"

namespace zt::mapi {
namespace {

// Serves both tables below, so in kSymbols the field called tag holds a resource type or flag
// value, not a property tag.
struct Named {
  const char* name;
  ULONG tag;
};
// The properties a service or provider section names by their names.
const Named kNamedTags[] = {
    {"PR_DISPLAY_NAME", PR_DISPLAY_NAME},           {"PR_SERVICE_DLL_NAME", PR_SERVICE_DLL_NAME},
    {"PR_SERVICE_ENTRY_NAME", PR_SERVICE_ENTRY_NAME}, {"PR_SERVICE_SUPPORT_FILES", PR_SERVICE_SUPPORT_FILES},
    {"PR_SERVICE_DELETE_FILES", PR_SERVICE_DELETE_FILES}, {"PR_PROVIDER_DLL_NAME", PR_PROVIDER_DLL_NAME},
    {"PR_PROVIDER_DISPLAY", PR_PROVIDER_DISPLAY},   {"PR_RESOURCE_TYPE", PR_RESOURCE_TYPE},
    {"PR_RESOURCE_FLAGS", PR_RESOURCE_FLAGS},       {"PR_PROVIDER_ORDINAL", PR_PROVIDER_ORDINAL},
    {"PR_SERVICE_NAME", PR_SERVICE_NAME},           {"PR_COMMENT", PR_COMMENT},
};

const Named kSymbols[] = {
    {"MAPI_STORE_PROVIDER", MAPI_STORE_PROVIDER},   {"MAPI_AB", MAPI_AB},
    {"MAPI_AB_PROVIDER", MAPI_AB_PROVIDER},         {"MAPI_TRANSPORT_PROVIDER", MAPI_TRANSPORT_PROVIDER},
    {"MAPI_SPOOLER", MAPI_SPOOLER},                 {"MAPI_PROFILE_PROVIDER", MAPI_PROFILE_PROVIDER},
    {"MAPI_SUBSYSTEM", MAPI_SUBSYSTEM},             {"MAPI_HOOK_PROVIDER", MAPI_HOOK_PROVIDER},
    {"SERVICE_DEFAULT_STORE", SERVICE_DEFAULT_STORE}, {"SERVICE_SINGLE_COPY", SERVICE_SINGLE_COPY},
    {"SERVICE_CREATE_WITH_STORE", SERVICE_CREATE_WITH_STORE},
    {"SERVICE_PRIMARY_IDENTITY", SERVICE_PRIMARY_IDENTITY},
    {"SERVICE_NO_PRIMARY_IDENTITY", SERVICE_NO_PRIMARY_IDENTITY},
    {"STATUS_DEFAULT_OUTBOUND", STATUS_DEFAULT_OUTBOUND}, {"STATUS_DEFAULT_STORE", STATUS_DEFAULT_STORE},
    {"STATUS_PRIMARY_IDENTITY", STATUS_PRIMARY_IDENTITY}, {"STATUS_SIMPLE_STORE", STATUS_SIMPLE_STORE},
    {"STATUS_XP_PREFER_LAST", STATUS_XP_PREFER_LAST}, {"STATUS_NO_PRIMARY_IDENTITY", STATUS_NO_PRIMARY_IDENTITY},
    {"STATUS_NO_DEFAULT_STORE", STATUS_NO_DEFAULT_STORE}, {"STATUS_TEMP_SECTION", STATUS_TEMP_SECTION},
    {"STATUS_OWN_STORE", STATUS_OWN_STORE},         {"STATUS_NEED_IPM_TREE", STATUS_NEED_IPM_TREE},
    {"STATUS_PRIMARY_STORE", STATUS_PRIMARY_STORE}, {"STATUS_SECONDARY_STORE", STATUS_SECONDARY_STORE},
};

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string& s, const char* separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find_first_of(separators, start);
    std::string part = Trim(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    // Empty parts are dropped, so "a,,b" gives two parts and a blank string gives none.
    if (!part.empty()) parts.push_back(part);
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A number: decimal, 0x hexadecimal, or symbols joined by '|' or ','.
bool ParseNumber(const std::string& text, ULONG* out) {
  ULONG value = 0;
  std::vector<std::string> parts = Split(text, "|,");
  if (parts.empty()) return false;
  for (const std::string& part : parts) {
    bool found = false;
    for (const Named& s : kSymbols)
      if (zt::profile::EqualNoCase(part, s.name)) {
        value |= s.tag;
        found = true;
      }
    if (!found) {
      char* end = nullptr;
      errno = 0;
      unsigned long long n = std::strtoull(part.c_str(), &end, 0);
      // Rejects text with no digits, trailing characters as in "12x", overflow and values above 32
      // bits. The minus sign needs its own test because strtoull accepts it and wraps. Accepted
      // parts are merged bitwise, so "1|0x10" gives 0x11.
      if (end == part.c_str() || *end != '\0' || errno != 0 || n > 0xFFFFFFFFull || part[0] == '-') return false;
      value |= static_cast<ULONG>(n);
    }
  }
  *out = value;
  return true;
}

bool ParseTag(const std::string& key, ULONG* tag) {
  for (const Named& n : kNamedTags)
    if (zt::profile::EqualNoCase(key, n.name)) {
      *tag = n.tag;
      return true;
    }
  std::string hex = key;
  if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex = hex.substr(2);
  // Eight digits are wanted, identifier in the upper half and type in the lower: 3001001E splits
  // into 0x3001 and 0x001E, which is PT_STRING8. An identifier of zero is refused at the end.
  if (hex.size() != 8) return false;
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  *tag = static_cast<ULONG>(std::strtoul(hex.c_str(), nullptr, 16));
  return PROP_ID(*tag) != 0;
}

std::string Value(const char* file, const std::string& section, const std::string& key) {
  auto v = zt::profile::ReadValue(file, section, key);
  return v ? *v : std::string();
}

// The key names of a section, in file order.
std::vector<std::string> Keys(const char* file, const char* section) {
  std::string buffer(65536, '\0');
  // A null key name asks for the names alone, each ended by a zero byte. Names A and BC fill A, 0,
  // B, C, 0, so the loop reads at offsets 0 and 2 and stops at 5.
  DWORD n = GetPrivateProfileString(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()), file);
  std::vector<std::string> keys;
  for (size_t at = 0; at < n;) {
    std::string key(buffer.data() + at);
    if (key.empty()) break;
    keys.push_back(key);
    at += key.size() + 1;
  }
  return keys;
}

bool SectionExists(const char* file, const std::string& section) {
  std::string buffer(65536, '\0');
  DWORD n = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()), file);
  for (size_t at = 0; at < n;) {
    std::string name(buffer.data() + at);
    if (name.empty()) break;
    if (zt::profile::EqualNoCase(name, section)) return true;
    at += name.size() + 1;
  }
  return false;
}

// providers may be null when service is false, because it is written just for the Providers key of
// a service section. In a provider section that key is no known property name and makes the read
// fail.
HRESULT ReadSection(const char* file, const std::string& section, bool service, PropList* out,
                    std::vector<std::string>* providers, std::string* problem) {
  std::vector<SPropValue> values;
  std::vector<std::string> texts;
  std::vector<std::vector<BYTE>> binaries;
  std::vector<std::string> keys = Keys(file, section.c_str());
  // Reserving is needed for correctness: the values hold pointers into these strings, and a
  // reallocation would move short strings, whose characters can lie inside the string object. One
  // slot per key is the most the loop can use.
  texts.reserve(keys.size());
  binaries.reserve(keys.size());
  for (const std::string& key : keys) {
    std::string value = Value(file, section, key);
    if (service && zt::profile::EqualNoCase(key, "Providers")) {
      *providers = Split(value, ",");
      continue;
    }
    SPropValue v{};
    texts.emplace_back();
    binaries.emplace_back();
    if (!ParsePropertyLine(key, value, &v, &texts.back(), &binaries.back())) {
      if (problem) *problem = "[" + section + "] " + key + "=" + value;
      return MAPI_E_INVALID_PARAMETER;
    }
    values.push_back(v);
  }
  *out = PropList(std::move(values));
  return S_OK;
}

}  // namespace

PropList::PropList(std::vector<SPropValue> values) {
  if (values.empty()) return;
  // Copies the values together with the strings and binaries they point to into a single block, so
  // the source buffers may go afterwards and one MAPIFreeBuffer releases everything.
  if (SUCCEEDED(ScDupPropset(static_cast<int>(values.size()), values.data(), MAPIAllocateBuffer, &values_)))
    count_ = static_cast<ULONG>(values.size());
}
PropList::~PropList() { MAPIFreeBuffer(values_); }
PropList::PropList(PropList&& other) noexcept : values_(other.values_), count_(other.count_) {
  // The source must forget the block, or both destructors would free it.
  other.values_ = nullptr;
  other.count_ = 0;
}
PropList& PropList::operator=(PropList&& other) noexcept {
  if (this != &other) {
    MAPIFreeBuffer(values_);
    values_ = other.values_;
    count_ = other.count_;
    other.values_ = nullptr;
    other.count_ = 0;
  }
  return *this;
}
// The result points into this list's own block, so it must not be used after the list frees that
// block.
const SPropValue* PropList::Find(ULONG tag) const { return PpropFindProp(values_, count_, tag); }

// storage and bytes back the pointers placed in out, so the caller has to keep both alive and
// unmoved for as long as it uses the value.
bool ParsePropertyLine(const std::string& key, const std::string& raw, SPropValue* out,
                       std::string* storage, std::vector<BYTE>* bytes) {
  ULONG tag = 0;
  if (!ParseTag(Trim(key), &tag)) return false;
  std::string value = Trim(raw);
  *out = SPropValue{};
  out->ulPropTag = tag;
  switch (PROP_TYPE(tag)) {
    case PT_STRING8:
      *storage = value;
      out->Value.lpszA = storage->data();
      return true;
    case PT_LONG:
      return ParseNumber(value, &out->Value.ul);
    case PT_I2: {
      ULONG n = 0;
      // Accepts the full unsigned 16-bit range, so 0xFFFF is stored as -1.
      if (!ParseNumber(value, &n) || n > 0xFFFF) return false;
      out->Value.i = static_cast<short>(n);
      return true;
    }
    case PT_BOOLEAN:
      if (zt::profile::EqualNoCase(value, "TRUE") || value == "1") out->Value.b = 1;
      else if (zt::profile::EqualNoCase(value, "FALSE") || value == "0") out->Value.b = 0;
      else return false;
      return true;
    case PT_BINARY: {
      // Two hex digits make one byte: "0A1F" gives 0x0A and 0x1F. An empty value passes and gives
      // zero bytes.
      if (value.size() % 2) return false;
      bytes->clear();
      for (size_t i = 0; i < value.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(value[i])) ||
            !std::isxdigit(static_cast<unsigned char>(value[i + 1])))
          return false;
        bytes->push_back(static_cast<BYTE>(std::strtoul(value.substr(i, 2).c_str(), nullptr, 16)));
      }
      out->Value.bin = SBinary{static_cast<ULONG>(bytes->size()), bytes->data()};
      return true;
    }
    case PT_MV_STRING8: {
      // Several names, comma-separated; kept as one text per name.
      std::vector<std::string> parts = Split(value, ",");
      *storage = std::string();
      // The joined text is complete before a pointer into it is taken, since appending could move
      // it. "a, bc" becomes a, 0, b, c, 0, with pointers at offsets 0 and 2.
      for (const std::string& p : parts) *storage += p + '\0';
      // At least one slot is allocated, so the list pointer is not null even with no names.
      bytes->assign(sizeof(LPSTR) * std::max<size_t>(parts.size(), 1), 0);
      auto* list = reinterpret_cast<LPSTR*>(bytes->data());
      size_t at = 0;
      for (size_t i = 0; i < parts.size(); ++i) {
        list[i] = storage->data() + at;
        at += parts[i].size() + 1;
      }
      out->Value.MVszA = SLPSTRArray{static_cast<ULONG>(parts.size()), list};
      return true;
    }
    default:
      return false;
  }
}

std::vector<std::string> InstalledServices(const char* file) { return Keys(file, "Services"); }

HRESULT ReadServiceDefinition(const std::string& service, ServiceDefinition* out, std::string* problem,
                              const char* file) {
  if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
  bool listed = false;
  for (const std::string& name : InstalledServices(file))
    if (zt::profile::EqualNoCase(name, service)) listed = true;
  // Both are needed, an entry in [Services] and a section of that name. problem stays untouched
  // here, while a missing provider section is named in it.
  if (!listed || !SectionExists(file, service)) return MAPI_E_NOT_FOUND;
  // Built locally and moved into out at the very end, so a failure partway leaves the caller's
  // object as it was.
  ServiceDefinition def;
  def.name = service;
  std::vector<std::string> providers;
  HRESULT hr = ReadSection(file, service, true, &def.props, &providers, problem);
  if (FAILED(hr)) return hr;
  for (const std::string& section : providers) {
    if (!SectionExists(file, section)) {
      if (problem) *problem = "[" + section + "]";
      return MAPI_E_NOT_FOUND;
    }
    ProviderDefinition provider;
    provider.section = section;
    hr = ReadSection(file, section, false, &provider.props, nullptr, problem);
    if (FAILED(hr)) return hr;
    def.providers.push_back(std::move(provider));
  }
  *out = std::move(def);
  return S_OK;
}

}  // namespace zt::mapi
