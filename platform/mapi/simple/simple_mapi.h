// Simple MAPI: MAPILogon, MAPISendMail and MAPILogoff over the host's
// sessions, with their published structures and result codes. A message's
// recipients are "TYPE:ADDRESS" texts (as Simple MAPI addresses are); with
// MAPI_DIALOG the compose box lets the person pick them, and the message is
// submitted through the session's transport harness.
#ifndef ZT_PLATFORM_MAPI_SIMPLE_SIMPLE_MAPI_H
#define ZT_PLATFORM_MAPI_SIMPLE_SIMPLE_MAPI_H
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/mapi/mapi_spi.h"

using LHANDLE = std::uintptr_t;
using LPLHANDLE = LHANDLE*;
using FLAGS = ULONG;

// Result codes.
inline constexpr ULONG MAPI_USER_ABORT = 1;
inline constexpr ULONG MAPI_E_FAILURE = 2;
inline constexpr ULONG MAPI_E_LOGIN_FAILURE = 3;
inline constexpr ULONG MAPI_E_INSUFFICIENT_MEMORY = 5;
inline constexpr ULONG MAPI_E_TOO_MANY_SESSIONS = 8;
inline constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
inline constexpr ULONG MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
inline constexpr ULONG MAPI_E_UNKNOWN_RECIPIENT = 14;
inline constexpr ULONG MAPI_E_BAD_RECIPTYPE = 15;
inline constexpr ULONG MAPI_E_INVALID_MESSAGE = 17;
inline constexpr ULONG MAPI_E_INVALID_SESSION = 19;
inline constexpr ULONG MAPI_E_INVALID_RECIPS = 25;

// Recipient classes are MAPI_ORIG to MAPI_BCC, as PR_RECIPIENT_TYPE's.
inline constexpr ULONG MAPI_FORCE_DOWNLOAD = 0x00001000;

struct MapiRecipDesc {
  ULONG ulReserved;
  ULONG ulRecipClass;
  LPSTR lpszName;
  LPSTR lpszAddress;
  ULONG ulEIDSize;
  LPVOID lpEntryID;
};
using lpMapiRecipDesc = MapiRecipDesc*;

struct MapiFileDesc {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;  // 0xFFFFFFFF: not in the body
  LPSTR lpszPathName;
  LPSTR lpszFileName;
  LPVOID lpFileType;
};
using lpMapiFileDesc = MapiFileDesc*;

struct MapiMessage {
  ULONG ulReserved;
  LPSTR lpszSubject;
  LPSTR lpszNoteText;
  LPSTR lpszMessageType;
  LPSTR lpszDateReceived;
  LPSTR lpszConversationID;
  FLAGS flFlags;
  lpMapiRecipDesc lpOriginator;
  ULONG nRecipCount;
  lpMapiRecipDesc lpRecips;
  ULONG nFileCount;
  lpMapiFileDesc lpFiles;
};
using lpMapiMessage = MapiMessage*;

// Exported by their plain names, as a mail client's Simple MAPI library
// exports them, for programs that look them up at run time.
extern "C" {
// The profile named, else the default one; with MAPI_LOGON_UI and no
// default the person names one in a box (empty: MAPI_USER_ABORT).
ULONG MAPILogon(std::uintptr_t ulUIParam, LPSTR lpszProfileName, LPSTR lpszPassword, FLAGS flFlags,
                ULONG ulReserved, LPLHANDLE lplhSession);
// Session 0 logs on for this one message (MAPI_LOGON_UI applies) and off
// after it.
ULONG MAPISendMail(LHANDLE lhSession, std::uintptr_t ulUIParam, lpMapiMessage lpMessage,
                   FLAGS flFlags, ULONG ulReserved);
ULONG MAPILogoff(LHANDLE lhSession, std::uintptr_t ulUIParam, FLAGS flFlags, ULONG ulReserved);
}

namespace zt::mapi {
// The extended session behind a Simple MAPI handle (no reference), or null.
LPMAPISESSION SimpleSession(LHANDLE handle);
// The texts of the compose and profile boxes.
inline constexpr char kComposePrompt[] = "To:";
inline constexpr char kComposeTitle[] = "Send Note";
inline constexpr char kProfilePrompt[] = "Profile name:";
inline constexpr char kProfileTitle[] = "Choose Profile";
}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
