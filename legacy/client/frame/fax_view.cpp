// The fax view's construction and destruction, its window, keys, resets and
// the conversion of window positions to page pixels.
#include <cstdlib>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {

int g_bMoveStart = 0;

namespace {

// The keys of the view: a page command, a scroll of one bar by its code,
// or a zoom step. The arrows scroll by a page, not by a line.
struct KeyAction {
  // Each row fills either command or scroll and leaves the other null; code matters only for a
  // scroll.
  UINT key;
  void (CFaxView::*command)();
  void (CFaxView::*scroll)(UINT, UINT, HWND);
  UINT code;
};
// The numeric pad's plus and minus arrive as VK_ADD and VK_SUBTRACT, which have no row here.
constexpr KeyAction kKeys[] = {
    {VK_PRIOR, &CFaxView::OnPageBack, nullptr, 0},       {VK_NEXT, &CFaxView::OnPageForward, nullptr, 0},
    {VK_HOME, nullptr, &CFaxView::OnVScroll, SB_TOP},    {VK_END, nullptr, &CFaxView::OnVScroll, SB_BOTTOM},
    {VK_UP, nullptr, &CFaxView::OnVScroll, SB_PAGEUP},   {VK_DOWN, nullptr, &CFaxView::OnVScroll, SB_PAGEDOWN},
    {VK_LEFT, nullptr, &CFaxView::OnHScroll, SB_PAGEUP}, {VK_RIGHT, nullptr, &CFaxView::OnHScroll, SB_PAGEDOWN},
    {VK_OEM_PLUS, &CFaxView::OnZoomPlus, nullptr, 0},    {VK_OEM_MINUS, &CFaxView::OnZoomMinus, nullptr, 0},
};

// Takes the handle by reference and nulls it, so a second call does nothing. GDI does not delete a
// bitmap still selected into a context, so callers delete the context first.
template <typename Handle>
void DeleteHandle(Handle& handle) {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

void DeleteContext(HDC& dc) {
  if (dc) DeleteDC(dc);
  dc = nullptr;
}

}  // namespace

// Also nulls the caller's pointer, so an undo slot reads as empty afterwards. Use it for records
// the view owns; the document's record must survive and only has its page freed.
void FreeBitmapRecord(BITMAPHANDLE*& bitmap) {
  if (!bitmap) return;
  FreeBitmap(bitmap);
  delete bitmap;
  bitmap = nullptr;
}

CFaxView::CFaxView() {
  ZT_TRACE_METHOD("CFaxView::CFaxView");
  if (CFaxApp* app = FaxApp()) {
    m_pJournal = app->m_pJournal;
    app->m_pFaxView = this;
    m_LogFont = app->m_textLogFont;
  }
  // Without an application object the description is all zeros, and GDI picks a default font.
  m_Font = CreateFontIndirect(&m_LogFont);
  OnCommandId(ID_DOC_CLOSE, [this] { OnClose(); });
  RegisterDisplayCommands();
  RegisterDocumentCommands();
  RegisterClipboardCommands();
  RegisterEditCommands();
  RegisterToolChoiceCommands();
  RegisterPrintCommands();
  RegisterPageCommands();
  RegisterCoverCommands();
  RegisterCommandStates();
  // The tool id is still 0 here, so the reset inside leaves the frame's toolbar alone.
  ResetPage();
  ClearDocumentInfo();
  InitEmptyCBM();
  ResetDraw();
}

CFaxView::~CFaxView() {
  ZT_TRACE_METHOD("CFaxView::~CFaxView");
  DeleteHandle(m_SavedDCState.createdPen);
  delete g_pTool;
  g_pTool = nullptr;
  delete m_pSavedTool;
  m_pSavedTool = nullptr;
  FreeBitmapRecord(m_pPasteBitmap);
  std::free(m_EmptyPage.page_dat_val);
  m_EmptyPage = {};
  ResetUndo();
  FreeBitmapCache();
  // Cleared only if it still points here, so another view that has registered itself meanwhile
  // stays known.
  if (CFaxApp* app = FaxApp(); app && app->m_pFaxView == this) app->m_pFaxView = nullptr;
  DeleteHandle(m_Font);
  if (CFaxDoc* doc = GetDocument()) {
    // The record itself is the document's, which frees it.
    if (doc->pBitmap) FreeBitmap(doc->pBitmap);
    // The application's shared palette stays for the next window.
    if (doc->m_hPalette == g_hBWPalette) doc->m_hPalette = nullptr;
    // Runs after the shared palette was nulled above, so only a palette of this document's own is
    // deleted.
    DeleteHandle(doc->m_hPalette);
  }
  DeleteContext(m_hFullDC);
  DeleteHandle(m_hFullBitmap);
  DeleteContext(m_hCacheDC);
  DeleteHandle(m_hCacheBitmap);
}

CFaxDoc* CFaxView::GetDocument() const { return static_cast<CFaxDoc*>(CView::GetDocument()); }

// The record exists even without a page, so the pointer alone proves nothing; the allocated flag
// tells whether it holds a bitmap.
bool CFaxView::PageLoaded() const {
  const CFaxDoc* doc = GetDocument();
  return doc && doc->pBitmap && (doc->pBitmap->Flags & zt::imaging::BITMAP_ALLOCATED) != 0;
}

void CFaxView::FreeDocumentPage() {
  if (PageLoaded()) FreeBitmap(GetDocument()->pBitmap);
}

BOOL CFaxView::PreCreateWindow(std::string& window_class) {
  ZT_TRACE_METHOD("CFaxView::PreCreateWindow");
  // A class that exists already stays as it is.
  RegisterClass(WNDCLASS{kFaxViewClass, &zt::ui::DefWindowProc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))});
  window_class = kFaxViewClass;
  return TRUE;
}

