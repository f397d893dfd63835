// Small values the delivery reports and the message conversion take from a
// document: the net type it was sent to, its error status as text, and the
// tag of the named page-count property.
#ifndef ZT_MAPI_PROVIDERS_REPORT_VALUES_H
#define ZT_MAPI_PROVIDERS_REPORT_VALUES_H

#include "platform/mapi/mapi_interfaces.h"

// From the flag word of the document's first page and its status word; the
// status word decides first.
LONG ReportKindFromFlags(ULONG ulPageFlags, ULONG ulDocStatus);

// "errstat <status>\n", in a buffer of the calling thread valid until its
// next call.
const char* ErrStatText(LONG lStatus);

// The long tag of the named property "PageCount" of the public strings,
// created on the object when missing.
HRESULT GetPageCountTag(LPMAPIPROP lpProp, ULONG* pulTag);

#endif
