// The documents and views of the client's two window templates: the fax
// window (CFaxDoc, CFaxView) and the watch list window (CListDoc,
// CViewDoclist). Each view tells the application object while it exists,
// so at most one of each is opened through the application's commands.
#ifndef ZT_LEGACY_CLIENT_FRAME_FAX_DOCUMENTS_H
#define ZT_LEGACY_CLIENT_FRAME_FAX_DOCUMENTS_H

#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/palettes.h"

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT kNoDocumentTitle = 1355;
inline constexpr UINT IDD_DOCLIST = 9550;
inline constexpr int IDC_DOCLIST_TREE = 9554;
inline constexpr int IDC_DOCLIST_OK = 9551;
inline constexpr int IDC_DOCLIST_DELETE = 9553;

class CFaxDoc : public CDocument {
 public:
  // Titled "Kein Dokument geladen" until a document is opened.
  BOOL OnNewDocument() override;

  int m_nZoom = 0;
  char m_szInitialDir[260] = {};
  HPALETTE m_hPalette = nullptr;
  RECT m_rcDisplay{};
  char m_szFileName[260] = {};
};

class CFaxView : public CView {
 public:
  CFaxView();
  ~CFaxView() override;
};

class CListDoc : public CDocument {};

class CViewDoclist : public CFormView {
 public:
  CViewDoclist();
  ~CViewDoclist() override;
  // The list and the two buttons follow the window's size.
  void OnSize(int width, int height) override;

  char m_szKeyPrefix[80] = "DocList";
};

}  // namespace zt::client

#endif
