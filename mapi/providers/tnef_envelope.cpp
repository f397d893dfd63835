/*
 * Writes a message, or a chosen set of its properties, as TNEF into a page stream of a document,
 * and reads it back into a message. Each public function passes a TnefWay to Encode or Decode: the
 * envelope pair includes the listed properties, the pure pair excludes an empty list and so leaves
 * nothing out. Both directions load the stream first and release the TNEF object before the
 * stream. Encoding saves the stream as its last step, and only if Finish succeeded.
 */
#include "mapi/providers/tnef_envelope.h"

#include "common/trace/trace.h"
#include "mapi/convert/page_stream.h"
#include "mapi/providers/document_converters.h"
#include "platform/mapi/property_tags.h"
#include "platform/mapi/tnef.h"

namespace {

unsigned long Hex(HRESULT hr) { return static_cast<unsigned long>(hr); }

// The envelope, in the order it is written.
SizedSPropTagArray(13, kEnvelope) = {
    13,
    {PR_SENDER_ENTRYID, PR_SENDER_NAME, PR_SENDER_EMAIL_ADDRESS, PR_SENDER_ADDRTYPE, PR_SENT_REPRESENTING_ENTRYID,
     PR_SENT_REPRESENTING_NAME, PR_REPORT_ENTRYID, PR_REPORT_NAME, PR_ORIGINATOR_DELIVERY_REPORT_REQUESTED,
     PR_ZT_COVER_PAGE, PR_ZT_COVER_ID, PR_READ_RECEIPT_REQUESTED, PR_SUBJECT}};
// An exclusion list of no tags. The one element is there because C++ has no arrays of length zero;
// the count of 0 is what matters.
SizedSPropTagArray(1, kNothing) = {0, {0}};

// The sized array has the layout of SPropTagArray but is a type of its own, hence the cast.
LPSPropTagArray Envelope() { return reinterpret_cast<LPSPropTagArray>(&kEnvelope); }
LPSPropTagArray Nothing() { return reinterpret_cast<LPSPropTagArray>(&kNothing); }

// Not const, because OpenTnefStream takes a pointer to writable characters.
char kStreamName[] = "TNEF_Data";

// What one encoding or decoding takes: the TNEF mode and the choice of
// properties.
struct TnefWay {
  ULONG mode;
  // Tells whether list names the properties to take or those to leave out.
  ULONG choice;
  LPSPropTagArray list;
};

// The page stream of the document's TNEF block, loaded; null with the
// failure in *hr.
CPCTStream* OpenTnefBlock(CSession* pSession, LONG lFaxId, short sTopf, HRESULT* hr) {
  // The caller owns the returned stream and must release it.
  return LoadPageStream(pSession, lFaxId, sTopf, kPageTnef, "can't alloc CPCTStream()", "Init() failed", hr);
}

// Each step runs only if the one before succeeded, and once the stream is open every path reaches
// the releases at the end. The result is that of the first step that failed.
HRESULT Encode(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf,
               const TnefWay& way) {
  HRESULT hr = S_OK;
  CPCTStream* stream = OpenTnefBlock(pSession, lFaxId, sTopf, &hr);
  if (stream == nullptr) return hr;
  // What an earlier, longer envelope left must not trail the new one.
  hr = stream->SetSize(ULARGE_INTEGER{});
  // Stays null if SetSize or OpenTnefStream fails, which skips the steps that need it.
  LPITNEF tnef = nullptr;
  if (SUCCEEDED(hr) &&
      FAILED(hr = OpenTnefStream(lpSupport, stream, kStreamName, way.mode, lpMessage, kEnvelopeTnefKey, &tnef)))
    TracePrintf(__FILE__, __LINE__, 0, "OpenTnefStream() failed, hResult = %lx\n", Hex(hr));
  if (tnef && FAILED(hr = tnef->AddProps(way.choice, 0, nullptr, way.list)))
    TracePrintf(__FILE__, __LINE__, 0, "AddProps() failed, hResult = %lx\n", Hex(hr));
  // AddProps only queues the properties; Finish does the encoding into the stream.
  if (tnef && SUCCEEDED(hr)) {
    WORD key = 0;
    LPSTnefProblemArray problems = nullptr;
    if (FAILED(hr = tnef->Finish(0, &key, &problems)))
      TracePrintf(__FILE__, __LINE__, 0, "Finish() failed, hResult = %lx\n", Hex(hr));
    // Also reached when there is no problem array, as MAPIFreeBuffer accepts null.
    MAPIFreeBuffer(problems);
  }
  // Comes after a successful Finish, so a half-written encoding is not saved.
  if (SUCCEEDED(hr) && FAILED(hr = stream->Save()))
    TracePrintf(__FILE__, __LINE__, 0, "Save() failed, hResult = %lx\n", Hex(hr));
  if (tnef) tnef->Release();
  stream->Release();
  return hr;
}

// Changes lpMessage but does not save those changes; that is left to the caller.
HRESULT Decode(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf,
               const TnefWay& way) {
  HRESULT hr = S_OK;
  CPCTStream* stream = OpenTnefBlock(pSession, lFaxId, sTopf, &hr);
  if (stream == nullptr) return hr;
  LPITNEF tnef = nullptr;
  if (FAILED(hr = OpenTnefStream(lpSupport, stream, kStreamName, way.mode, lpMessage, kEnvelopeTnefKey, &tnef))) {
    TracePrintf(__FILE__, __LINE__, 0, "OpenTnefStream() failed, hResult = %lx\n", Hex(hr));
  } else {
    LPSTnefProblemArray problems = nullptr;
    if (FAILED(hr = tnef->ExtractProps(way.choice, way.list, &problems)))
      TracePrintf(__FILE__, __LINE__, 0, "ExtractProps() failed, hResult = %lx\n", Hex(hr));
    MAPIFreeBuffer(problems);
    tnef->Release();
  }
  stream->Release();
  return hr;
}

// Deletes every attachment of the message; the first failure ends it.
HRESULT DeleteAttachments(LPMESSAGE lpMessage) {
  LPMAPITABLE table = nullptr;
  HRESULT hr = lpMessage->GetAttachmentTable(0, &table);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "GetAttachmentTable() failed, hResult = %lx\n", Hex(hr));
    return hr;
  }
  // With this as the only column, lpProps[0] of each row is the attachment number.
  SizedSPropTagArray(1, columns) = {1, {PR_ATTACH_NUM}};
  LPSRowSet rows = nullptr;
  if (FAILED(hr = table->SetColumns(reinterpret_cast<LPSPropTagArray>(&columns), 0)))
    TracePrintf(__FILE__, __LINE__, 0, "SetColumns() failed, hResult = %lx\n", Hex(hr));
  else if (FAILED(hr = HrQueryAllRows(table, nullptr, nullptr, nullptr, 0, &rows)))
    TracePrintf(__FILE__, __LINE__, 0, "HrQueryAllRows() failed, hResult = %lx\n", Hex(hr));
  // All numbers were read before the first deletion, so deleting cannot disturb the walk. rows is
  // null after a failed query, and the loop is then skipped.
  for (ULONG i = 0; rows && i < rows->cRows; ++i) {
    const SPropValue& number = rows->aRow[i].lpProps[0];
    // MAPI marks a value it could not supply by an error type in the tag, so such a row has no
    // number to use.
    if (number.ulPropTag != PR_ATTACH_NUM) continue;
    TracePrintf(__FILE__, __LINE__, 2, "deleting unwanted attachment.\n");
    if (FAILED(hr = lpMessage->DeleteAttach(number.Value.ul, 0, nullptr, 0))) {
      TracePrintf(__FILE__, __LINE__, 0, "DeleteAttach() failed, hResult = %lx\n", Hex(hr));
      break;
    }
  }
  FreeProws(rows);
  table->Release();
  return hr;
}

}  // namespace