int CFaxView::OnCreate() {
  ZT_TRACE_METHOD("CFaxView::OnCreate");
  Default();
  // With the focus on the view, key presses reach OnKeyDown without a click first.
  SetFocus();
  return 0;
}

// The first handler to take a message ends the search: the cases here, then the mouse half, then
// the display half, which alone passes back its own result, and last the base class.
LRESULT CFaxView::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate();
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wparam), LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_NCDESTROY:
      OnNcDestroy();
      return 0;
    case WM_MENUSELECT:
      OnMenuSelect(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HMENU>(lparam));
      return 0;
    case WM_COMMANDHELP:
      return OnCommandHelp(wparam, lparam);
    default:
      break;
  }
  LRESULT result = 0;
  if (OnMouseMessage(msg, wparam, lparam)) return 0;
  if (OnDisplayMessage(msg, wparam, lparam, &result)) return result;
  return CView::WindowProc(msg, wparam, lparam);
}

// At most one row runs, since the loop stops at the first match. The base gets the key afterwards,
// whether or not a row handled it.
void CFaxView::OnKeyDown(UINT key, UINT, UINT) {
  for (const KeyAction& k : kKeys) {
    if (k.key != key) continue;
    if (k.command) (this->*k.command)();
    if (k.scroll) (this->*k.scroll)(k.code, 0, nullptr);
    break;
  }
  Default();
}

void CFaxView::OnNcDestroy() { Default(); }

BOOL CFaxView::FreeBitmapCache() {
  DeleteContext(m_hCacheDC);
  DeleteHandle(m_hCacheBitmap);
  return TRUE;
}

// Walks all the slots, not just the counted ones; empty slots are skipped.
void CFaxView::ResetUndo() {
  for (BITMAPHANDLE*& slot : m_Undo) FreeBitmapRecord(slot);
  m_nUndoCount = 0;
}

void CFaxView::ClearDocumentInfo() {
  m_DocInfo = {};
  m_pDocInfo = nullptr;
  // No document is -1, not 0, because id 0 is the user's working copy.
  m_FaxId = -1;
  m_Pot = static_cast<topftype>(-1);
  m_nPageCode = 0;
  m_bForeignOwner = 0;
  m_bPageChanged = 0;
  m_bDocChanged = 0;
  m_bPublic = 0;
  m_nRotation = 0;
}

// Also clears the public and foreign flags, so a caller that keeps the document open must save
// them first. The document's id and information stay.
void CFaxView::ResetPage() {
  m_nCurPage = 0;
  m_bSelectRescaled = 0;
  m_bForeignOwner = 0;
  m_bPublic = 0;
  ResetTools();
}

