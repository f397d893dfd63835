// The page or the selected region out to a picture file the user chooses,
// in one of thirteen formats; and the selected region as a bitmap of its own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/page_form.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/image_files.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

DWORD g_nExportFilter = 1;
char g_szExportFile[260] = {};

namespace {

using namespace zt::imaging;

constexpr UINT kMsgExportTitle = 1429;  // "Grafik exportieren"
constexpr UINT kMsgCannotSave = 1315;   // "Kann Datei %s nicht speichern!"

struct ExportFormat {
  int format;
  int bits_per_pixel;
};
// The export dialog's filters, and the format and depth of each in order.
constexpr const char kExportFilters[] =
    "BMP (Windows)\0*.bmp\0BMP (OS/2)\0*.bmp\0CAL (Lead)\0*.cal\0EPS\0*.eps\0PCT (Mac Picture)\0*.pct\0"
    "PCX\0*.pcx\0RAS (Sun Raster)\0*.ras\0TGA\0*.tga\0TIF (uncompressed)\0*.tif\0TIF (CCITT)\0*.tif\0"
    "TIF (CCITT G3 1D)\0*.tif\0TIF (CCITT G3 2D)\0*.tif\0TIF (CCITT G4)\0*.tif\0";
constexpr ExportFormat kExportFormats[] = {
    {FILE_BMP, 1},  {FILE_OS2, 1},     {FILE_CALS, 1},           {FILE_EPS, 8},
    {FILE_PICT, 1}, {FILE_PCX, 1},     {FILE_SUN_RAS, 1},        {FILE_TGA, 8},
    {FILE_TIF, 1},  {FILE_TIF_CCITT, 1}, {FILE_TIF_CCITT_G3_1D, 1}, {FILE_TIF_CCITT_G3_2D, 1},
    {FILE_TIF_CCITT_G4, 1},
};

// The page-form bitmap saved as an upright picture.
bool SavePage(const char* path, BITMAPHANDLE* bitmap, const ExportFormat& format) {
  BITMAPHANDLE picture{};
  if (!PictureFromPage(&picture, bitmap)) return false;
  const bool saved = L_SaveBitmap(path, &picture, format.format, format.bits_per_pixel, 0) == SUCCESS;
  L_FreeBitmap(&picture);
  return saved;
}

}  // namespace

void CFaxView::CopySelectionToBitmap(BITMAPHANDLE* bitmap) {
  ZT_TRACE_METHOD("CFaxView::CopySelectionToBitmap");
  if (!bitmap || !g_pTool || !PageLoaded()) return;
  BITMAPHANDLE* page = GetDocument()->pBitmap;
  const int x = std::min(g_pTool->xAnchor, g_pTool->xRight), y = std::min(g_pTool->yAnchor, g_pTool->yBottom);
  const int w = std::abs(g_pTool->xRight - g_pTool->xAnchor), h = std::abs(g_pTool->yBottom - g_pTool->yAnchor);
  CreateEmptyBitmap(bitmap, w, h);
  const HDC page_dc = L_CreateLeadDC(page);
  const HDC copy_dc = L_CreateLeadDC(bitmap);
  if (!BitBlt(copy_dc, 0, 0, w, h, page_dc, x, SurfaceTop(*page, y, h), SRCCOPY))
    AfxMessageBox(kMsgWindowsProblem, MB_OK);
  if (copy_dc) DeleteDC(copy_dc);
  if (page_dc) DeleteDC(page_dc);
}

BOOL CFaxView::SaveBitmapToFile(BITMAPHANDLE* bitmap) {
  ZT_TRACE_METHOD("CFaxView::SaveBitmapToFile");
  static std::string title;
  title = LoadResourceString(kMsgExportTitle);
  static char no_document[260];
  CFaxDoc* doc = GetDocument();
  char* name = doc ? doc->m_szFileName : no_document;
  // The dialog proposes the last export's name and gives back the path.
  char path[sizeof g_szExportFile];
  std::snprintf(path, sizeof path, "%s", g_szExportFile);
  OPENFILENAME ofn{};
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = kExportFilters;
  ofn.nFilterIndex = g_nExportFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrFileTitle = name;
  ofn.nMaxFileTitle = sizeof no_document;
  ofn.lpstrTitle = title.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  if (!GetSaveFileName(&ofn)) return TRUE;
  g_nExportFilter = ofn.nFilterIndex;
  BeginWait();
  const size_t index = std::clamp<size_t>(ofn.nFilterIndex, 1, std::size(kExportFormats)) - 1;
  // Saved where the dialog pointed, whatever the current folder is.
  const bool saved = bitmap && SavePage(path, bitmap, kExportFormats[index]);
  std::snprintf(g_szExportFile, sizeof g_szExportFile, "%s", name);
  EndWait();
  if (saved) return TRUE;
  AfxMessageBoxWith(kMsgCannotSave, name);
  return FALSE;
}

void CFaxView::OnRegionExport() {
  ZT_TRACE_METHOD("CFaxView::OnRegionExport");
  if (!m_bSelectionShown || m_bPastePending || !g_pTool) return;
  auto* region = new BITMAPHANDLE{};
  BeginWait();
  CopySelectionToBitmap(region);
  EndWait();
  SaveBitmapToFile(region);
  FreeBitmapRecord(region);
}

void CFaxView::OnBitmapExport() {
  ZT_TRACE_METHOD("CFaxView::OnBitmapExport");
  if (PageLoaded()) SaveBitmapToFile(GetDocument()->pBitmap);
}

}  // namespace zt::client