HRESULT EncodeTnefData(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf) {
  HRESULT hr = S_OK;
  TRACE_FUNC("EncodeTnefData", &hr);
  // TRACE_FUNC was given the address of hr, so the result is stored there before the return.
  return hr = Encode(lpSupport, pSession, lpMessage, lFaxId, sTopf,
                     {TNEF_ENCODE, TNEF_PROP_INCLUDE | TNEF_PROP_MESSAGE_ONLY, Envelope()});
}

HRESULT DecodeTnefData(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf) {
  HRESULT hr = S_OK;
  TRACE_FUNC("DecodeTnefData", &hr);
  hr = Decode(lpSupport, pSession, lpMessage, lFaxId, sTopf, {TNEF_DECODE, TNEF_PROP_INCLUDE, Envelope()});
  // Attachments go only after a successful decode; if it fails they stay in the message.
  if (SUCCEEDED(hr)) hr = DeleteAttachments(lpMessage);
  return hr;
}

// Uses the same page block type as EncodeTnefData, so for one document the later of the two calls
// replaces what the earlier one saved.
HRESULT EncodeTnefPure(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf) {
  HRESULT hr = S_OK;
  TRACE_FUNC("EncodeTnefPure", &hr);
  return hr = Encode(lpSupport, pSession, lpMessage, lFaxId, sTopf,
                     {TNEF_ENCODE | TNEF_PURE, TNEF_PROP_EXCLUDE, Nothing()});
}

// Keeps the attachments, unlike DecodeTnefData, since here they are part of the restored message.
HRESULT DecodeTnefPure(LPMAPISUP lpSupport, CSession* pSession, LPMESSAGE lpMessage, LONG lFaxId, short sTopf) {
  HRESULT hr = S_OK;
  TRACE_FUNC("DecodeTnefPure", &hr);
  return hr = Decode(lpSupport, pSession, lpMessage, lFaxId, sTopf, {TNEF_DECODE, TNEF_PROP_EXCLUDE, Nothing()});
}
