// The documents and views of the client's two window templates: the fax
// window (CFaxDoc, CFaxView) and the watch list window (CListDoc,
// CViewDoclist). Each view tells the application object while it exists,
// so at most one of each is opened through the application's commands.
#ifndef ZT_LEGACY_CLIENT_FRAME_FAX_DOCUMENTS_H
#define ZT_LEGACY_CLIENT_FRAME_FAX_DOCUMENTS_H

#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/frame/fax_view.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/palettes.h"

namespace zt::imaging {
struct BITMAPHANDLE;
}

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT kNoDocumentTitle = 1355;

// The fax window's document: the page on screen as the imaging kit's
// record, empty until a page is loaded, and the view's display settings.
class CFaxDoc : public CDocument {
 public:
  CFaxDoc();
  ~CFaxDoc() override;
  CFaxDoc(const CFaxDoc&) = delete;
  CFaxDoc& operator=(const CFaxDoc&) = delete;
  // Titled "Kein Dokument geladen" until a document is opened.
  BOOL OnNewDocument() override;

  int m_nZoom = 0;
  char m_szInitialDir[260] = {};
  HPALETTE m_hPalette = nullptr;
  RECT m_rcDisplay{};
  zt::imaging::BITMAPHANDLE* pBitmap = nullptr;
  char m_szFileName[260] = {};
};

// The watch list window's document: it holds nothing.
class CListDoc : public CDocument {};

}  // namespace zt::client

#endif
