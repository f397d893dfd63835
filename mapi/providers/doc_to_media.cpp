// A document's voice and video blocks as files, through a page stream.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/files/stream_copy.h"
#include "common/files/temp_name.h"
#include "common/trace/trace.h"
#include "mapi/convert/page_stream.h"
#include "mapi/convert/raw_to_wav.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/session.h"
#include "platform/mapi/stream_base.h"

namespace {

// The video header: the first 256 bytes of a video block.
constexpr ULONG kVideoHeaderBytes = 256;
// VideoExtension judges the four bytes at this offset in the header, so the type sits in bytes 8
// to 11.
constexpr size_t kVideoTypeOffset = 8;

// A failing call can leave errno at 0; EIO then stands in, so a failure is not turned into a
// success code.
HRESULT LastSystemError() { return zt::mapi::HresultFromErrno(errno ? errno : EIO); }

// The caller must test the result: a type other than 1, 2 or 3 gives a null pointer, which must
// not reach strcat.
const char* VideoExtension(int32_t type) {
  switch (type) {
    case 1: return ".avi";
    case 2: return ".wmv";
    case 3: return ".mpg";
    default: return nullptr;
  }
}

}  // namespace

// Converts in two steps, because raw2wav reads from a C file and not from a stream: the voice
// block is copied to a temporary file, which is then converted into szPath.
HRESULT Raw2Wav(LONG lFaxId, short sTopf, CSession* pSession, const char* szPath) {
  HRESULT hr = S_OK;
  TRACE_FUNC("Raw2Wav", &hr);
  if (pSession == nullptr || szPath == nullptr) return hr = E_INVALIDARG;
  char temporary[OS_MAX_PATH] = {};
  if (!MakeTempName(temporary)) {
    TracePrintf(__FILE__, __LINE__, 0, "MakeTempName() failed\n");
    return hr = E_FAIL;
  }
  CPCTStream* stream = LoadPageStream(pSession, lFaxId, sTopf, kPageVoice, "new CPCTStream() failed", "Create() failed", &hr);
  if (stream && FAILED(hr = CopyStream2File(stream, temporary)))
    TracePrintf(__FILE__, __LINE__, 0, "CopyStream2File() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  if (stream) stream->Release();
  if (SUCCEEDED(hr)) {
    // Cleared so that LastSystemError sees an error of this fopen and not one left by an earlier
    // call.
    errno = 0;
    std::FILE* input = std::fopen(temporary, "rb");
    if (input == nullptr) {
      hr = LastSystemError();
      TracePrintf(__FILE__, __LINE__, 0, "fopen() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
    } else {
      if (raw2wav(input, szPath) != 0) {
        TracePrintf(__FILE__, __LINE__, 0, "raw2wav() failed.\n");
        hr = E_FAIL;
      }
      std::fclose(input);
    }
  }
  // Reached on success and failure alike once the name was made, so the temporary file does not
  // outlive the call. A failed result also removes whatever was written to szPath.
  RemoveTempName(temporary);
  if (FAILED(hr)) std::remove(szPath);
  return hr;
}

HRESULT Raw2Avi(LONG lFaxId, short sTopf, CSession* pSession, const char* szPath, char* szName) {
  HRESULT hr = S_OK;
  TRACE_FUNC("Raw2Avi", &hr);
  if (pSession == nullptr || szPath == nullptr || szName == nullptr) return hr = E_INVALIDARG;
  CPCTStream* stream = LoadPageStream(pSession, lFaxId, sTopf, kPageVideo, "new CPCTStream() failed", "Create() failed", &hr);
  if (stream == nullptr) return hr;
  unsigned char header[kVideoHeaderBytes];
  ULONG read = 0;
  // This read also moves the stream past the header, which is why the copy below writes only the
  // video data.
  hr = stream->Read(header, kVideoHeaderBytes, &read);
  // A block shorter than its header holds no video.
  if (SUCCEEDED(hr) && read < kVideoHeaderBytes) hr = E_FAIL;
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "Read() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  } else {
    // The header was written on a little-endian machine.
    const unsigned char* at = header + kVideoTypeOffset;
    // Builds the number byte by byte, whatever the byte order of this machine: 02 00 00 00 gives
    // 2, thus ".wmv". The top byte is widened to unsigned first, as shifting it as an int could
    // run into the sign bit.
    const auto type = static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
    // An unknown type is no failure: szName stays without an extension and the data is still
    // copied.
    if (const char* extension = VideoExtension(type))
      std::strcat(szName, extension);
    else
      TracePrintf(__FILE__, __LINE__, 0, "unknown video type %d\n", static_cast<int>(type));
    if (FAILED(hr = CopyStream2File(stream, szPath)))
      TracePrintf(__FILE__, __LINE__, 0, "CopyStream2File() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  }
  stream->Release();
  if (FAILED(hr)) std::remove(szPath);
  return hr;
}
