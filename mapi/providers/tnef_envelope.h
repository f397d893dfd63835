// The envelope of a message the transport sends, kept on the server beside
// its document as TNEF in the document's page block of type 11, and the
// whole message kept the same way for the cover page.
#ifndef ZT_MAPI_PROVIDERS_TNEF_ENVELOPE_H
#define ZT_MAPI_PROVIDERS_TNEF_ENVELOPE_H

#include "mapi/providers/provider_tags.h"
#include "platform/mapi/mapi_spi.h"

class CSession;

// The explicit cover document of a message.
inline constexpr ULONG PR_ZT_COVER_ID = 0x410C0003;

// The TNEF attachment key of the envelopes.
inline constexpr WORD kEnvelopeTnefKey = 0x15B3;

// The envelope properties alone (message properties only).
HRESULT EncodeTnefData(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf);
// Restores them into lpMessage, then deletes every attachment lpMessage has.
HRESULT DecodeTnefData(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf);
// The whole message: properties, recipients and attachments.
HRESULT EncodeTnefPure(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf);
HRESULT DecodeTnefPure(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf);

#endif
