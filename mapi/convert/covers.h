// Cover pages and backgrounds: a message stored as the user's personal
// cover, the installation's company cover or one of the user's ten
// backgrounds (letterheads), and the cover added in front of a document.
//
// The personal cover is the document whose number the user's value
// "MAPICOVER" holds. The company cover is the personal cover of the
// installation's logo user (the server's "LOGOID"); only a session of that
// user counts as the installation's administrator and may store it.
#ifndef ZT_MAPI_CONVERT_COVERS_H
#define ZT_MAPI_CONVERT_COVERS_H

#include "mapi/convert/problem_report.h"
#include "platform/mapi/mapi_spi.h"

class CSession;

inline constexpr ULONG PR_ZT_COVER_STAMP = 0x4111001E;
inline constexpr ULONG PR_ZT_OFFICE_FAX = 0x4113001E;
inline constexpr ULONG PR_ZT_HOME_FAX = 0x4114001E;

// The positions AddCover reads in the transport's message columns and
// recipient columns; each value counts only when it carries its own tag.
inline constexpr ULONG kMsgColSubject = 0;
inline constexpr ULONG kMsgColSenderName = 4;
inline constexpr ULONG kMsgColCoverPage = 8;
inline constexpr ULONG kMsgColCoverId = 9;
inline constexpr ULONG kMsgColCoverStamp = 10;
inline constexpr ULONG kMsgColOfficeFax = 13;
inline constexpr ULONG kMsgColHomeFax = 14;
inline constexpr ULONG kMsgColumns = 19;
inline constexpr ULONG kRowColTransmitableName = 1;
inline constexpr ULONG kRowColDisplayName = 2;
inline constexpr ULONG kRowColumns = 19;

// The cover choices of PR_ZT_COVER_PAGE.
inline constexpr LONG kCoverNone = 0;
inline constexpr LONG kCoverPersonal = 1;
inline constexpr LONG kCoverCompany = 2;

// "PERSONALCOVER", "COMPANYCOVER" or "COVER", in any case.
BOOL IsCoverRecipient(const char* szAddress);

// The message rendered as fax pages (kept whole beside them) becomes the
// cover of szKind; the cover it replaces is deleted. "COMPANYCOVER" from a
// user who is not the administrator: E_ACCESSDENIED and a problem entry.
HRESULT StoreAsCover(LPMESSAGE lpMessage, const char* szKind, LPMAPISUP lpSupport, CSession* pSession,
                     ConversionProblems** lppProblem);

// szAddress is "background" (any case) and one digit n: the rendered
// message becomes Background[n] of the user's record, the one it replaces
// is deleted.
HRESULT StoreAsBackground(LPMESSAGE lpMessage, const char* szAddress, LPMAPISUP lpSupport, CSession* pSession,
                          ConversionProblems** lppProblem);

// When the message asks for a cover (an explicit cover document, a cover
// choice, or a stamp, which takes the personal cover), a new document of
// the cover's pages, its fields filled in, followed by the lPages pages of
// *plDocument copied on the server, and *plDocument becomes it. No cover
// asked or none stored: S_OK, *plDocument unchanged. On failure *plDocument
// is unchanged and nothing is left on the server. lpMsgProps holds
// kMsgColumns values, lpRowProps kRowColumns.
HRESULT AddCover(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, LPSPropValue lpRowProps, const char* szNumber,
                 LONG* plDocument, LONG lPages, LPMAPISUP lpSupport, CSession* pSession);

#endif
