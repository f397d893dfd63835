// The fax view's choice of a drawing tool from the palette, the settings of
// the tools' widths and the text tool's font.
#include <typeinfo>

#include "legacy/client/frame/drawing_tools.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/frame/paintsetup_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {
namespace {

constexpr UINT kMsgClassLibrary = 1316;  // "Fehler!\nProblem mit Klassenbibliothek"
constexpr UINT kNoTool = 118;

// The cursor of each palette entry: a resource, or the system's cross.
struct ToolCursor {
  UINT id;
  int cursor;  // 0: the cross
};
constexpr ToolCursor kToolCursors[] = {
    {ID_ERASER_TOOL, 2016}, {ID_LINE_TOOL, 2015}, {ID_ELLIPSE_TOOL, 2017},    {ID_FILL_TOOL, 2001},
    {ID_PEN_TOOL, 2006},    {ID_RECT_TOOL, 2008}, {ID_ROUNDRECT_TOOL, 2008}, {ID_SELECT_TOOL, 0},
    {ID_TEXT_TOOL, 0},
};

// The tools that take a width of the settings, by their exact class (an
// eraser is a pen and a selection a rectangle, with widths of their own).
int* WidthOfKind(const CBasetool& tool, int sizes[4]) {
  const std::type_info& kind = typeid(tool);
  if (kind == typeid(CPenTool)) return &sizes[kPenSize];
  if (kind == typeid(CLineTool)) return &sizes[kLineSize];
  if (kind == typeid(CRectTool) || kind == typeid(CRoundRectTool)) return &sizes[kRectSize];
  if (kind == typeid(CEllipseTool)) return &sizes[kEllipseSize];
  return nullptr;
}

CMainFrame* Frame() {
  CFaxApp* app = FaxApp();
  return app ? app->m_pMainFrame.get() : nullptr;
}

}  // namespace

void CFaxView::RegisterToolChoiceCommands() {
  OnCommandId(40035, [this] { OnSelectRegion(); }, 0);
  OnCommandId(31027, [this] { OnRectangle(); }, 0);
  OnCommandId(31029, [this] { OnPoint(); }, 0);
  OnCommandId(31030, [this] { OnPaintSetup(); }, 0);
  OnCommandId(ID_FONT_SETUP, [this] { OnFontSetup(); }, 0);
}

void CFaxView::OnChangePalette(UINT id) {
  ZT_TRACE_METHOD("CFaxView::OnChangePalette");
  if (id == m_nToolId) return;
  if (!AfxGetResourceHandle()) AfxMessageBox(kMsgClassLibrary, MB_OK);
  // The typed text goes into the page first; when it cannot, the tool stays.
  if (g_pTool && m_pTextEdit && !CommitEdit()) return;
  if (m_nToolId != 0)
    if (CMainFrame* frame = Frame()) ATC_PressButton(frame->m_hToolSystem, m_nToolId, FALSE);
  m_nToolId = id;
  if (g_pTool) {
    if (m_bPastePending) {
      m_bSelectionShown = 1;
      ResetSelectRect();
      CommitPaste();
    } else if (m_bSelectionShown) {
      ResetSelectRect();
    }
    m_bSelectionShown = 0;
    delete g_pTool;
    g_pTool = nullptr;
  }
  ResetDraw();
  g_pTool = MakeTool(id, m_ToolSizes);
  // The entry without a tool of its own draws nothing, with no width.
  if (id == kNoTool || id < ID_ERASER_TOOL || id > ID_TEXT_TOOL) g_pTool->m_nWidth = 0;
  for (const ToolCursor& c : kToolCursors)
    if (c.id == id) m_hCursor = c.cursor ? LoadCursor(AfxGetResourceHandle(), c.cursor) : LoadCursor(nullptr, IDC_CROSS);
  g_pTool->m_nXOffset = -m_ScrollPos.x;
  g_pTool->m_nYOffset = -m_ScrollPos.y;
  if (const CFaxDoc* doc = GetDocument()) {
    g_pTool->m_fScale = ZoomPercent(doc->m_nZoom);
    if (PageLoaded()) {
      g_pTool->m_nPageWidth = doc->pBitmap->Width;
      g_pTool->m_nPageHeight = doc->pBitmap->Height;
    }
  }
}

void CFaxView::OnSelectRegion() {
  ResetDraw();
  m_nToolId = ID_SELECT_TOOL;
}

void CFaxView::OnRectangle() {
  ResetDraw();
  m_nToolId = ID_RECT_TOOL;
}

void CFaxView::OnPoint() {
  ResetDraw();
  m_nToolId = ID_PEN_TOOL;
}

void CFaxView::OnPaintSetup() {
  ZT_TRACE_METHOD("CFaxView::OnPaintSetup");
  CDialogPaintsetup dialog(this, &m_ToolSizes[kPenSize], &m_ToolSizes[kLineSize], &m_ToolSizes[kRectSize],
                           &m_ToolSizes[kEllipseSize]);
  dialog.DoModal();
  // Whatever the dialog ended with, the current tool has its kind's width.
  if (!g_pTool) return;
  if (const int* width = WidthOfKind(*g_pTool, m_ToolSizes)) g_pTool->m_nWidth = *width;
}

void CFaxView::OnFontSetup() {
  ZT_TRACE_METHOD("CFaxView::OnFontSetup");
  CFaxApp* app = FaxApp();
  if (!app) return;
  app->OnFontSetup();
  const CFaxDoc* doc = GetDocument();
  ScaleTextFont(doc ? doc->m_nZoom : 0);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_Font), TRUE);
  if (m_pTextEdit) {
    m_pTextEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_Font), TRUE);
    m_pTextEdit->SetFocus();
  }
}

}  // namespace zt::client
