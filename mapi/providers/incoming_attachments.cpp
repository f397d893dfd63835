// A document's content as attachments of a message: each converter writes
// a temporary file, which is attached under its display and file name and
// removed again.
#include <cstdio>
#include <cstdlib>

#include "common/catalog/lang.h"
#include "common/files/temp_name.h"
#include "common/os/os.h"
#include "common/trace/trace.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"

namespace {

// Turns one document into one or more attachments by running a converter on a temporary path and
// attaching the result. The public methods differ in converter, display name and file name;
// AttachConverted does the common work and TempFile owns the path. Fax images go through
// AttachTiff, which chooses between one file for the document and one file per page. The
// converters reach the server through the logon's m_pSession, and failures come back as an
// HRESULT.
ULONG FlagCount(const std::vector<ULONG>& pageFlags) { return static_cast<ULONG>(pageFlags.size()); }

// A temporary file, removed with its scope (an exception included).
class TempFile {
 public:
  // m_fMade records whether a name was obtained: without one, Path() gives nullptr and the
  // destructor removes nothing.
  TempFile() { m_fMade = MakeTempName(m_szPath); }
  ~TempFile() {
    if (m_fMade) RemoveTempName(m_szPath);
  }
  // A copy would remove the same path a second time, possibly while the other object still uses
  // it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const char* Path() const { return m_fMade ? m_szPath : nullptr; }

 private:
  char m_szPath[OS_MAX_PATH] = {};
  bool m_fMade = false;
};

// Converts into a new temporary file (convert(path)) and attaches it; the
// file is gone afterwards whatever happened. The file name is read after
// the conversion, which may complete it.
template <class Convert>
HRESULT AttachConverted(LPMESSAGE lpMessage, const char* szConverter, const char* szDisplayName,
                        const char* szFileName, Convert convert) {
  // Declared first so that the file outlives both the conversion and the attaching, on every
  // return below.
  TempFile file;
  if (file.Path() == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "MakeTempName() failed\n");
    return E_FAIL;
  }
  // A failed conversion skips the attaching; otherwise hr becomes the result of AtatchFile, so the
  // caller sees the first failure.
  HRESULT hr = convert(file.Path());
  if (FAILED(hr))
    TracePrintf(__FILE__, __LINE__, 0, "%s() failed, hResult = %lx\n", szConverter, Hr32(hr));
  else if (FAILED(hr = AtatchFile(lpMessage, file.Path(), szDisplayName, szFileName)))
    TracePrintf(__FILE__, __LINE__, 0, "AttachFile() failed, hResult = %lx\n", Hr32(hr));
  return hr;
}

}  // namespace

HRESULT CXPLogon::AttachTiff(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sFirst, short sCount,
                             const std::vector<ULONG>& pageFlags) {
  // The variable's presence decides, not its value, and it is looked up again on each call.
  if (std::getenv("ZT_SINGLEPAGE") != nullptr) return AttachTiffS(lpMessage, lFaxId, sTopf, sFirst, sCount, pageFlags);
  return AttachTiffM(lpMessage, lFaxId, sTopf, sFirst, sCount, pageFlags);
}

HRESULT CXPLogon::AttachTiffM(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sFirst, short sCount,
                              const std::vector<ULONG>& pageFlags) {
  return AttachConverted(lpMessage, "Doc2TiffM", "Fax Image", "fax.tif", [&](const char* path) {
    return Doc2TiffM(lFaxId, sTopf, sFirst, sCount, pageFlags.data(), FlagCount(pageFlags), m_pSession, path);
  });
}

HRESULT CXPLogon::AttachTiffS(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sFirst, short sCount,
                              const std::vector<ULONG>& pageFlags) {
  HRESULT hr = S_OK;
  // sCount is the end of the range, not a number of pages counted from sFirst: with sFirst 0 and
  // sCount 3 the pages 0, 1 and 2 become fax01.tif, fax02.tif and fax03.tif. The first failure
  // ends the loop and keeps the attachments already made. An empty range attaches nothing and
  // returns S_OK.
  for (short page = sFirst; page < sCount && SUCCEEDED(hr); ++page) {
    char name[16];
    // A short has at most five digits here, so the longest name takes 13 of the 16 bytes with its
    // terminator.
    std::snprintf(name, sizeof name, "fax%02d.tif", page + 1);
    hr = AttachConverted(lpMessage, "Doc2TiffS", "Fax Image", name, [&](const char* path) {
      return Doc2TiffS(lFaxId, sTopf, page, pageFlags.data(), FlagCount(pageFlags), m_pSession, path);
    });
  }
  return hr;
}

HRESULT CXPLogon::AttachTelex(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sCount,
                              const std::vector<ULONG>& pageFlags) {
  return AttachConverted(lpMessage, "Telex2Txt", "Telex", "telex.txt", [&](const char* path) {
    return Telex2Txt(lFaxId, sTopf, sCount, pageFlags.data(), FlagCount(pageFlags), m_pSession, path);
  });
}

HRESULT CXPLogon::AttachSms(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sCount,
                            const std::vector<ULONG>& pageFlags) {
  return AttachConverted(lpMessage, "Sms2Txt", "SMS", "sms.txt", [&](const char* path) {
    return Sms2Txt(lFaxId, sTopf, sCount, pageFlags.data(), FlagCount(pageFlags), m_pSession, path);
  });
}

HRESULT CXPLogon::AttachTxt(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sCount,
                            const std::vector<ULONG>& pageFlags) {
  return AttachConverted(lpMessage, "Faxpr2Txt", "Text", "text.txt", [&](const char* path) {
    return Faxpr2Txt(lFaxId, sTopf, sCount, pageFlags.data(), FlagCount(pageFlags), m_pSession, path);
  });
}

HRESULT CXPLogon::AttachWav(LPMESSAGE lpMessage, LONG lFaxId, short sTopf) {
  return AttachConverted(lpMessage, "Raw2Wav", "Voice", "voice.wav",
                         [&](const char* path) { return Raw2Wav(lFaxId, sTopf, m_pSession, path); });
}

HRESULT CXPLogon::AttachAvi(LPMESSAGE lpMessage, LONG lFaxId, short sTopf) {
  // The video's own type appends the file name's extension before it is attached.
  char name[16] = "video";
  // The same buffer goes to AttachConverted and to Raw2Avi, which is how the appended extension
  // reaches the attachment. "video" and the terminator use six of the 16 bytes, leaving ten for
  // the extension with its dot.
  return AttachConverted(lpMessage, "Raw2Avi", "Video", name,
                         [&](const char* path) { return Raw2Avi(lFaxId, sTopf, m_pSession, path, name); });
}

HRESULT CXPLogon::AttachLog(LPMESSAGE lpMessage, LONG lFaxId, short sTopf) {
  // The display name is looked up in the language catalog, while the file name stays the same in
  // every language.
  return AttachConverted(lpMessage, "Log2Txt", LS("LOG"), "FaxLogFile.txt",
                         [&](const char* path) { return Log2Txt(lFaxId, sTopf, m_pSession, path); });
}
