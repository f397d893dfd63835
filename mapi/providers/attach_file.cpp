// A file as a new attachment of a message, by value.
#include "common/files/stream_copy.h"
#include "common/trace/trace.h"
#include "mapi/providers/document_converters.h"
#include "platform/mapi/property_tags.h"

// Creates the attachment, fills its data stream, sets its properties and saves it, with each step
// run only if the one before succeeded. The message itself is not saved here: in MAPI the new
// attachment becomes permanent once the caller calls SaveChanges on the message too.
HRESULT AtatchFile(LPMESSAGE lpMessage, const char* szPath, const char* szDisplayName, const char* szFileName) {
  HRESULT hr = S_OK;
  TRACE_FUNC("AtatchFile", &hr);
  if (lpMessage == nullptr || szPath == nullptr || szDisplayName == nullptr || szFileName == nullptr)
    return hr = E_INVALIDARG;
  ULONG number = 0;
  LPATTACH attach = nullptr;
  if (FAILED(hr = lpMessage->CreateAttach(nullptr, 0, &number, &attach))) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateAttach() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
    return hr;
  }
  LPUNKNOWN unknown = nullptr;
  // MAPI_CREATE needs MAPI_MODIFY beside it. IID_IStream is the interface asked for, which is what
  // allows the cast from IUnknown below.
  hr = attach->OpenProperty(PR_ATTACH_DATA_BIN, &IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY, &unknown);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "OpenProperty() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  } else {
    auto* stream = static_cast<IStream*>(unknown);
    if (FAILED(hr = CopyFile2Stream(szPath, stream)))
      TracePrintf(__FILE__, __LINE__, 0, "CopyFile2Stream() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
    stream->Release();
  }
  if (SUCCEEDED(hr)) {
    SPropValue values[3]{};
    values[0].ulPropTag = PR_ATTACH_METHOD;
    values[0].Value.l = ATTACH_BY_VALUE;
    values[1].ulPropTag = PR_DISPLAY_NAME;
    // SPropValue has no const string pointer, hence the casts.
    values[1].Value.lpszA = const_cast<char*>(szDisplayName);
    values[2].ulPropTag = PR_ATTACH_FILENAME;
    values[2].Value.lpszA = const_cast<char*>(szFileName);
    if (FAILED(hr = attach->SetProps(3, values, nullptr)))
      TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  }
  if (SUCCEEDED(hr) && FAILED(hr = attach->SaveChanges(0)))
    TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  // Reached on success and failure alike once CreateAttach has succeeded; after a failure the
  // attachment is let go without having been saved.
  attach->Release();
  return hr;
}