// Discards instead of committing: the text box's text, a floating paste and the undo levels are
// lost, and the page no longer counts as changed. Whatever should be kept must be stored before.
// m_bDocChanged stays as it is.
BOOL CFaxView::ResetTools() {
  m_bPageChanged = 0;
  DestroyTextEdit();
  delete m_pSavedTool;
  m_pSavedTool = nullptr;
  delete g_pTool;
  g_pTool = nullptr;
  m_bPastePending = 0;
  m_bPasteTransparent = 0;
  m_bSelectionShown = 0;
  FreeBitmapRecord(m_pPasteBitmap);
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ResetUndo();
  CFaxApp* app = FaxApp();
  // The button is released while m_nToolId still names it; the id becomes 0, meaning no tool, only
  // afterwards.
  if (m_nToolId != 0 && app && app->m_pMainFrame) ATC_PressButton(app->m_pMainFrame->m_hToolSystem, m_nToolId, FALSE);
  m_nToolId = 0;
  m_hCursor = LoadCursor(nullptr, IDC_ARROW);
  SetCursor(m_hCursor);
  return TRUE;
}

void CFaxView::DestroyTextEdit() {
  if (!m_pTextEdit) return;
  m_pTextEdit->DestroyWindow();
  delete m_pTextEdit;
  m_pTextEdit = nullptr;
}

// R2_NOT inverts the pixels under the pen whatever its colour, so a second drawing at the same
// place restores them. This holds only while the frame is on screen; calling it twice would bring
// the frame back. The flag m_bSelectionShown is not cleared here, so that is left to the caller.
void CFaxView::ResetSelectRect() {
  if (!g_pTool || !m_bSelectionShown || !m_hWnd) return;
  // Drawn once more in XOR, the frame leaves the screen.
  const HDC dc = GetDC(m_hWnd);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  const HPEN old_pen = SelectObject(dc, pen);
  const HBRUSH old_brush = SelectObject(dc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  const int old_rop = SetROP2(dc, R2_NOT);
  g_pTool->Draw(dc);
  SetROP2(dc, old_rop);
  // The old objects go back before the pen is deleted, since a pen still selected into a context
  // must not be deleted.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  ReleaseDC(m_hWnd, dc);
}

BOOL CFaxView::ShowStatusText(UINT id) {
  // One text for the whole process, as the pane shows it.
  static std::string text;
  text = LoadResourceString(id);
  if (CFaxApp* app = FaxApp(); app && app->m_pMainFrame) app->m_pMainFrame->SetMessageText(text);
  return TRUE;
}

// Adds the scroll offset, then undoes the zoom. At step -2 (33.333 percent), x 100 with offset 50
// gives 15000 / 33.333, cut to pixel 450. The fraction is dropped, so at 200 percent x 101 without
// offset gives 50. The result is not limited to the page's width.
int CFaxView::ScreenPosToPixelPosX(int x) const {
  const CFaxDoc* doc = GetDocument();
  const float percent = ZoomPercent(doc ? doc->m_nZoom : 0);
  return static_cast<int>(static_cast<float>((x + m_ScrollPos.x) * 100) / percent);
}

int CFaxView::ScreenPosToPixelPosY(int y) const {
  const CFaxDoc* doc = GetDocument();
  const float percent = ZoomPercent(doc ? doc->m_nZoom : 0);
  return static_cast<int>(static_cast<float>((y + m_ScrollPos.y) * 100) / percent);
}

// Without a window the rectangle is empty, and the result is the page pixel at the scroll offset.
// A client 800 wide at 50 percent, not scrolled, gives 400 * 100 / 50 = 800.
int CFaxView::CentrePixelPosX() const {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  return ScreenPosToPixelPosX((client.right - client.left) / 2);
}

int CFaxView::CentrePixelPosY() const {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  return ScreenPosToPixelPosY((client.bottom - client.top) / 2);
}

// Disabling the window keeps mouse and keyboard input from the view during long work. Each call
// needs its EndWait on every path out, or the view stays disabled. Pairs must not nest: there is
// one saved cursor, and a second call would overwrite it with the wait cursor.
void CFaxView::BeginWait() {
  m_hWaitRestore = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  if (m_hWnd) EnableWindow(FALSE);
}

void CFaxView::EndWait() {
  SetCursor(m_hWaitRestore);
  if (m_hWnd) EnableWindow(TRUE);
}

}  // namespace zt::client
