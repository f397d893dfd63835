// The text box's commit: the typed text drawn into the page in the text
// font at the page's resolution, where the box was.
#include <algorithm>
#include <cstring>
#include <string>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/page_surface.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/base/global_memory.h"
#include "platform/base/profile.h"
#include "platform/ui/dialog/window_scroll_bars.h"

namespace zt::client {

namespace {

// Every wrap of the box a hard line break: the first CR of each CR CR pair
// becomes a blank.
void HardenWraps(std::string& text) {
  for (size_t at = text.find("\r\r"); at != std::string::npos; at = text.find("\r\r", at + 2)) text[at] = ' ';
}

// The text without the box's wraps: each CR CR pair and the character after
// it dropped.
std::string WithoutWraps(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\r") == 0) {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The text tool's font: the application's text font at 200 pixels an inch.
LOGFONT PageFont() {
  LOGFONT font{};
  if (CFaxApp* app = FaxApp()) font = app->m_textLogFont;
  font.lfHeight = font.lfHeight * 200 / 72;
  return font;
}

}  // namespace

BOOL CFaxView::CommitEdit() {
  ZT_TRACE_METHOD("CFaxView::CommitEdit");
  if (!m_pTextEdit) return TRUE;
  CFaxDoc* doc = GetDocument();
  m_pTextEdit->SendMessage(EM_FMTLINES, TRUE);
  const std::string typed = m_pTextEdit->GetWindowText();
  // Without the text or a surface on the page the box stays as it is, so
  // nothing typed is lost.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, typed.size() + 2);
  if (!memory) {
    AfxMessageBox(kMsgNoMemory, MB_OK);
    return FALSE;
  }
  auto* buffer = static_cast<char*>(GlobalLock(memory));
  std::memcpy(buffer, typed.c_str(), typed.size() + 1);
  std::string text(buffer);
  GlobalUnlock(memory);
  GlobalFree(memory);

  char keep[3] = {};
  GetPrivateProfileString(kZentraSection, "KeepEditBoxLineWidth", "0", keep, sizeof keep, kZentraIni);
  UINT format = DT_EXPANDTABS;
  if (keep[0] == '0') {
    HardenWraps(text);
    format |= DT_NOCLIP;
  } else {
    text = WithoutWraps(text);
    format |= DT_WORDBREAK;
  }
  if (text.empty()) {
    DestroyTextEdit();
    return TRUE;
  }
  const HDC page = doc && doc->pBitmap ? OpenPageSurface(doc->pBitmap) : nullptr;
  if (!page) {
    AfxMessageBox(kMsgCreateLeadDc, MB_OK);
    return FALSE;
  }
  DestroyTextEdit();
  SaveLastVersion();

  const LOGFONT description = PageFont();
  const HFONT font = CreateFontIndirect(&description);
  const HFONT before = SelectObject(page, font);
  SetBkMode(page, TRANSPARENT);
  RECT box{};
  if (g_pTool) {
    box = RECT{std::min(g_pTool->xAnchor, g_pTool->xRight), std::min(g_pTool->yAnchor, g_pTool->yBottom),
               std::max(g_pTool->xAnchor, g_pTool->xRight), std::max(g_pTool->yAnchor, g_pTool->yBottom)};
  }
  box.left += GetSystemMetrics(SM_CXBORDER) + 5;
  box.top += GetSystemMetrics(SM_CYBORDER) + 3;
  DrawText(page, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
  DrawText(page, text.c_str(), static_cast<int>(text.size()), &box, format);
  SelectObject(page, before);
  DeleteObject(font);
  m_bPageChanged = 1;
  m_bDocChanged = 1;
  FreeBitmapCache();
  if (m_hWnd) Invalidate(FALSE);
  DeleteDC(page);
  return TRUE;
}

}  // namespace zt::client
