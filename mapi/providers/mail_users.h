// The mail users a gateway logon keeps on the server: for each sender of the
// mail system one line (its address type, a colon, its address) under a line
// key. Servers below interface version 10 keep the lines whole in their
// mail-user table; from 10 on the gateway-user table keeps the type in a
// field of its own beside the bare address. Both read paths give whole lines.
#ifndef ZT_MAPI_PROVIDERS_MAIL_USERS_H
#define ZT_MAPI_PROVIDERS_MAIL_USERS_H

#include <cstddef>

#include "mapi/providers/session.h"

// Room for the longest line handed out: a type of 10, the colon, an address
// of 80 and the terminator.
inline constexpr size_t kMailUserLineSize = 92;
// A line as the server keeps it.
inline constexpr size_t kMailUserLineChars = 80;
// Line keys: 10 characters up to interface version 13, 20 from there on.
inline constexpr size_t kShortLineKeyChars = 10;
inline constexpr size_t kLongLineKeyChars = 20;
// The gateway-user lookup's answer when the key has no line.
inline constexpr short kGatewayUserNotFound = 25;

// True when the line begins with the type and a colon (case counts).
BOOL HasKeyPrefix(const char* lpszLine, const char* lpszType);

// The whole line stored under the key, or an empty one when there is none,
// into lpszLine (kMailUserLineSize characters). MAPI_E_NETWORK_ERROR when a
// server call failed.
HRESULT GetMailUser(CSession* pSession, const char* lpszType, char* lpszLine, const char* lpszKey);
HRESULT GetMailUser_v9(CSession* pSession, const char* lpszType, char* lpszLine, const char* lpszKey);
HRESULT GetMailUser_v10(CSession* pSession, const char* lpszType, char* lpszLine, const char* lpszKey);

// Puts the line under the key, after removing what the key held and any line
// of the same address in either form. S_OK; -1 when the server did not take
// the line; MAPI_E_NETWORK_ERROR when a server call failed.
HRESULT PutMailUser(CSession* pSession, const char* lpszType, const char* lpszLine, const char* lpszKey);
HRESULT PutMailUser_v9(CSession* pSession, const char* lpszType, const char* lpszLine, const char* lpszKey);
HRESULT PutMailUser_v10(CSession* pSession, const char* lpszType, const char* lpszLine, const char* lpszKey);

// Removes the line stored under the key; an empty key asks nothing.
HRESULT DeleteLineId_v9(CSession* pSession, const char* lpszType, const char* lpszKey);
HRESULT DeleteLineId_v10(CSession* pSession, const char* lpszType, const char* lpszKey);

#endif
