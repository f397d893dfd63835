// A message rendered as fax pages into a new document of the user's desk:
// the body laid out as text, then each attachment in attachment order (TIFF
// pages read directly, texts laid out like the body, embedded messages by
// their body, other files printed through their applications; the kinds
// that are never sent are left out with a problem entry). An attachment
// that cannot be rendered fails the whole: a fax without it would tell the
// recipient less than the sender wrote.
#ifndef ZT_MAPI_CONVERT_FAX_RENDERING_H
#define ZT_MAPI_CONVERT_FAX_RENDERING_H

#include <string>

#include "mapi/convert/problem_report.h"
#include "platform/mapi/mapi_spi.h"

class CSession;

// The text's pages appended after *plPages (none for a text of white space).
HRESULT PutTextPages(CSession* pSession, LONG lFaxId, const std::string& text, LONG* plPages);

// The message's pages appended after *plPages. A message that gives no
// page at all gets one white page: a fax is never empty.
HRESULT RenderFaxPages(LPMESSAGE lpMessage, CSession* pSession, LONG lFaxId, LONG* plPages, ProblemList* problems);

// A new desk document of the message's pages, with the whole message kept
// beside it as TNEF when fWithMessage. On failure the document is deleted
// and *plFaxId is -2.
HRESULT RenderFaxDocument(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, BOOL fWithMessage,
                          ProblemList* problems, LONG* plFaxId, LONG* plPages);

#endif
