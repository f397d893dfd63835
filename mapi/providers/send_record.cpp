// The send order's record: the message's and the recipient's values in
// their fields, and the step down to the older form.
#include "mapi/providers/send_record.h"

#include <strings.h>

#include <cstring>

#include "common/files/file_time.h"
#include "common/trace/trace.h"
#include "mapi/convert/covers.h"
#include "mapi/providers/incoming_values.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/recipient_columns.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/tnef_envelope.h"
#include "platform/mapi/property_tags.h"

namespace {

// Has the layout of an SPropTagArray but with room for all columns, since the MAPI type declares
// only a variable-length tail. MessageColumns relies on this for its cast.
struct MessageColumnTags {
  ULONG cValues;
  ULONG aulPropTag[kMessageColumnCount];
};
// The tags must stand in the order of the MessageColumn enum: FillSendRecord finds a value by its
// position, so a swapped pair would make both look absent.
constexpr MessageColumnTags kMessageColumns = {
    kMessageColumnCount,
    {PR_SUBJECT, PR_ORIGINATOR_DELIVERY_REPORT_REQUESTED, PR_PRIORITY, PR_DEFERRED_DELIVERY_TIME, PR_SENDER_NAME,
     PR_SENDER_EMAIL_ADDRESS, PR_SENDER_ADDRTYPE, PR_MESSAGE_CLASS, PR_ZT_COVER_PAGE, PR_ZT_COVER_ID,
     PR_ZT_COVER_STAMP, PR_ZT_STATUS_FLAG, PR_ZT_LINE_KEY, PR_ZT_OFFICE_FAX, PR_ZT_HOME_FAX, PR_ZT_MAX_PAGES,
     PR_ZT_SEND_EXTRA_1, PR_ZT_SEND_EXTRA_2, PR_ZT_SEND_EXTRA_3}};

// The server's priorities of the mail system's three.
struct PriorityStep {
  LONG lMapi;
  short sServer;
};
constexpr PriorityStep kPriorities[] = {{-1, 327}, {0, 3276}, {1, 29490}};

// The status bit of each net type that has one (a fax has none).
struct NetTypeBit {
  LONG lNetType;
  int32_t lBit;
};
constexpr NetTypeBit kNetTypeBits[] = {{2, 0x80}, {4, 0x100}, {5, 0x200}, {6, 0x400}};

// GetProps returns an absent property with the type PT_ERROR in its tag, so comparing the whole
// tag tests presence and type together.
bool Has(const SPropValue* values, ULONG index, ULONG tag) { return values[index].ulPropTag == tag; }

// Null for an absent text, which CopyField takes as "leave the field alone".
const char* Text(const SPropValue* values, ULONG index, ULONG tag) {
  return Has(values, index, tag) ? values[index].Value.lpszA : nullptr;
}

// At most n characters of the text into a field of more than n.
template <size_t N>
void CopyField(char (&field)[N], const char* text, size_t n) {
  static_assert(N > 0);
  if (text == nullptr) return;
  // The limit is n, or N - 1 if n would leave no room for the terminator. A 40-character subject
  // copied with n = 30 keeps its first 30 characters.
  const size_t len = strnlen(text, n < N ? n : N - 1);
  std::memcpy(field, text, len);
  field[len] = '\0';
}

}  // namespace

// GetProps wants a non-const pointer but only reads the tags, so the constant table can be handed
// out.
LPSPropTagArray MessageColumns() {
  return reinterpret_cast<LPSPropTagArray>(const_cast<MessageColumnTags*>(&kMessageColumns));
}

void ClearSendRecord(SendRecord* lpRecord) {
  std::memset(static_cast<a_send_new_i*>(lpRecord), 0, sizeof(a_send_new_i));
  lpRecord->version = 1;
}

// The document number stands twice in the record, in the order and in its inner job, and both must
// agree. SendMailToUser calls this again once the cover step has settled the final document.
void SetSendDocument(SendRecord* lpRecord, LONG lDocument) {
  lpRecord->u.v1.faxid = lDocument;
  lpRecord->u.v1.job.job.faxid = lDocument;
}

