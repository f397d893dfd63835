/*
 * Turns an outgoing message into a server document that suits its net type. Message2Doc checks the
 * arguments and publishes the problems; Convert chooses the way. Fax goes to RenderFaxDocument,
 * which makes and cleans up its own document. For telex, SMS and voice, Convert makes the
 * document, lets a Rendering fill it with a single block, and deletes it if that fails.
 */
#include "mapi/convert/message_to_doc.h"

#include <string>
#include <vector>

#include "common/trace/trace.h"
#include "mapi/convert/attachment_kinds.h"
#include "mapi/convert/fax_rendering.h"
#include "mapi/convert/message_parts.h"
#include "mapi/convert/server_documents.h"
#include "mapi/convert/voice_block.h"
#include "mapi/providers/document_converters.h"
#include "platform/audio/voice_conversion.h"
#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/property_tags.h"

namespace {

// What one net type puts into the new document; its page count in *plPages.
using Rendering = HRESULT (*)(LPMESSAGE, CSession*, LONG, LONG*, ProblemList*);

// Sends the body unchanged as block 1, with sType telling the server what it is. Unlike a fax,
// which gets a white page, a message without text is an error here.
HRESULT RenderText(LPMESSAGE lpMessage, CSession* pSession, LONG lFaxId, short sType, LONG* plPages,
                   ProblemList* problems) {
  std::string body;
  HRESULT hr = ReadBody(lpMessage, &body);
  if (FAILED(hr)) {
    problems->Add("body", kProblemUnreadable, hr, "the message text could not be read");
    return hr;
  }
  if (body.empty()) {
    problems->Add("body", kProblemNotSupported, MAPI_E_CALL_FAILED, "the message has no text");
    return MAPI_E_CALL_FAILED;
  }
  if (FAILED(hr = PutBlock(pSession, lFaxId, 1, sType, body.data(), body.size()))) {
    problems->Add("body", kProblemServer, hr, "the text did not reach the server");
    return hr;
  }
  *plPages = 1;
  return S_OK;
}

// This and RenderSms fix the block type so that RenderText fits the Rendering signature.
HRESULT RenderTelex(LPMESSAGE m, CSession* s, LONG id, LONG* pages, ProblemList* p) {
  return RenderText(m, s, id, kPageTelex, pages, p);
}
HRESULT RenderSms(LPMESSAGE m, CSession* s, LONG id, LONG* pages, ProblemList* p) {
  return RenderText(m, s, id, kPageSms, pages, p);
}

// Every wave attachment, one after the other, as one voice block; other
// attachments are left out.
HRESULT RenderVoice(LPMESSAGE lpMessage, CSession* pSession, LONG lFaxId, LONG* plPages, ProblemList* problems) {
  // Attachments are taken in list order and their samples joined in memory; nothing is sent until
  // all of them have been converted.
  std::vector<AttachmentInfo> attachments;
  HRESULT hr = ListAttachments(lpMessage, &attachments);
  if (FAILED(hr)) {
    problems->Add("attachments", kProblemUnreadable, hr, "the attachments could not be listed");
    return hr;
  }
  std::vector<uint8_t> voice;
  bool any = false;
  for (const AttachmentInfo& a : attachments) {
    std::string bytes;
    // Data is read only for attachments by value; for others bytes stays empty and the test below
    // leaves them out. A read that fails ends the conversion, even if the file might not have been
    // a sound.
    if (a.method == ATTACH_BY_VALUE && FAILED(hr = ReadAttachmentBytes(lpMessage, a.number, &bytes))) {
      problems->Add(a.name, kProblemUnreadable, hr, "its data could not be read");
      return hr;
    }
    const std::string_view head = std::string_view(bytes).substr(0, 16);
    // The class comes from the content or else the name, so a ".wav" file without a WAVE header
    // gets through here and is left to WaveToVoice to judge.
    if (a.method != ATTACH_BY_VALUE || ClassifyAttachment(a.name, head).kind != AttachmentKind::kWave) {
      problems->Add(a.name, kProblemSkipped, S_OK, "left out: not a sound file");
      continue;
    }
    std::vector<uint8_t> samples;
    const zt::audio::WaveError error =
        zt::audio::WaveToVoice(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &samples);
    // One bad sound file fails the whole message, so a recording is not sent with a part missing.
    if (error != zt::audio::WaveError::kNone) {
      problems->Add(a.name, kProblemUnreadable, MAPI_E_CORRUPT_DATA, zt::audio::WaveErrorText(error));
      return MAPI_E_CORRUPT_DATA;
    }
    voice.insert(voice.end(), samples.begin(), samples.end());
    // Kept apart from voice.empty(), so that a valid sound file with no samples still counts as an
    // attachment found.
    any = true;
  }
  if (!any) {
    problems->Add("message", kProblemNotSupported, MAPI_E_CALL_FAILED, "the message has no sound attachment");
    return MAPI_E_CALL_FAILED;
  }
  // The block is made once around the joined samples, so several sound files arrive as one
  // recording.
  const std::vector<uint8_t> block = MakeVoiceBlock(voice);
  if (FAILED(hr = PutBlock(pSession, lFaxId, 1, kPageVoice, block.data(), block.size()))) {
    problems->Add("voice", kProblemServer, hr, "the voice did not reach the server");
    return hr;
  }
  *plPages = 1;
  return S_OK;
}

// Fax is not listed because Convert deals with it before asking. A null result means the net type
// is not supported.
Rendering RenderingOf(LONG lNetType) {
  switch (lNetType) {
    case kNetTelex: return RenderTelex;
    case kNetVoice: return RenderVoice;
    case kNetSms: return RenderSms;
    default: return nullptr;
  }
}

HRESULT Convert(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, LONG lNetType, ProblemList* problems,
                LONG* plDocument, LONG* plPages) {
  if (lNetType == kNetFax)
    return RenderFaxDocument(lpMessage, lpSupport, pSession, TRUE, problems, plDocument, plPages);
  // Looked up before the document is made, so an unsupported net type leaves nothing on the server
  // to delete.
  const Rendering render = RenderingOf(lNetType);
  if (render == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "net type %ld: format not supported.\n", static_cast<long>(lNetType));
    problems->Add("message", kProblemNotSupported, MAPI_E_NO_SUPPORT, "format not supported.");
    return MAPI_E_NO_SUPPORT;
  }
  LONG document = -1, pages = 0;
  HRESULT hr = MakeDeskDocument(pSession, &document);
  if (FAILED(hr)) {
    problems->Add("document", kProblemServer, hr, "no document could be made on the server");
    return hr;
  }
  // The rendering has already added its own problem entry, so only the document is left to clean
  // up.
  if (FAILED(hr = render(lpMessage, pSession, document, &pages, problems))) {
    DeleteDeskDocument(pSession, document);
    return hr;
  }
  *plDocument = document;
  *plPages = pages;
  return S_OK;
}

}  // namespace

