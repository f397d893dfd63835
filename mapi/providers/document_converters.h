// The converters that turn the contents of a server document into files
// for attachments (fax pages as TIFF, text pages, the log, voice as WAVE,
// video), the upload of a TIFF file into pages, and the attachment of a
// file to a message. Each traces its entry and result.
//
// The page flag words (bit t set: the page holds content of page type t)
// come with their count: no loop reads beyond it, whatever page count the
// caller gives.
#ifndef ZT_MAPI_PROVIDERS_DOCUMENT_CONVERTERS_H
#define ZT_MAPI_PROVIDERS_DOCUMENT_CONVERTERS_H

#include "platform/mapi/mapi_interfaces.h"

class CSession;

// Page types of a server document and the flag bits of those the flag
// words show.
enum PageType : short {
  kPageFax = 0,
  kPageFaxSecond = 1,
  kPageProtocol = 4,
  kPageTelex = 6,
  kPageTnef = 11,
  kPageVoice = 14,
  kPageVideo = 15,
  kPageSms = 16,
};
inline constexpr ULONG PageBit(short type) { return 1UL << type; }

// Fax pages from index sFirst below the page count sCount into one
// multi-page G4 TIFF; pages without a fax image are skipped.
HRESULT Doc2TiffM(LONG lFaxId, short sTopf, short sFirst, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath);
// The fax page of index sIndex as a single-page TIFF.
HRESULT Doc2TiffS(LONG lFaxId, short sTopf, short sIndex, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath);
// The most pages a document holds: the server numbers them in 16 bits.
inline constexpr short kMaxDocumentPages = 32000;

// Every page of the TIFF file appended to the document after *psPageCount
// pages; *psPageCount counts them and their flag words get the fax bit. A
// file with more pages than the document can still hold fails with
// MAPI_E_TOO_BIG after the pages that fit. The file is deleted when it fails.
HRESULT Tiff2Doc(LONG lFaxId, short sUnused, short* psPageCount, ULONG* pulPageFlags, ULONG cPageFlags,
                 CSession* pSession, const char* szPath);

// The document's log as a text file; an empty file when there is none.
HRESULT Log2Txt(LONG lFaxId, short sTopf, CSession* pSession, const char* szPath);

// The text pages of one page type below sCount, one after the other.
HRESULT Telex2Txt(LONG lFaxId, short sTopf, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath);
HRESULT Sms2Txt(LONG lFaxId, short sTopf, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                CSession* pSession, const char* szPath);
HRESULT Faxpr2Txt(LONG lFaxId, short sTopf, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath);

// The document's voice block as a WAVE file.
HRESULT Raw2Wav(LONG lFaxId, short sTopf, CSession* pSession, const char* szPath);
// The document's video block without its 256-byte header; the header's
// type appends ".avi", ".wmv" or ".mpg" to szName (which must have room
// for four more characters).
HRESULT Raw2Avi(LONG lFaxId, short sTopf, CSession* pSession, const char* szPath, char* szName);

// The file as a new attachment by value with its display and file names.
HRESULT AtatchFile(LPMESSAGE lpMessage, const char* szPath, const char* szDisplayName, const char* szFileName);

#endif
