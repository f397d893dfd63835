// Pictures into the open desk document: a file as a new page after the
// current one in the working copy, or as a floating paste on the page.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/page_form.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/empty_page.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/page_files.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/image_files.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

DWORD g_nImportFilter = 1;

namespace {

using namespace zt::imaging;

constexpr UINT kMsgReduceFailed = 1250;   // "Error L_ColorResolution()"
constexpr UINT kMsgCannotRead = 1254;     // "Kann Bitmap nicht lesen!"
constexpr UINT kMsgReadCbm = 1278;        // "Fehler Lesen CBM-Datei"
constexpr UINT kMsgReadXbm = 1279;        // "Fehler Lesen XBM-Datei"
constexpr UINT kMsgCannotLoad = 1314;     // "Kann Datei %s nicht laden!"
constexpr UINT kMsgImportTitle = 1428;    // "Grafik importieren"
constexpr size_t kFileTitleSize = 256;

// The file types of the import dialog, in its order.
constexpr const char kImportTypes[] =
    "Alle\0*.*\0BMP (OS/2 oder Windows)\0*.bmp\0CAL (Lead)\0*.cal\0EPS\0*.eps\0IMG (GEM Image)\0*.img\0"
    "JFF (JFIF)\0*.jff\0JPG (JPEG)\0*.jpg\0JTF (JTIF)\0*.jtf\0MAC (MacPaint)\0*.mac\0"
    "PCT (Macintosh PICTURE)\0*.pct\0MSP (Microsoft Paint)\0*.msp\0PCX\0*.pcx\0RAS (SUN Raster)\0*.ras\0"
    "TGA\0*.tga\0TIF\0*.tif\0WMF\0*.wmf\0FXS (Winfax)\0*.fxs\0XBM (X-Bitmap)\0*.xbm\0";

// The page code's own readers, by the file's form or, where its content
// tells nothing, by its last extension.
enum class Reader { kKit, kXbm, kStoredPage };
Reader ReaderOf(const char* path) {
  switch (PageFileFormOf(path)) {
    case PageFileForm::kXbm:
      return Reader::kXbm;
    case PageFileForm::kStoredPage:
      return Reader::kStoredPage;
    case PageFileForm::kNone:
      break;
  }
  FILEINFO info{};
  if (L_FileInfo(path, &info) == SUCCESS) return Reader::kKit;
  const char* dot = std::strrchr(path, '.');
  if (dot && !std::strchr(dot, '/')) {
    if (strcasecmp(dot, ".xbm") == 0) return Reader::kXbm;
    if (strcasecmp(dot, ".cbm") == 0) return Reader::kStoredPage;
  }
  return Reader::kKit;
}

// The file's picture, upright, into the record: 1, or 0 after its message.
int ReadPicture(BITMAPHANDLE* picture, const char* path) {
  switch (ReaderOf(path)) {
    case Reader::kXbm:
      if (ReadXBM(path, picture)) return 1;
      AfxMessageBox(kMsgReadXbm, MB_OK);
      return 0;
    case Reader::kStoredPage:
      if (ReadCBM(nullptr, path, picture)) return 1;
      AfxMessageBox(kMsgReadCbm, MB_OK);
      return 0;
    case Reader::kKit:
      break;
  }
  FILEINFO info{};
  if (L_FileInfo(path, &info) != SUCCESS) {
    AfxMessageBox(kMsgCannotRead, MB_OK);
    return 0;
  }
  if (L_LoadBitmap(path, picture, info.BitsPerPixel, 1) != SUCCESS) {
    AfxMessageBoxWith(kMsgCannotLoad, path);
    return 0;
  }
  if (picture->ViewPerspective != 0) {
    L_FlipBitmap(picture);
    picture->ViewPerspective = 0;
  }
  return 1;
}

}  // namespace

int GetBitmapFromFile(BITMAPHANDLE* bitmap, const char* path, int fax_width) {
  ZT_TRACE_METHOD("GetBitmapFromFile");
  if (!bitmap || !path) return 0;
  if (bitmap->Flags & BITMAP_ALLOCATED) FreeBitmap(bitmap);
  *bitmap = BITMAPHANDLE{};
  L_InitBitmap(bitmap, 0, 0, 0);
  BITMAPHANDLE picture{};
  if (!ReadPicture(&picture, path)) return 0;
  const bool to_fax = fax_width == 1 && picture.Width != kEmptyPageWidth;
  const int made = PageFromPicture(bitmap, &picture, to_fax ? kEmptyPageWidth : 0, to_fax ? kEmptyPageHeight : 0);
  FreeBitmap(&picture);
  if (!made) {
    AfxMessageBox(kMsgReduceFailed, MB_OK);
    return 0;
  }
  return 1;
}

