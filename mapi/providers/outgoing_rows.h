// What one outgoing recipient row is and what its report says: the cover
// and background pseudo-recipients, and the report text grown piece by piece.
#ifndef ZT_MAPI_PROVIDERS_OUTGOING_ROWS_H
#define ZT_MAPI_PROVIDERS_OUTGOING_ROWS_H

#include <string>

#include "platform/mapi/property.h"

// A "FAX" row whose address names a cover ("PERSONALCOVER", "COMPANYCOVER",
// "COVER"); a "FAX" row "background" and one digit. The rows hold the
// recipient columns.
BOOL IsCoverRow(const SPropValue* lpRowProps);
BOOL IsBackgroundRow(const SPropValue* lpRowProps);

// Appends the piece (nothing for null).
void AppendReportText(std::string* pText, const char* szPiece);

// The catalog's "LabelTooManyPages" with the page count and the limit; the
// built-in text when the catalog's is not a format of exactly two integers.
std::string TooManyPagesText(LONG lPages, LONG lLimit);

// Whether the format's conversions are exactly two plain integers (%d or
// %i, with flags, a width and l allowed; %% is literal); *pPlain (when
// given) is the format for two int values.
bool TakesTwoIntegers(const char* szFormat, std::string* pPlain = nullptr);

#endif
