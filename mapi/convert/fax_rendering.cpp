/*
 * Renders a message into numbered fax pages on the server. RenderFaxDocument makes the document
 * and calls RenderFaxPages, which sends the body and then passes each attachment to
 * RenderAttachment; that picks text layout, TIFF reading or printing by the attachment's class.
 * One page counter travels through all of them by pointer, and each continues where the last one
 * stopped. Failures add an entry to the ProblemList and go back up to RenderFaxDocument, which
 * deletes the unfinished document.
 */
#include "mapi/convert/fax_rendering.h"

#include <unistd.h>

#include "common/files/unique_file.h"
#include "common/trace/trace.h"
#include "mapi/convert/attachment_kinds.h"
#include "mapi/convert/message_parts.h"
#include "mapi/convert/server_documents.h"
#include "mapi/convert/text_pages.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/session.h"
#include "mapi/providers/tnef_envelope.h"
#include "platform/base/system_folders.h"
#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/property_tags.h"
#include "print/prlib/ztprlib.h"

namespace {

// An attachment's bytes in a file of our own name in the temporary folder
// (mode 0600), removed with the object.
class TempCopy {
 public:
  // The constructor reports failure through an empty path_, so callers must ask Made() before
  // using Path().
  TempCopy(const std::string& bytes, const std::string& extension) {
    const int fd = ztfiles::CreateUniqueFile(TempFolderPath(), "ztconv", extension.empty() ? "" : "." + extension,
                                             0600, &path_);
    if (fd < 0) {
      // An empty path_ also keeps the destructor from unlinking a file that was not made.
      path_.clear();
      return;
    }
    // A partly written file is removed at once, so that no reader is given half an attachment.
    if (!ztfiles::WriteAll(fd, bytes.data(), bytes.size())) {
      close(fd);
      unlink(path_.c_str());
      path_.clear();
      return;
    }
    close(fd);
  }
  ~TempCopy() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  // A copy would hold the same path, and the first of the two destroyed would remove the file
  // under the other.
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;
  bool Made() const { return !path_.empty(); }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// The TIFF reader works from a path, so the bytes go through a temporary file that lasts until
// this method returns.
HRESULT PutTiffPages(CSession* pSession, LONG lFaxId, const std::string& bytes, LONG* plPages) {
  TempCopy copy(bytes, "tif");
  if (!copy.Made()) return E_FAIL;
  // A full document is refused before the counter is narrowed to short.
  if (*plPages >= kMaxDocumentPages) return MAPI_E_TOO_BIG;
  short pages = static_cast<short>(*plPages);
  // The counter goes in as the pages already there and comes back with the new total; it is
  // written back to the caller on failure too.
  const HRESULT hr = Tiff2Doc(lFaxId, 0, &pages, nullptr, 0, pSession, copy.Path());
  *plPages = pages;
  return hr;
}

HRESULT PrintPages(CSession* pSession, LONG lFaxId, const std::string& name, const std::string& bytes,
                   LONG* plPages) {
  // Only an extension on the printable list is passed on: "plan.DOCX" gives a file ending in
  // ".docx", "plan.xyz" one with no extension.
  TempCopy copy(bytes, SafeExtension(name));
  if (!copy.Made()) return E_FAIL;
  ZTPRINTER printer = nullptr;
  HRESULT hr = ZTOpenPrinter(&printer);
  if (FAILED(hr)) return hr;
  int32_t counter = *plPages;
  // The result is kept in hr so that the printer is closed whether printing succeeds or not. The
  // copy outlives both calls and is removed on return.
  hr = ZTPrintDocument(printer, copy.Path(), pSession->m_pClient, pSession->UDPBlock(), pSession->m_szUser, lFaxId,
                       &counter, kZtKindRaster, FALSE);
  *plPages = counter;
  ZTClosePrinter(&printer);
  return hr;
}

const char* PrintFailureText(HRESULT hr) {
  if (hr == kZtPrintTimeout) return "its application did not respond";
  if (hr == MAPI_E_NETWORK_ERROR || hr == E_FAIL) return "its pages did not reach the server";
  return "it could not be printed";
}

// One attachment; S_OK also for a kind left out.
HRESULT RenderAttachment(LPMESSAGE lpMessage, CSession* pSession, LONG lFaxId, const AttachmentInfo& a,
                         LONG* plPages, ProblemList* problems) {
  HRESULT hr = S_OK;
  // This comes before the by-value test below, which would otherwise report an embedded message as
  // skipped. Only its body is rendered here; attachments of its own are not listed.
  if (a.method == ATTACH_EMBEDDED_MSG) {
    std::string body;
    if (FAILED(hr = ReadEmbeddedBody(lpMessage, a.number, &body))) {
      problems->Add(a.name, kProblemUnreadable, hr, "the embedded message could not be read");
      return hr;
    }
    if (FAILED(hr = PutTextPages(pSession, lFaxId, body, plPages)))
      problems->Add(a.name, kProblemServer, hr, "its pages did not reach the server");
    return hr;
  }
  if (a.method != ATTACH_BY_VALUE) {
    // A reference names a path of the sender's: never opened here.
    problems->Add(a.name, kProblemSkipped, S_OK, "not attached by value");
    return S_OK;
  }
  std::string bytes;
  if (FAILED(hr = ReadAttachmentBytes(lpMessage, a.number, &bytes))) {
    problems->Add(a.name, kProblemUnreadable, hr,
                  hr == MAPI_E_TOO_BIG ? "larger than an attachment may be" : "its data could not be read");
    return hr;
  }
  // 16 bytes are enough for ClassifyAttachment, whose longest test looks at 12. substr accepts
  // shorter data, even none.
  const AttachmentClass kind = ClassifyAttachment(a.name, std::string_view(bytes).substr(0, 16));
  switch (kind.kind) {
    case AttachmentKind::kSkipped:
      // The entry carries S_OK because leaving a file out is no failure: the sender is told and
      // the rendering goes on.
      problems->Add(a.name, kProblemSkipped, S_OK, std::string("left out: ") + kind.why);
      return S_OK;
    case AttachmentKind::kWave:
      problems->Add(a.name, kProblemSkipped, S_OK, "left out: sound");
      return S_OK;
    case AttachmentKind::kText:
      if (FAILED(hr = PutTextPages(pSession, lFaxId, bytes, plPages)))
        problems->Add(a.name, kProblemServer, hr, "its pages did not reach the server");
      return hr;
    case AttachmentKind::kTiff:
      // Errors other than the network one are put down to the file itself, including a full
      // document or a temporary copy that could not be made.
      if (FAILED(hr = PutTiffPages(pSession, lFaxId, bytes, plPages)))
        problems->Add(a.name, hr == MAPI_E_NETWORK_ERROR ? kProblemServer : kProblemUnreadable, hr,
                      hr == MAPI_E_NETWORK_ERROR ? "its pages did not reach the server"
                                                 : "not a TIFF file the page reader can read");
      return hr;
    case AttachmentKind::kPrinted:
      if (FAILED(hr = PrintPages(pSession, lFaxId, a.name, bytes, plPages)))
        problems->Add(a.name, kProblemNotRendered, hr, PrintFailureText(hr));
      return hr;
  }
  return hr;
}

}  // namespace

// Appends one bitmap per laid-out page. The counter moves only after a page has been sent, so on
// failure it tells how many pages arrived.
HRESULT PutTextPages(CSession* pSession, LONG lFaxId, const std::string& text, LONG* plPages) {
  for (const TextPage& lines : LayoutTextPages(text)) {
    if (*plPages >= kMaxDocumentPages) return MAPI_E_TOO_BIG;
    Bitmap* page = DrawTextPage(lines);
    if (page == nullptr) return E_OUTOFMEMORY;
    // Pages are numbered from 1: with 3 pages already there, the next is sent as page 4.
    const HRESULT hr = PutBitmapPage(pSession, lFaxId, static_cast<short>(*plPages + 1), page);
    // Freed before the result is looked at, so a failed transfer does not leak the bitmap.
    bm_FreeBitmap(page);
    if (FAILED(hr)) return hr;
    ++*plPages;
  }
  return S_OK;
}

// The body and the list of attachments are both read before a page is sent, so a message that
// cannot be read fails early. The first attachment that fails ends the loop; one that is left out
// returns S_OK and does not.
HRESULT RenderFaxPages(LPMESSAGE lpMessage, CSession* pSession, LONG lFaxId, LONG* plPages, ProblemList* problems) {
  std::string body;
  HRESULT hr = ReadBody(lpMessage, &body);
  if (FAILED(hr)) {
    problems->Add("body", kProblemUnreadable, hr, "the message text could not be read");
    return hr;
  }
  std::vector<AttachmentInfo> attachments;
  if (FAILED(hr = ListAttachments(lpMessage, &attachments))) {
    problems->Add("attachments", kProblemUnreadable, hr, "the attachments could not be listed");
    return hr;
  }
  if (FAILED(hr = PutTextPages(pSession, lFaxId, body, plPages))) {
    problems->Add("body", kProblemServer, hr, "its pages did not reach the server");
    return hr;
  }
  for (const AttachmentInfo& a : attachments)
    if (FAILED(hr = RenderAttachment(lpMessage, pSession, lFaxId, a, plPages, problems))) return hr;
  // This happens, for example, when the body is blank and the only attachment is an archive that
  // was left out.
  if (*plPages == 0) {
    Bitmap* white = bm_CreateFaxPage();
    if (white == nullptr) return E_OUTOFMEMORY;
    hr = PutBitmapPage(pSession, lFaxId, 1, white);
    bm_FreeBitmap(white);
    if (FAILED(hr)) {
      problems->Add("body", kProblemServer, hr, "its pages did not reach the server");
      return hr;
    }
    *plPages = 1;
  }
  return S_OK;
}

HRESULT RenderFaxDocument(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, BOOL fWithMessage,
                          ProblemList* problems, LONG* plFaxId, LONG* plPages) {
  *plFaxId = -2;
  *plPages = 0;
  // The work is done in locals, so the caller sees the document number and page count only once
  // everything has succeeded.
  LONG document = -1, pages = 0;
  HRESULT hr = MakeDeskDocument(pSession, &document);
  if (FAILED(hr)) {
    problems->Add("document", kProblemServer, hr, "no document could be made on the server");
    return hr;
  }
  hr = RenderFaxPages(lpMessage, pSession, document, &pages, problems);
  // The message is encoded only after its pages are complete. A failure here sets hr and so leads
  // to the same delete as a failed page.
  if (SUCCEEDED(hr) && fWithMessage && FAILED(hr = EncodeTnefPure(lpSupport, pSession, lpMessage, document, kPotDesk)))
    problems->Add("message", kProblemServer, hr, "the message could not be kept beside its pages");
  if (FAILED(hr)) {
    DeleteDeskDocument(pSession, document);
    return hr;
  }
  *plFaxId = document;
  *plPages = pages;
  return S_OK;
}