BOOL CFaxView::InitFileRead() {
  static char file_title[kFileTitleSize];
  static std::string title;
  static bool first_dialog = true;
  if (title.empty()) title = LoadResourceString(kMsgImportTitle);
  CFaxDoc* doc = GetDocument();
  static char no_document[260];
  char* file = doc ? doc->m_szFileName : no_document;
  file[0] = '\0';
  m_OpenFileName = OPENFILENAME{};
  m_OpenFileName.hwndOwner = m_hWnd;
  m_OpenFileName.lpstrFilter = kImportTypes;
  m_OpenFileName.nFilterIndex = g_nImportFilter;
  m_OpenFileName.lpstrFile = file;
  m_OpenFileName.nMaxFile = sizeof doc->m_szFileName;
  m_OpenFileName.lpstrFileTitle = file_title;
  m_OpenFileName.nMaxFileTitle = kFileTitleSize;
  m_OpenFileName.lpstrTitle = title.c_str();
  m_OpenFileName.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  // Only the first dialog is given the document's folder, which is empty:
  // each one starts in the system's default folder.
  if (first_dialog && doc && doc->m_szInitialDir[0]) m_OpenFileName.lpstrInitialDir = doc->m_szInitialDir;
  first_dialog = false;
  return 1;
}

void CFaxView::OnPageImport() {
  ZT_TRACE_METHOD("CFaxView::OnPageImport");
  if (bRPCSemaphore || m_Pot != topf_desk || !m_pJournal || !GetDocument()) return;
  if (PageChangesPending() && !OnSaveTempDoc()) return;
  bRPCSemaphore = 1;
  InitFileRead();
  if (!GetOpenFileName(&m_OpenFileName)) {
    bRPCSemaphore = 0;
    return;
  }
  g_nImportFilter = m_OpenFileName.nFilterIndex;
  const FaxViewBusy busy(this);
  auto* record = new BITMAPHANDLE{};
  if (!GetBitmapFromFile(record, m_OpenFileName.lpstrFile, 1)) {
    FreeBitmapRecord(record);
    return;
  }
  const auto n = static_cast<short>(m_nCurPage + 1);
  if (m_pJournal->insertDocPage(kWorkingCopy, n) != 0) {
    FreeBitmapRecord(record);
    AfxMessageBox(kMsgInsertFailed, MB_OK);
    return;
  }
  if (!StoreNewWorkingPage(n, &m_EmptyPage)) {
    FreeBitmapRecord(record);
    return;
  }
  a_get_inf_o* info = m_pJournal->getDocInf(topf_desk, kWorkingCopy, 1);
  if (!info) {
    FreeBitmapRecord(record);
    AfxMessageBox(kMsgInfoFailed, MB_OK);
    return;
  }
  m_pDocInfo = info;
  CopyDocInfo(*info);
  ResetUndo();
  m_nCurPage = n;
  CFaxDoc* doc = GetDocument();
  FreeBitmapRecord(doc->pBitmap);
  doc->pBitmap = record;
  ResetTools();
  OnQueryNewPalette();
  OnPaletteChanged(nullptr);
  Scale_Image(m_nScaleZoom);
  // The server's page holds the empty template until the page is saved.
  m_bPageChanged = 1;
  m_bDocChanged = 1;
  SetTitle();
  FreeBitmapCache();
  Invalidate(TRUE);
}

void CFaxView::OnRegionImport() {
  ZT_TRACE_METHOD("CFaxView::OnRegionImport");
  // A paste that floated is dropped, the selection with it.
  ResetSelectRect();
  m_bSelectionShown = 0;
  m_bPastePending = 0;
  m_bMoving = 0;
  if (!m_pPasteBitmap) m_pPasteBitmap = new BITMAPHANDLE{};
  else FreeBitmap(m_pPasteBitmap);
  L_InitBitmap(m_pPasteBitmap, 0, 0, 0);
  InitFileRead();
  if (!GetOpenFileName(&m_OpenFileName)) return;
  g_nImportFilter = m_OpenFileName.nFilterIndex;
  BeginWait();
  BITMAPHANDLE page{};
  if (GetBitmapFromFile(&page, m_OpenFileName.lpstrFile, 0)) {
    // The paste takes the picture as the clipboard gives one.
    BITMAPHANDLE picture{};
    const int made = PictureFromPage(&picture, &page);
    FreeBitmap(&page);
    if (made) {
      picture.hPalette = nullptr;
      picture.Flags &= ~BITMAP_OWNS_PALETTE;
      *m_pPasteBitmap = picture;
      L_InvertBitmap(m_pPasteBitmap);
      DoPaste(NOTSRCCOPY);
    }
  }
  EndWait();
}

}  // namespace zt::client
