// The eighteen entries, their record fields and the brand's setting.
#include <cstring>
#include <iterator>

#include "common/trace/trace.h"
#include "mapi/providers/profile_config.h"
#include "platform/registry/registry.h"

namespace {

// A tag's position is its ProfileEntry value. FillConfigData looks up the expected tag by that
// index, so the enum and this list must be changed together.
SizedSPropTagArray(kProfileEntryCount, kEntryTags) = {
    kProfileEntryCount,
    {PR_ZT_SERVER, PR_ZT_USER, PR_ZT_PASSWORD, PR_ZT_TRACE_PROPS, PR_ZT_TRACE_LEVEL, PR_ZT_TRACE_FILE,
     PR_ZT_INCOMING_COPY, PR_ZT_INCOMING_DELETE, PR_ZT_OUTGOING_REPORT, PR_ZT_OUTGOING_DELETE, PR_ZT_COVER_PAGE,
     PR_ZT_GW_ADDRTYPE, PR_ZT_LOGIN_ID, PR_PROFILE_NAME, PR_ZT_DISPATCH_SERVER, PR_ZT_DISPATCH_USER,
     PR_ZT_DISPATCH_PASSWORD, PR_ZT_TRANSPORT}};

// Where each entry goes in the record: a string field with its width, or a
// 32-bit field (booleans widened from MAPI's 16 bits).
struct EntryField {
  // Index into both the caller's array and kEntryTags.
  ULONG entry;
  size_t offset;
  size_t width;  // 0: a 32-bit field
};
// The width is the size of the array, terminator included: szUser gives 11 and so takes 10
// characters.
#define ZT_TEXT_FIELD(entry, field) {entry, offsetof(ConfigData, field), sizeof(ConfigData::field)}
#define ZT_LONG_FIELD(entry, field) {entry, offsetof(ConfigData, field), 0}
// The login id and the profile name have no row here, so FillConfigData does not copy them.
// szMessageClass has no row either and stays empty.
constexpr EntryField kFields[] = {
    ZT_TEXT_FIELD(kEntryServer, szServer),
    ZT_TEXT_FIELD(kEntryUser, szUser),
    ZT_TEXT_FIELD(kEntryPassword, szPassword),
    ZT_LONG_FIELD(kEntryTraceProps, fTraceProps),
    ZT_LONG_FIELD(kEntryTraceLevel, lTraceLevel),
    ZT_TEXT_FIELD(kEntryTraceFile, szTraceFile),
    ZT_LONG_FIELD(kEntryIncomingCopy, fIncomingCopy),
    ZT_LONG_FIELD(kEntryIncomingDelete, fIncomingDelete),
    ZT_LONG_FIELD(kEntryOutgoingReport, fOutgoingReport),
    ZT_LONG_FIELD(kEntryOutgoingDelete, fOutgoingDelete),
    ZT_LONG_FIELD(kEntryCoverPage, lCoverPage),
    ZT_TEXT_FIELD(kEntryGwAddrType, szGwAddrType),
    ZT_TEXT_FIELD(kEntryDispatchServer, szDispatchServer),
    ZT_TEXT_FIELD(kEntryDispatchUser, szDispatchUser),
    ZT_TEXT_FIELD(kEntryDispatchPassword, szDispatchPassword),
    ZT_LONG_FIELD(kEntryTransport, lTransport),
};
#undef ZT_TEXT_FIELD
#undef ZT_LONG_FIELD

// One flag for all sheets; the last SetBrandPreset decides.
bool g_fBrand = false;

}  // namespace

// The sized array has the layout of SPropTagArray, a count followed by the tags, which makes the
// cast work. Callers get the shared array itself and must not alter it, as FillConfigData compares
// against it.
LPSPropTagArray ProfileEntryTags() { return reinterpret_cast<LPSPropTagArray>(&kEntryTags); }

// Compares ids without the type, so a password entry is still recognised when its tag carries
// another type, such as the error type of a failed read.
bool IsSecretEntry(ULONG ulPropTag) {
  const ULONG id = PROP_ID(ulPropTag);
  return id == PROP_ID(PR_ZT_PASSWORD) || id == PROP_ID(PR_ZT_PASSWORD_CHECK) || id == PROP_ID(PR_ZT_DISPATCH_PASSWORD);
}

HRESULT FillConfigData(const SPropValue* lpEntries, ConfigData* lpData) {
  std::memset(lpData, 0, sizeof *lpData);
  for (const EntryField& field : kFields) {
    const SPropValue& v = lpEntries[field.entry];
    // The whole tag is compared, type included, so the value below is read only as the type it was
    // stored with.
    if (v.ulPropTag != kEntryTags.aulPropTag[field.entry]) continue;  // missing: stays zero
    char* to = reinterpret_cast<char*>(lpData) + field.offset;
    if (field.width == 0) {
      // Only the 16-bit member is read for a boolean, since the rest of the union need not be set.
      // Any nonzero value becomes TRUE.
      const LONG value = PROP_TYPE(v.ulPropTag) == PT_BOOLEAN ? (v.Value.b ? TRUE : FALSE) : v.Value.l;
      std::memcpy(to, &value, sizeof value);
      continue;
    }
    const char* text = v.Value.lpszA ? v.Value.lpszA : "";
    const size_t length = std::strlen(text);
    // Equal is already too long, as the terminator needs a place: for szUser 10 characters fit and
    // 11 are refused.
    if (length >= field.width) {
      TracePrintf(__FILE__, __LINE__, 0, "entry %08lx longer than %u characters, refused\n",
                  static_cast<unsigned long>(v.ulPropTag), static_cast<unsigned>(field.width - 1));
      // Wipes the fields copied in earlier rounds too, so no half-filled record is left behind.
      std::memset(lpData, 0, sizeof *lpData);
      return MAPI_E_INVALID_PARAMETER;
    }
    std::memcpy(to, text, length + 1);
  }
  return S_OK;
}

bool BrandPreset() { return g_fBrand; }
void SetBrandPreset(bool fBrand) { g_fBrand = fBrand; }

std::string BrandServerHost() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char host[36] = {};
  // One byte less than the buffer: a registry string may be stored without its terminator, and the
  // last zero then still ends it.
  DWORD type = 0, size = sizeof host - 1;
  const LONG rc = RegQueryValueEx(key, kBrandServerValue, nullptr, &type, reinterpret_cast<BYTE*>(host), &size);
  RegCloseKey(key);
  // A value of more than 35 bytes, any stored terminator included, makes the query fail and so
  // gives an empty host instead of a shortened one.
  if (rc != ERROR_SUCCESS || type != REG_SZ) return {};
  // The returned size may count the terminator, so the length is measured from the text.
  return std::string(host, strnlen(host, sizeof host - 1));
}