// The outputs are set in stages: *plDocument and *lppProblem before the arguments are checked, so
// that even a rejected call leaves -2 and null in them, and *plPages only once it is known not to
// be null. lppProblem is required here.
HRESULT Message2Doc(LPMESSAGE lpMessage, LPMAPISUP lpSupport, CSession* pSession, LONG lNetType,
                    ConversionProblems** lppProblem, LONG* plDocument, LONG* plPages, ULONG) {
  HRESULT hr = S_OK;
  TRACE_FUNC("Message2Doc", &hr);
  if (plDocument) *plDocument = -2;
  if (lppProblem) *lppProblem = nullptr;
  if (lpMessage == nullptr || pSession == nullptr || lppProblem == nullptr || plDocument == nullptr ||
      plPages == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "Message2Doc:bad parameter!\n");
    return hr = E_INVALIDARG;
  }
  *plPages = 0;
  ProblemList problems;
  LONG document = -2, pages = 0;
  // The locals keep a failed conversion from reaching the caller's *plDocument, which stays -2.
  // The problems are published either way, since a successful conversion may have left attachments
  // out.
  hr = Convert(lpMessage, lpSupport, pSession, lNetType, &problems, &document, &pages);
  if (SUCCEEDED(hr)) {
    *plDocument = document;
    *plPages = pages;
  }
  *lppProblem = problems.Publish();
  return hr;
}
