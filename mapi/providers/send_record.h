// The send order of one recipient as the server takes it: built in its
// version-1 form from the message's columns and the recipient's row, and
// stepped down to version 0 for the servers that know no more.
#ifndef ZT_MAPI_PROVIDERS_SEND_RECORD_H
#define ZT_MAPI_PROVIDERS_SEND_RECORD_H

#include <cstddef>

#include "common/xdr/document_records.h"
#include "platform/mapi/property.h"

struct SendRecord : a_send_new_i {};

// The record zeroed, in its version-1 form.
void ClearSendRecord(SendRecord* lpRecord);
// The document the record orders sent.
void SetSendDocument(SendRecord* lpRecord, LONG lDocument);

// The message's values read at submission, addressed by position.
enum MessageColumn : ULONG {
  kMsgSubject,
  kMsgDeliveryReportRequested,
  kMsgPriority,
  kMsgDeferredDeliveryTime,
  kMsgSenderName,
  kMsgSenderEmail,
  kMsgSenderAddrType,
  kMsgMessageClass,
  kMsgCoverPage,
  kMsgCoverId,
  kMsgCoverStamp,
  kMsgStatusFlag,
  kMsgLineKey,
  kMsgOfficeFax,
  kMsgHomeFax,
  kMsgMaxPages,
  kMsgSendExtra1,
  kMsgSendExtra2,
  kMsgSendExtra3,
  kMessageColumnCount,
};

inline constexpr ULONG PR_ZT_FORCED_SENDER = 0x410D0102;
inline constexpr ULONG PR_ZT_STATUS_FLAG = 0x410E000B;
inline constexpr ULONG PR_ZT_MAX_PAGES = 0x41150003;
inline constexpr ULONG PR_ZT_SEND_EXTRA_1 = 0x4118001E;
inline constexpr ULONG PR_ZT_SEND_EXTRA_2 = 0x4119001E;
inline constexpr ULONG PR_ZT_SEND_EXTRA_3 = 0x411A001E;

// The column set as GetProps takes it.
LPSPropTagArray MessageColumns();

// Status bits of the record's status word.
inline constexpr int32_t kSendStatusFlag = 0x10;

// The server's interface versions where the send order changes form.
inline constexpr LONG kSendNewVersion = 10;
inline constexpr LONG kSendRecordV1Version = 11;

// What a record is built from besides the two value sets.
struct SendRecordSource {
  const char* szUser;
  LONG lDocument;
  LONG lNetType;
  const char* szAddressText;
  const char* szGwAddrType;  // "" for a logon that is no gateway
  LONG lAlphaVersion;
};

// The version-1 record's fields from the values; what they do not name
// stays as it is (zero, or the gateway fields AddMUser set). lpMsgProps holds kMessageColumnCount values, lpRowProps the
// recipient columns; an absent value is one of type PT_ERROR.
void FillSendRecord(SendRecord* lpRecord, const SendRecordSource& source, const SPropValue* lpMsgProps,
                    const SPropValue* lpRowProps);

// The gateway fields of a version-1 record.
void SetGatewayFields(SendRecord* lpRecord, const char* szGwAddrType, const char* szLine);

// Steps the record down to the target version, one version at a time.
void ConvertSendRecord(LONG lTarget, SendRecord* lpRecord);

#endif
