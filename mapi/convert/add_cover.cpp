/*
 * Puts a filled-in cover in front of a document by building a new desk document and handing its
 * number back. AddCover finds out which cover is wanted, reads its text from the message stored
 * beside the cover document, fills in the fields and lays the text out as pages. Those pages are
 * drawn first, then the old document's pages and its envelope are copied behind them. The caller's
 * document number changes only when all of this has succeeded; without a cover it stays as it was
 * and the call still succeeds.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/trace/trace.h"
#include "mapi/convert/cover_fields.h"
#include "mapi/convert/covers.h"
#include "mapi/convert/message_parts.h"
#include "mapi/convert/server_documents.h"
#include "mapi/convert/text_pages.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/page_blocks.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/session.h"
#include "mapi/providers/tnef_envelope.h"
#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/memory_stream.h"
#include "platform/mapi/message.h"
#include "platform/mapi/property_tags.h"
#include "platform/mapi/tnef.h"

namespace {

unsigned long Hex(HRESULT hr) { return static_cast<unsigned long>(hr); }

// The value at a position when it carries the tag.
const SPropValue* ValueAt(LPSPropValue values, ULONG index, ULONG tag) {
  // MAPI marks a property it could not deliver by an error type in the tag, so the comparison
  // turns a missing property into null. A null array is allowed, but any other must reach as far
  // as index.
  return values && values[index].ulPropTag == tag ? &values[index] : nullptr;
}
std::string TextAt(LPSPropValue values, ULONG index, ULONG tag) {
  const SPropValue* v = ValueAt(values, index, tag);
  return v && v->Value.lpszA ? v->Value.lpszA : "";
}
LONG LongAt(LPSPropValue values, ULONG index, ULONG tag) {
  const SPropValue* v = ValueAt(values, index, tag);
  return v ? v->Value.l : 0;
}

// Where the cover asked for is kept: its owner and document (0: none).
struct CoverSource {
  std::string owner;
  LONG document = 0;
};

// Decides in order: an explicit cover id wins and is taken as the session user's own document;
// otherwise the choice selects whose MAPICOVER value names the document. S_OK with document still
// 0 means that no cover is wanted or none is set.
HRESULT FindCover(CSession* pSession, LPSPropValue lpMsgProps, CoverSource* source) {
  const LONG explicitId = LongAt(lpMsgProps, kMsgColCoverId, PR_ZT_COVER_ID);
  LONG choice = LongAt(lpMsgProps, kMsgColCoverPage, PR_ZT_COVER_PAGE);
  // A stamp needs a cover to stand on, so a message with a stamp but no cover choice gets the
  // personal cover.
  if (choice == kCoverNone && !TextAt(lpMsgProps, kMsgColCoverStamp, PR_ZT_COVER_STAMP).empty())
    choice = kCoverPersonal;
  source->owner = pSession->m_szUser;
  if (explicitId > 0) {
    source->document = explicitId;
    return S_OK;
  }
  if (choice != kCoverPersonal && choice != kCoverCompany) return S_OK;
  if (choice == kCoverCompany) source->owner = pSession->LogoId();
  if (source->owner.empty()) return S_OK;
  std::string value;
  const HRESULT hr = GetUserValue(pSession, source->owner.c_str(), "MAPICOVER", &value);
  if (SUCCEEDED(hr)) source->document = DocumentOfValue(value);
  return hr;
}

// The cover message kept beside a document of another user (the company
// cover), read as DecodeTnefPure reads one of the session's own.
HRESULT DecodeForeignCover(LPMAPISUP lpSupport, CSession* pSession, const CoverSource& source, LPMESSAGE lpCover) {
  // The reference is made for the session's user and then turned to the cover's owner, whose
  // document this is.
  PageBlockRef ref = MakePageBlockRef(pSession, source.document, kPotDesk, 1, kPageTnef);
  std::strncpy(ref.szUser, source.owner.c_str(), sizeof ref.szUser - 1);
  PageData data{};
  switch (FetchPageBlocks(ref, pSession->m_pClient, pSession, &data)) {
    case BlockFetch::kFailed: return MAPI_E_NETWORK_ERROR;
    case BlockFetch::kMissing: return MAPI_E_NOT_FOUND;
    case BlockFetch::kFetched: break;
  }
  IStream* stream = nullptr;
  HRESULT hr = zt::mapi::CreateMemoryStream(data.page_dat_val, data.page_dat_len, &stream);
  std::free(data.page_dat_val);
  if (FAILED(hr)) return hr;
  LPITNEF tnef = nullptr;
  char name[] = "TNEF_Data";
  if (SUCCEEDED(hr = OpenTnefStream(lpSupport, stream, name, TNEF_DECODE, lpCover, kEnvelopeTnefKey, &tnef))) {
    // An empty exclude list leaves nothing out, so every property in the stream is decoded into
    // the cover message.
    SizedSPropTagArray(1, nothing) = {0, {0}};
    LPSTnefProblemArray problems = nullptr;
    hr = tnef->ExtractProps(TNEF_PROP_EXCLUDE, reinterpret_cast<LPSPropTagArray>(&nothing), &problems);
    MAPIFreeBuffer(problems);
    tnef->Release();
  }
  stream->Release();
  return hr;
}

// The cover message's text as the cover shows it.
HRESULT ReadCoverText(LPMAPISUP lpSupport, CSession* pSession, const CoverSource& source, std::string* text) {
  LPMESSAGE cover = nullptr;
  HRESULT hr = zt::mapi::CreateMessage(nullptr, &cover);
  if (FAILED(hr)) return hr;
  // The owner decides the path, not the kind of cover: a company cover kept by the session's own
  // user is read by DecodeTnefPure too.
  hr = source.owner == pSession->m_szUser ? DecodeTnefPure(lpSupport, pSession, cover, source.document, kPotDesk)
                                           : DecodeForeignCover(lpSupport, pSession, source, cover);
  if (SUCCEEDED(hr)) hr = ReadBody(cover, text);
  cover->Release();
  return hr;
}

// The row may be null; recipient is then empty, since TextAt answers "" for a null array. The time
// is taken once here, so every layout round in CoverPages shows the same one.
CoverFields FieldsOf(LPSPropValue lpMsgProps, LPSPropValue lpRowProps, const char* szNumber) {
  CoverFields f;
  f.recipient = TextAt(lpRowProps, kRowColDisplayName, PR_DISPLAY_NAME);
  if (f.recipient.empty()) f.recipient = TextAt(lpRowProps, kRowColTransmitableName, PR_TRANSMITABLE_DISPLAY_NAME);
  f.number = szNumber ? szNumber : "";
  f.sender = TextAt(lpMsgProps, kMsgColSenderName, PR_SENDER_NAME);
  f.senderFax = TextAt(lpMsgProps, kMsgColOfficeFax, PR_ZT_OFFICE_FAX);
  if (f.senderFax.empty()) f.senderFax = TextAt(lpMsgProps, kMsgColHomeFax, PR_ZT_HOME_FAX);
  f.subject = TextAt(lpMsgProps, kMsgColSubject, PR_SUBJECT);
  f.stamp = TextAt(lpMsgProps, kMsgColCoverStamp, PR_ZT_COVER_STAMP);
  f.now = ClockLocalNow();
  return f;
}

// The cover's pages with the page count that includes them: laid out again
// until the count the text names is the count it gives.
std::vector<TextPage> CoverPages(const std::string& text, CoverFields* fields, LONG lPages) {
  std::vector<TextPage> pages;
  long coverPages = 1;
  // With 9 document pages and a text that fills two pages, the first round names 10 and yields 2
  // pages, the second names 11, yields 2 again and ends the loop. The limit of four rounds stops a
  // text whose length keeps changing with the number it names.
  for (int round = 0; round < 4; ++round) {
    fields->pages = coverPages + lPages;
    pages = LayoutTextPages(SubstituteCoverFields(text, *fields));
    if (pages.empty()) pages.emplace_back();  // a cover is a page, even a white one
    if (static_cast<long>(pages.size()) == coverPages) break;
    coverPages = static_cast<long>(pages.size());
  }
  return pages;
}

// The envelope the transport keeps beside the document goes with the copy.
HRESULT CopyEnvelope(CSession* pSession, LONG lFrom, LONG lTo) {
  PageData data{};
  switch (FetchPageBlocks(MakePageBlockRef(pSession, lFrom, kPotDesk, 1, kPageTnef), pSession->m_pClient, pSession,
                          &data)) {
    case BlockFetch::kFailed: return MAPI_E_NETWORK_ERROR;
    // A document without an envelope is no error; the copy then has none either.
    case BlockFetch::kMissing: return S_OK;
    case BlockFetch::kFetched: break;
  }
  const HRESULT hr = PutBlock(pSession, lTo, 1, kPageTnef, data.page_dat_val, data.page_dat_len);
  std::free(data.page_dat_val);
  return hr;
}

// Creates the new document and fills it in page order. On any failure after its creation the
// half-made document is deleted, the first error is returned and *plNew is left alone.
HRESULT BuildCoveredDocument(CSession* pSession, const std::vector<TextPage>& cover, LONG lDocument, LONG lPages,
                             LONG* plNew) {
  LONG made = -1;
  HRESULT hr = MakeDeskDocument(pSession, &made);
  if (FAILED(hr)) return hr;
  short page = 0;
  for (const TextPage& lines : cover) {
    Bitmap* bitmap = DrawTextPage(lines);
    if (bitmap == nullptr) {
      hr = E_OUTOFMEMORY;
      break;
    }
    hr = PutBitmapPage(pSession, made, ++page, bitmap);
    bm_FreeBitmap(bitmap);
    if (FAILED(hr)) break;
  }
  // page now holds the number of cover pages, so behind a cover of two the old page 1 becomes page
  // 3. After a failed cover page hr keeps this loop from running.
  for (LONG p = 1; SUCCEEDED(hr) && p <= lPages; ++p)
    hr = CopyDeskPage(pSession, lDocument, static_cast<short>(p), made, static_cast<short>(page + p));
  if (SUCCEEDED(hr)) hr = CopyEnvelope(pSession, lDocument, made);
  if (FAILED(hr)) {
    DeleteDeskDocument(pSession, made);
    return hr;
  }
  *plNew = made;
  return S_OK;
}

}  // namespace

HRESULT AddCover(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, LPSPropValue lpRowProps, const char* szNumber,
                 LONG* plDocument, LONG lPages, LPMAPISUP lpSupport, CSession* pSession) {
  HRESULT hr = S_OK;
  TRACE_FUNC("AddCover", &hr);
  // Page numbers are passed on as short; the limit of 32000 leaves 767 numbers for the cover below
  // 32767.
  if (lpMessage == nullptr || lpMsgProps == nullptr || plDocument == nullptr || pSession == nullptr || lPages < 0 ||
      lPages > 32000) {
    TracePrintf(__FILE__, __LINE__, 0, "AddCover:bad parameter!\n");
    // The code is assigned to hr on the way out because TRACE_FUNC was given its address.
    return hr = E_INVALIDARG;
  }
  CoverSource source;
  if (FAILED(hr = FindCover(pSession, lpMsgProps, &source))) return hr;
  // hr is a success code here, so the caller goes on with its document unchanged.
  if (source.document <= 0) {
    TracePrintf(__FILE__, __LINE__, 2, "no cover\n");
    return hr;
  }
  std::string text;
  if (FAILED(hr = ReadCoverText(lpSupport, pSession, source, &text))) {
    TracePrintf(__FILE__, __LINE__, 0, "cover %ld of %s unreadable, hResult = %lx\n",
                static_cast<long>(source.document), source.owner.c_str(), Hex(hr));
    return hr;
  }
  CoverFields fields = FieldsOf(lpMsgProps, lpRowProps, szNumber);
  const std::vector<TextPage> cover = CoverPages(text, &fields, lPages);
  LONG covered = -1;
  // BuildCoveredDocument writes to covered, not to *plDocument, so a failure leaves the caller
  // with the number of the intact old document.
  if (FAILED(hr = BuildCoveredDocument(pSession, cover, *plDocument, lPages, &covered))) return hr;
  *plDocument = covered;
  return hr;
}