// Expects a record from ClearSendRecord: absent values are skipped without writing a default, and
// the status bits are added to what is there.
void FillSendRecord(SendRecord* lpRecord, const SendRecordSource& source, const SPropValue* lpMsgProps,
                    const SPropValue* lpRowProps) {
  lpRecord->version = 1;
  a_send_new_i_v1& v1 = lpRecord->u.v1;
  a_s_rec& job = v1.job.job;
  CopyField(v1.user, source.szUser, sizeof v1.user - 1);
  CopyField(job.user, source.szUser, sizeof job.user - 1);
  SetSendDocument(lpRecord, source.lDocument);

  const bool fPriority = Has(lpMsgProps, kMsgPriority, PR_PRIORITY);
  const LONG lPriority = fPriority ? lpMsgProps[kMsgPriority].Value.l : 0;
  bool fKnown = false;
  for (const PriorityStep& step : kPriorities) {
    // Without a priority, or with one outside the table, job.priority keeps its earlier value and
    // only the trace tells.
    if (fPriority && step.lMapi == lPriority) {
      job.priority = step.sServer;
      fKnown = true;
    }
  }
  if (!fKnown) TracePrintf(__FILE__, __LINE__, 1, "priority unknown\n");

  // The bits add up: net type 4 with the message's status flag set gives 0x100 | 0x10 = 0x110.
  for (const NetTypeBit& bit : kNetTypeBits)
    if (bit.lNetType == source.lNetType) job.status |= bit.lBit;
  if (Has(lpMsgProps, kMsgStatusFlag, PR_ZT_STATUS_FLAG) && lpMsgProps[kMsgStatusFlag].Value.b)
    job.status |= kSendStatusFlag;
  const bool fGateway = source.szGwAddrType != nullptr && source.szGwAddrType[0] != '\0';
  // An assignment, not an OR: for a gateway on a server below interface version 10 the net type's
  // bit is dropped, so 0x100 becomes 0x10. It must therefore follow the two steps above.
  if (fGateway && source.lAlphaVersion < kSendNewVersion) job.status = kSendStatusFlag;

  CopyField(job.comment, Text(lpMsgProps, kMsgSubject, PR_SUBJECT), 30);

  // The recipient's own send time wins over the message's deferred delivery. Zero means none and
  // falls through to the message's time; a time that cannot be converted leaves send_time
  // unchanged.
  if (Has(lpRowProps, kColSendTime, PR_ZT_SEND_TIME) && lpRowProps[kColSendTime].Value.l != 0) {
    job.send_time = lpRowProps[kColSendTime].Value.l;
  } else if (Has(lpMsgProps, kMsgDeferredDeliveryTime, PR_DEFERRED_DELIVERY_TIME)) {
    int64_t t = 0;
    if (FileTime2Time(lpMsgProps[kMsgDeferredDeliveryTime].Value.ft, &t)) job.send_time = static_cast<int32_t>(t);
  }
  const bool fNightMode = Has(lpRowProps, kColSendMode, PR_ZT_SEND_MODE) && lpRowProps[kColSendMode].Value.l != 0;
  // A low-priority message from a NOTES gateway goes at night even if the recipient's row does not
  // ask for it.
  const bool fNotesLow = fPriority && lPriority == -1 && fGateway && strcasecmp(source.szGwAddrType, "NOTES") == 0;
  job.night_tariff = (fNightMode || fNotesLow) ? 1 : 0;
  if (Has(lpRowProps, kColRetryCount, PR_ZT_RETRY_COUNT))
    job.max_repeats = static_cast<short>(lpRowProps[kColRetryCount].Value.l & 0xFFFF);
  CopyField(job.number, source.szAddressText, 30);
  job.net_type = static_cast<short>(source.lNetType);
  if (Has(lpRowProps, kColResolution, PR_ZT_RESOLUTION)) job.resolution = lpRowProps[kColResolution].Value.l;

  CopyField(v1.text, Text(lpMsgProps, kMsgSendExtra2, PR_ZT_SEND_EXTRA_2), 80);
  // The home number is used only when the office property is absent; an office number that is
  // present but empty still wins.
  const char* szSenderFax = Text(lpMsgProps, kMsgOfficeFax, PR_ZT_OFFICE_FAX);
  if (szSenderFax == nullptr) szSenderFax = Text(lpMsgProps, kMsgHomeFax, PR_ZT_HOME_FAX);
  CopyField(v1.name, szSenderFax, 30);
  CopyField(v1.text2, Text(lpMsgProps, kMsgSendExtra3, PR_ZT_SEND_EXTRA_3), 20);
  CopyField(v1.text3, Text(lpMsgProps, kMsgSendExtra1, PR_ZT_SEND_EXTRA_1), 20);
}

// These fields lie outside the inner job that FillSendRecord writes, so AddMUser can set them
// first. ConvertSendRecord copies only the inner job, so a version-0 record loses them.
void SetGatewayFields(SendRecord* lpRecord, const char* szGwAddrType, const char* szLine) {
  a_s_rec_v1& job = lpRecord->u.v1.job;
  CopyField(job.id2, szGwAddrType, sizeof job.id2 - 1);
  CopyField(job.text1, szLine, sizeof job.text1 - 1);
}

void ConvertSendRecord(LONG lTarget, SendRecord* lpRecord) {
  // Down while the version is above the target: a version-1 record reaches 0.
  while (lpRecord->version > lTarget) {
    // Only the step from 1 to 0 exists; a record of another version is left as it is.
    if (lpRecord->version != 1) {
      TracePrintf(__FILE__, __LINE__, 0, "version %d not supported!\n", static_cast<int>(lpRecord->version));
      return;
    }
    // The two forms share their memory: the newer one is read from a copy.
    const a_send_new_i_v1 v1 = lpRecord->u.v1;
    a_send_new_i_v0& v0 = lpRecord->u.v0;
    std::memset(&v0, 0, sizeof v0);
    // Each copy takes the size of the older form's field. The gateway fields have no place in that
    // form.
    std::memcpy(v0.user, v1.user, sizeof v0.user);
    v0.faxid = v1.faxid;
    v0.job = v1.job.job;
    std::memcpy(v0.text, v1.text, sizeof v0.text);
    std::memcpy(v0.name, v1.name, sizeof v0.name);
    std::memcpy(v0.text2, v1.text2, sizeof v0.text2);
    std::memcpy(v0.text3, v1.text3, sizeof v0.text3);
    // Lowering the version ends the loop for target 0 and marks u.v0 as the form to read from here
    // on.
    lpRecord->version = 0;
  }
}
