// What the messages made from received and finished sent documents carry:
// their own properties, the names of each kind of document, and the values
// the server's marking takes.
#ifndef ZT_MAPI_PROVIDERS_INCOMING_VALUES_H
#define ZT_MAPI_PROVIDERS_INCOMING_VALUES_H

#include <cstdint>

#include "common/files/file_time.h"
#include "common/trace/trace.h"
#include "mapi/providers/recipients.h"
#include "platform/mapi/property.h"

inline constexpr ULONG PR_ZT_PAGE_COUNT = 0x41170003;
inline constexpr ULONG PR_ZT_DOC_ID = 0x41160003;
inline constexpr ULONG PR_ZT_MAIL_USER = 0x410F001E;  // a gateway logon's mail user of the line
inline constexpr ULONG PR_ZT_LINE_KEY = 0x4110001E;   // "<kind>:<line id>"
inline constexpr ULONG PR_ZT_REPORT_PAGES = 0x41120003;

// A time of the server (seconds since 1970) as a property.
inline SPropValue TimeValue(ULONG tag, int64_t unixTime) {
  SPropValue value{};
  value.ulPropTag = tag;
  Time2FileTime(unixTime, &value.Value.ft);
  return value;
}

// Marking is by status (6, fetched) from this interface version on, by the
// read flag below it.
inline constexpr LONG kMarkByStatusVersion = 10;
inline constexpr short kFetchedStatus = 6;

// The subject's label and the line key's name of each net type.
struct IncomingKind {
  LONG lNetType;
  const char* szLabel;
  const char* szName;
};
inline constexpr IncomingKind kIncomingKinds[] = {
    {kNetFax, "LabelFaxFrom", "FAX"},       {kNetTelex, "LabelTelexFrom", "TELEX"},
    {kNetVoice, "LabelVoiceFrom", "VOICE"}, {kNetVideo, "LabelVideoFrom", "VIDEO"},
    {kNetSms, "LabelSmsFrom", "SMS"},
};
inline const IncomingKind* IncomingKindOf(LONG lNetType) {
  for (const IncomingKind& kind : kIncomingKinds)
    if (kind.lNetType == lNetType) return &kind;
  return nullptr;
}

// Runs the steps of one message; an exception from any of them ends the
// steps with E_FAIL (traced), so the caller's cleanup runs and nothing
// escapes the provider.
template <class Steps>
void RunGuarded(const char* szWorker, HRESULT* phr, Steps steps) {
  try {
    steps();
  } catch (...) {
    TracePrintf(__FILE__, __LINE__, 0, "%s(): exception, the message is given up\n", szWorker);
    *phr = E_FAIL;
  }
}

#endif
