// The server steps of the conversion, each traced with the RPC library's
// error text when the call fails (MAPI_E_NETWORK_ERROR) and reporting a
// refusal as MAPI_E_CALL_FAILED: new documents in the user's desk, their
// removal, pages and blocks uploaded, pages copied, and per-user values.
#ifndef ZT_MAPI_CONVERT_SERVER_DOCUMENTS_H
#define ZT_MAPI_CONVERT_SERVER_DOCUMENTS_H

#include <cstdint>
#include <string>

#include "common/bitmap/bitmap.h"
#include "platform/mapi/mapi_interfaces.h"

class CSession;

// The desk pot, where new documents are made.
inline constexpr short kPotDesk = 2;

// A new document of the session's user; *lFaxId is its number.
HRESULT MakeDeskDocument(CSession* pSession, LONG* lFaxId);

// Deletes a document of the user's desk; nothing for a negative number.
// Failures are traced, not returned: what calls it is cleaning up.
void DeleteDeskDocument(CSession* pSession, LONG lFaxId);

// The bytes as the block of page sPage and type sType.
HRESULT PutBlock(CSession* pSession, LONG lFaxId, short sPage, short sType, const void* pData, size_t cb);

// The bitmap compressed (under the TIFF lock) as the fax image of page sPage.
HRESULT PutBitmapPage(CSession* pSession, LONG lFaxId, short sPage, const Bitmap* bitmap);

// Copies page sPage of a desk document to page sToPage of another.
HRESULT CopyDeskPage(CSession* pSession, LONG lFromId, short sPage, LONG lToId, short sToPage);

// A per-user value ("" when the user has none) and its change.
HRESULT GetUserValue(CSession* pSession, const char* szUser, const char* szName, std::string* value);
HRESULT PutUserValue(CSession* pSession, const char* szUser, const char* szName, const std::string& value);

// A document number kept as a per-user value: 0 when there is none or the
// value is not a number above 0.
LONG DocumentOfValue(const std::string& value);

#endif
