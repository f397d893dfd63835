// An outgoing message rendered into a new document of the user's desk for
// one net type: fax pages (with the whole message kept beside them as
// TNEF), the body as one text page for telex and SMS, the wave attachments
// as the server's voice for voice. Video and other net types have no
// rendering ("format not supported.").
#ifndef ZT_MAPI_CONVERT_MESSAGE_TO_DOC_H
#define ZT_MAPI_CONVERT_MESSAGE_TO_DOC_H

#include "mapi/convert/problem_report.h"
#include "mapi/providers/recipients.h"
#include "platform/mapi/mapi_spi.h"

class CSession;

// *plDocument is -2 on entry and stays -2 on failure (nothing is left on
// the server); on success it is the new document and *plPages its page
// count. *lppProblem gets the problems met (also on success: the kinds
// left out), or null; the caller frees it with MAPIFreeBuffer.
HRESULT Message2Doc(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, LONG lNetType,
                    ConversionProblems** lppProblem, LONG* plDocument, LONG* plPages, ULONG ulReserved);

#endif
