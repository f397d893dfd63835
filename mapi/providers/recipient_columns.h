// The columns every recipient table of the transport is read with, addressed
// by position.
#ifndef ZT_MAPI_PROVIDERS_RECIPIENT_COLUMNS_H
#define ZT_MAPI_PROVIDERS_RECIPIENT_COLUMNS_H

#include "mapi/providers/incoming_values.h"
#include "mapi/providers/send_options.h"
#include "platform/mapi/property_tags.h"

// Each value is the index of a column in a row, so it must match the order of kRecipientColumns.
// Add a new column before the last entry, which then counts it: kColReportPages is 18 and the
// count 19.
enum RecipientColumn : ULONG {
  kColRowId,
  kColTransmitableDisplayName,
  kColDisplayName,
  kColEmailAddress,
  kColAddrType,
  kColRecipientType,
  kColResponsibility,
  kColDeliverTime,
  kColReportTime,
  kColReportText,
  kColEntryId,
  kColObjectType,
  kColSendTime,
  kColSendMode,
  kColRetryCount,
  kColResolution,
  kColReportEntryId,
  kColReportName,
  kColReportPages,
  kRecipientColumnCount,
};

struct RecipientColumnTags {
  ULONG cValues;
  ULONG aulPropTag[kRecipientColumnCount];
};
// The array is sized by the enum, so a forgotten tag still compiles and leaves a 0 at the end.
inline constexpr RecipientColumnTags kRecipientColumns = {
    kRecipientColumnCount,
    {PR_ROWID, PR_TRANSMITABLE_DISPLAY_NAME, PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_ADDRTYPE, PR_RECIPIENT_TYPE,
     PR_RESPONSIBILITY, PR_DELIVER_TIME, PR_REPORT_TIME, PR_REPORT_TEXT, PR_ENTRYID, PR_OBJECT_TYPE, PR_ZT_SEND_TIME,
     PR_ZT_SEND_MODE, PR_ZT_RETRY_COUNT, PR_ZT_RESOLUTION, PR_REPORT_ENTRYID, PR_REPORT_NAME, PR_ZT_REPORT_PAGES}};

// The columns as SetColumns takes them.
inline LPSPropTagArray RecipientColumns() {
  // The cast relies on the struct having SPropTagArray's layout, a count followed by the tags. The
  // data is constant, so the receiver must not write to it.
  return reinterpret_cast<LPSPropTagArray>(const_cast<RecipientColumnTags*>(&kRecipientColumns));
}

#endif
