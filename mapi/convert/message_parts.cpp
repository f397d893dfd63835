/*
 * Reads the body and attachments of a message through MAPI. ListAttachments gives the numbers and
 * methods with which callers then choose ReadAttachmentBytes or ReadEmbeddedBody. Body and
 * attachment data both go through ReadStreamProperty, which applies one size limit. Each interface
 * opened here is released before its method returns.
 */
#include "mapi/convert/message_parts.h"

#include "common/trace/trace.h"
#include "platform/mapi/property_tags.h"

namespace {

unsigned long Hex(HRESULT hr) { return static_cast<unsigned long>(hr); }

// Reads a stream property whole; "" when the object does not have it.
HRESULT ReadStreamProperty(LPMAPIPROP lpProp, ULONG tag, size_t limit, std::string* out) {
  // Cleared first, so a missing property gives S_OK and an empty string, not what the caller had
  // in it.
  out->clear();
  LPUNKNOWN unk = nullptr;
  HRESULT hr = lpProp->OpenProperty(tag, &IID_IStream, 0, 0, &unk);
  if (hr == MAPI_E_NOT_FOUND) return S_OK;
  if (FAILED(hr)) return hr;
  auto* stream = static_cast<IStream*>(unk);
  char buffer[65536];
  for (;;) {
    ULONG got = 0;
    if (FAILED(hr = stream->Read(buffer, sizeof buffer, &got)) || got == 0) break;
    // Tested before appending, so out never grows past limit; data of exactly limit bytes still
    // passes.
    if (out->size() + got > limit) {
      hr = MAPI_E_TOO_BIG;
      break;
    }
    out->append(buffer, got);
  }
  stream->Release();
  // A failed read leaves nothing behind that could be taken for the whole property.
  if (FAILED(hr)) out->clear();
  return hr;
}

// Returns null on failure with the reason in *hr; on success the caller must release the
// attachment.
LPATTACH OpenAttachment(LPMESSAGE lpMessage, ULONG number, HRESULT* hr) {
  LPATTACH attach = nullptr;
  if (FAILED(*hr = lpMessage->OpenAttach(number, nullptr, 0, &attach)))
    TracePrintf(__FILE__, __LINE__, 0, "OpenAttach() failed, hResult = %lx\n", Hex(*hr));
  return attach;
}

}  // namespace

HRESULT ReadBody(LPMAPIPROP lpProp, std::string* body) {
  return ReadStreamProperty(lpProp, PR_BODY, kMaxAttachmentBytes, body);
}

HRESULT ListAttachments(LPMESSAGE lpMessage, std::vector<AttachmentInfo>* out) {
  out->clear();
  LPMAPITABLE table = nullptr;
  HRESULT hr = lpMessage->GetAttachmentTable(0, &table);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "GetAttachmentTable() failed, hResult = %lx\n", Hex(hr));
    return hr;
  }
  // The reading below relies on this order: v[0] is the number, v[1] the method, v[2] to v[4] the
  // names from most to least preferred.
  SizedSPropTagArray(5, columns) = {
      5, {PR_ATTACH_NUM, PR_ATTACH_METHOD, PR_ATTACH_LONG_FILENAME, PR_ATTACH_FILENAME, PR_DISPLAY_NAME}};
  LPSRowSet rows = nullptr;
  if (FAILED(hr = HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows)))
    TracePrintf(__FILE__, __LINE__, 0, "HrQueryAllRows() failed, hResult = %lx\n", Hex(hr));
  for (ULONG i = 0; rows && i < rows->cRows; ++i) {
    const SPropValue* v = rows->aRow[i].lpProps;
    // A row without a number is passed over, since the attachment could not be opened later.
    if (rows->aRow[i].cValues < 5 || v[0].ulPropTag != PR_ATTACH_NUM) continue;
    AttachmentInfo info;
    info.number = v[0].Value.ul;
    // MAPI marks a column it has no value for with another tag, so the tag is tested before the
    // value is used. Method 0 then counts as neither by value nor embedded.
    info.method = v[1].ulPropTag == PR_ATTACH_METHOD ? v[1].Value.ul : 0;
    for (int k = 2; k < 5 && info.name.empty(); ++k)
      if (PROP_TYPE(v[k].ulPropTag) == PT_STRING8 && v[k].Value.lpszA) info.name = v[k].Value.lpszA;
    // Numbers start at 0, so the first attachment is called "attachment 1".
    if (info.name.empty()) info.name = "attachment " + std::to_string(info.number + 1);
    out->push_back(std::move(info));
  }
  FreeProws(rows);
  table->Release();
  return hr;
}

HRESULT ReadAttachmentBytes(LPMESSAGE lpMessage, ULONG number, std::string* bytes) {
  HRESULT hr = S_OK;
  LPATTACH attach = OpenAttachment(lpMessage, number, &hr);
  if (attach == nullptr) return hr;
  hr = ReadStreamProperty(attach, PR_ATTACH_DATA_BIN, kMaxAttachmentBytes, bytes);
  attach->Release();
  return hr;
}

HRESULT ReadEmbeddedBody(LPMESSAGE lpMessage, ULONG number, std::string* body) {
  HRESULT hr = S_OK;
  LPATTACH attach = OpenAttachment(lpMessage, number, &hr);
  if (attach == nullptr) return hr;
  LPUNKNOWN unk = nullptr;
  hr = attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, 0, &unk);
  // The attachment can go at once, because the opened message holds a reference of its own.
  attach->Release();
  if (FAILED(hr)) return hr;
  auto* embedded = static_cast<LPMESSAGE>(unk);
  hr = ReadBody(embedded, body);
  embedded->Release();
  return hr;
}
