// The address side of the messages the transport makes: server users as
// SMTP one-offs built from their records, numbers and telebook keys as
// one-offs of their address types, and the one-off record that carries
// them.
#ifndef ZT_MAPI_PROVIDERS_RECIPIENTS_H
#define ZT_MAPI_PROVIDERS_RECIPIENTS_H

#include "common/xdr/user_records.h"
#include "platform/mapi/mapi_spi.h"

class CSession;

// Net types of the server's destinations.
enum NetType : LONG {
  kNetFax = 1,
  kNetTelex = 2,
  kNetVoice = 4,
  kNetVideo = 5,
  kNetSms = 6,
};

// A one-off made by MyCreateOneOff: one block, its texts and bytes linked
// to it, freed with one MAPIFreeBuffer.
struct OneOffAddress {
  char* lpszAddrType;
  char* lpszDisplayName;
  char* lpszAddress;
  ULONG cbSearchKey;
  BYTE* lpbSearchKey;
  ULONG cbEntryID;
  BYTE* lpbEntryID;
};

// The user records of szUser: the session's own from the shared block,
// others from the server (MAPI_E_NETWORK_ERROR when the call fails).
HRESULT get_arec(CSession* pSession, const char* szUser, a_user_rec* pARec);
HRESULT get_orec(CSession* pSession, const char* szUser, o_user_rec* pORec);
// An empty name becomes "(empty, key:<user id>)", an empty mail address
// "<user id>@<home server>".
void FillUserNames(a_user_rec* pARec, o_user_rec* pORec);

// The server user as the message's recipient, receiver or sender. Always
// S_OK: what fails is traced and left out.
HRESULT AddUserAsRecipient(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, const char* szUser);
HRESULT AddUserAsRcvd(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, const char* szUser);
HRESULT AddUserAsSender(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, const char* szUser);

// The one-off of a number or a telebook key ("TB1:E42") for the net type;
// *ppOneOff is the caller's (MAPIFreeBuffer). A net type without an address
// type is refused with MAPI_E_INVALID_PARAMETER.
HRESULT MyCreateOneOff(LONG lNetType, const char* szNumber, LPMAPISUP lpSupport, CSession* pSession,
                       OneOffAddress** ppOneOff);
// The same for the reply address the server keeps for the number (from
// interface version 10); a failed call is returned, with no one-off.
HRESULT MyCreateOneOffReply(LONG lNetType, const char* szNumber, LPMAPISUP lpSupport, CSession* pSession,
                            OneOffAddress** ppOneOff);
// The one-off as a MAPI_TO recipient of the message. Always S_OK.
HRESULT AddRecipient(LPMESSAGE lpMessage, const OneOffAddress* pOneOff);

// Copies of cb bytes, or of the string with its NUL, linked to lpObject
// (gAllocMore); no source gives a null copy.
HRESULT memdupmore(void** ppDest, const void* pSrc, ULONG cb, LPVOID lpObject);
HRESULT strdupmore(char** ppDest, const char* szSrc, LPVOID lpObject);

#endif
