// The fax window's view: one page of one server document of the user's
// send, received or desk pot at a time. It keeps the open document's
// information, fetches pages through the application's JOURNAL object and
// turns them into the imaging kit's bitmap of its document, shows them at
// one of seven zoom steps with scroll bars, and opens documents from the
// watch list and the frame's new-document buttons. A desk document is
// opened through the user's working copy, desk document 0, so the document
// itself changes only when it is saved.
//
// The view's source files: fax_view.cpp (construction, window, keys,
// resets, conversions), fax_view_pages.cpp (page loading and the empty-page
// template), fax_view_open.cpp (opening documents), fax_view_lists.cpp (the
// list commands), fax_view_close.cpp
// (closing and the title), fax_view_display.cpp and fax_view_scroll.cpp
// (zoom, layout, scrolling, painting, palettes), fax_view_document.cpp (new,
// duplicate, delete, send jobs and the commands' states), fax_view_save.cpp
// (storing the page and saving), fax_view_paging.cpp (paging),
// fax_view_details.cpp (comment, log, common flag, send and forward),
// fax_view_undo.cpp (the undo stack), fax_view_clipboard.cpp (the clipboard
// commands), fax_view_paste.cpp (the floating paste), fax_view_commit.cpp
// (the text box's commit), fax_view_mouse.cpp (the mouse editing with the
// tools of drawing_tools.h), fax_view_transform.cpp (turns, flips, mirror,
// inversion), fax_view_import.cpp and fax_view_export.cpp (pictures in and
// out), fax_view_tool_choice.cpp (the palette's tools and their settings),
// fax_view_states.cpp (the commands' states), fax_view_insert.cpp (empty
// pages and pages of other documents), fax_view_delete_page.cpp (page
// deletion), fax_view_signature.cpp (the user's signature), fax_view_cover.cpp
// (the cover page and the barcode).
#ifndef ZT_LEGACY_CLIENT_FRAME_FAX_VIEW_H
#define ZT_LEGACY_CLIENT_FRAME_FAX_VIEW_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/xdr/document_records.h"
#include "legacy/client/frame/drawing_tools.h"
#include "legacy/client/shared/print_select_dialog.h"
#include "legacy/client/shared/wait_dialog.h"
#include "legacy/rpcclasses/journal.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/fonts.h"
#include "platform/ui/dialog/gdi.h"
#include "platform/ui/dialog/menus.h"
#include "platform/ui/dialog/palettes.h"

class ZENTRA;

namespace zt::imaging {
struct BITMAPHANDLE;
}

namespace zt::client {

using namespace zt::ui;
using zt::imaging::BITMAPHANDLE;

class CFaxDoc;

// The window class of the view, registered by every PreCreateWindow.
inline constexpr const char* kFaxViewClass = "LEADDLL Class";

// Commands of the view.
inline constexpr UINT ID_ZOOM_NORMAL = 132;
inline constexpr UINT ID_ZOOM_PLUS = 133;
inline constexpr UINT ID_ZOOM_MINUS = 134;
inline constexpr UINT ID_ZOOM_2X = 40005;
inline constexpr UINT ID_ZOOM_3X = 40006;
inline constexpr UINT ID_ZOOM_4X = 40007;
inline constexpr UINT ID_ZOOM_HALF = 40009;
inline constexpr UINT ID_ZOOM_THIRD = 40010;
inline constexpr UINT ID_ZOOM_QUARTER = 40011;
inline constexpr UINT ID_DOC_CLOSE = 30016;
inline constexpr UINT ID_DOC_DUPLICATE = 30012;
inline constexpr UINT ID_DOC_DELETE = 30014;
inline constexpr UINT ID_DOC_SAVE = 30015;
inline constexpr UINT ID_DOC_FORWARD = 30010;
inline constexpr UINT ID_DOC_SEND = 30011;
inline constexpr UINT ID_CANCEL_SEND_JOB = 40039;
inline constexpr UINT ID_RESTART_SEND_JOB = 40040;
inline constexpr UINT ID_PAGE_BACK = 115;
inline constexpr UINT ID_PAGE_FORWARD = 116;
inline constexpr UINT ID_PAGE_GOTO = 117;
inline constexpr UINT ID_COMMENT = 31001;
inline constexpr UINT ID_LOG_VIEW = 31024;
inline constexpr UINT ID_LOG_EXPORT = 31025;
inline constexpr UINT ID_COMMON_DOCUMENT = 31022;
inline constexpr UINT ID_EDIT_UNDO = 31023;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_CLEAR = 57632;
inline constexpr UINT ID_PRINT_FAX = 30009;
inline constexpr UINT ID_SCAN = 30017;
inline constexpr UINT ID_TEXT_EXPORT = 31021;

// Messages of the view (string ids).
inline constexpr UINT kMsgReady = 485;              // "Fertig"
inline constexpr UINT kMsgDocumentNotFound = 486;   // "Dokument nicht gefunden!"
inline constexpr UINT kMsgConnectionRefused = 503;  // "Verbindung wurde unterbrochen!"
inline constexpr UINT kMsgNetworkFailed = 505;      // "Netzwerkverbindung unterbrochen!"
inline constexpr UINT kMsgConvertPage = 1210;       // "Error ConvertCompressedFaxToLead()"
inline constexpr UINT kMsgEmptyPageInvalid = 1214;  // "leer.cbm ist ungültig"
inline constexpr UINT kMsgEmptyPageMissing = 1215;  // "leer.cbm nicht gefunden"
inline constexpr UINT kMsgCopyFailed = 1223;        // the common failure text
inline constexpr UINT kMsgInfoFailed = 1229;        // the common failure text
inline constexpr UINT kMsgPageKindUnknown = 1230;   // the common failure text
inline constexpr UINT kMsgNoCommonDocument = 1234;  // the common failure text
inline constexpr UINT kMsgStoringPage = 487;        // "Seite wird gespeichert"
inline constexpr UINT kMsgReallyDelete = 488;       // "Wirklich löschen?\nRückgängig nicht möglich!"
inline constexpr UINT kMsgJobRunning = 502;         // "Laufender Auftrag kann nicht\nunterbrochen werden!"
inline constexpr UINT kMsgLogExportTitle = 518;     // "Logbuch exportieren"
inline constexpr UINT kMsgFileOpen = 1216;          // "Fehler Datei öffnen"
inline constexpr UINT kMsgWindowsProblem = 1200;    // "Fehler!\nProblem mit Windows"
inline constexpr UINT kMsgInsertFailed = 1232;      // the common failure text
inline constexpr UINT kMsgCancelFailed = 1220;      // the common failure text
inline constexpr UINT kMsgDeleteFailed = 1225;      // the common failure text
inline constexpr UINT kMsgMakeFailed = 1235;        // the common failure text
inline constexpr UINT kMsgStoreFailed = 1239;       // the common failure text
inline constexpr UINT kMsgRestartFailed = 1241;     // the common failure text
inline constexpr UINT kMsgPublicFailed = 1243;      // the common failure text
inline constexpr UINT kMsgCopyBitmap = 1251;        // "Error L_CopyBitmap()"
inline constexpr UINT kMsgNoDocument = 1266;        // "Kein Dokument ausgewählt"
inline constexpr UINT kMsgDeskOnly = 1272;          // "Nur für Schreibtischdokument erlaubt"
inline constexpr UINT kMsgSaveDocument = 1304;      // "Dokument speichern?"
inline constexpr UINT kMsgNoLogEntry = 1310;        // "Kein Eintrag vorhanden!"
inline constexpr UINT kMsgClipboardFormat = 1252;   // "Kann Clipboard-Format nicht lesen!"
inline constexpr UINT kMsgCreateLeadDc = 1253;      // "Error L_CreateLeadDC()"
inline constexpr UINT kMsgStretchBlt = 1286;        // "Error StretchBlt()"
inline constexpr UINT kMsgNoMemory = 1462;          // "Kein Speicher!"
inline constexpr UINT kMsgNoSignature = 1205;       // "Keine Unterschrift hinterlegt!"
inline constexpr UINT kMsgSignatureFailed = 1206;   // the common failure text
inline constexpr UINT kMsgCompressRegion = 1211;    // "Error ConvertLeadToCompressedFax()"
inline constexpr UINT kMsgPageDeleteFailed = 1226;  // the common failure text

// The user's working copy of a desk document, desk document 0.
inline constexpr long kWorkingCopy = 0;
// A page turned upside down, in the hundredths of a degree of m_nRotation.
inline constexpr int kHalfTurn = 18000;
// The pages a document gets at most through the view's page insertions.
inline constexpr int kMaxDocumentPages = 99;
// The page code a page of that information word is fetched with as text
// (telex or printed text); 0 for a page without text.
short TextPageCode(std::int32_t word);

// The empty page's file beside the program.
inline constexpr const char* kEmptyPageFile = "LEER.CBM";

// Zoom steps -3 to 3 and their percents in single precision (33.333, not a
// third: the page conversions round with it).
inline constexpr int kMinZoom = -3;
inline constexpr int kMaxZoom = 3;
inline constexpr float kZoomPercent[] = {25.0F, 33.333F, 50.0F, 100.0F, 200.0F, 300.0F, 400.0F};
// The percent of a step; 100 outside -3..3.
inline float ZoomPercent(int step) {
  return step >= kMinZoom && step <= kMaxZoom ? kZoomPercent[step - kMinZoom] : 100.0F;
}

// Set while a scroll step repaints the whole view (the selection frame is
// then drawn only once).
extern int g_bScrollRepaint;
// Set when a drag of the selection or of a floating paste begins, cleared
// by the first mouse move it handles.
extern int g_bMoveStart;

// Frees a kit bitmap and its record; the pointer becomes null.
void FreeBitmapRecord(BITMAPHANDLE*& bitmap);

// A picture file (a kit format, an X bitmap or a stored page, told apart by
// content) as a 1-bit page in the record, brought to the fax page's
// 1728 x 2287 when told to and not that wide: 1, or 0 after its message.
int GetBitmapFromFile(BITMAPHANDLE* bitmap, const char* path, int fax_width);
// The import dialog's file type, the export dialog's filter and the export's
// last file name (without folder), kept for the process.
extern DWORD g_nImportFilter;
extern DWORD g_nExportFilter;
extern char g_szExportFile[260];

// Horizontal and vertical values of the view's layout.
struct ScrollValues {
  int x = 0;
  int y = 0;
};

// What the XOR selection frame changed on the window's context.
struct SavedDCState {
  HPEN savedPen = nullptr;
  HBRUSH savedBrush = nullptr;
  HPEN createdPen = nullptr;
  int savedRop = 0;
};

class CFaxView : public CView, public CPrintCallbacks {
 public:
  CFaxView();
  ~CFaxView() override;
  CFaxView(const CFaxView&) = delete;
  CFaxView& operator=(const CFaxView&) = delete;

  // Registers the view's class "LEADDLL Class" (an existing one is fine) and
  // makes the window of it; 1.
  BOOL PreCreateWindow(std::string& window_class) override;
  // Nothing: a fax window opens empty.
  void OnInitialUpdate() override {}
  // Nothing: every paint goes through OnPaint.
  void OnDraw(CDC* dc) override { (void)dc; }
  CFaxDoc* GetDocument() const;

  // Page loading and resets.
  // Fetches page m_nCurPage of the document by its page information word
  // and shows it: 0 while the busy flag is set or for a word of neither
  // kind, else 1.
  BOOL LoadFaxFineOrNormal(topftype pot, long id);
  // The fetched page into the document's bitmap; 0 after message 1210 when
  // it cannot be converted, the previous bitmap kept.
  BOOL LoadPage(BOOL invalidate);
  long GetFaxId() const { return m_FaxId; }
  BOOL FreeBitmapCache();
  void ResetUndo();
  // Reads the empty-page template "LEER.CBM" from the program's folder.
  BOOL InitEmptyCBM();
  void ClearDocumentInfo();
  void ResetPage();
  BOOL ResetTools();
  void DestroyTextEdit();
  void ResetSelectRect();
  // The string in the frame's message pane, at once; 1.
  BOOL ShowStatusText(UINT id);
  // Window coordinates to page pixels at the document's zoom step.
  int ScreenPosToPixelPosX(int x) const;
  int ScreenPosToPixelPosY(int y) const;
  int CentrePixelPosX() const;
  int CentrePixelPosY() const;

  // Opening documents.
  BOOL LoadDocument(topftype pot, long id, const char* title);
  BOOL LoadEntryBif();
  BOOL LoadExitBif();
  BOOL LoadDesktopBif();
  a_e_rec* GetEntryDoc(long id);
  a_p_rec* GetPoolDoc(long id);
  // The owner of the common desk document id into owner (at least 11
  // characters); the document counts as foreign when none is found.
  BOOL GetPOwner(long id, char* owner);

  // List commands: the pot's list dialog from the command's remembered top
  // document, then the chosen document opened.
  void OnEntryDocAll();
  void OnEntryDocNew();
  void OnDesktopAll();
  void OnDesktopNew();
  // Another user's common document also disables the drawing tools.
  void OnDesktopCommon();
  void OnSendDocAll();
  void OnSendDocError();
  // 0 while the busy flag is set, else 1.
  BOOL OnEntryDoc(selectiontype selection, long* top);
  BOOL OnSendDoc(selectiontype selection, long* top);
  // 1 when a document was chosen and the shown one closed, else 0.
  BOOL OnDesktop(selectiontype selection, long* top);

  // Closing.
  BOOL OnDocClose(BOOL ask);
  BOOL OnDocCloseEver();
  // Command 30016, and WM_CLOSE of the view's window.
  void OnClose() override;
  void OnDestroy() override;
  void OnNcDestroy();
  // The document's title from the pot, id, page, zoom and comment.
  void SetTitle();

  // Display, zoom and scrolling.
  int ScaleDimension(int length, int step) const;
  int PixelPosToScreenPos(int position) const;
  void Scale_Image(int step);
  // m_LogFont and m_Font: the application's text font as the text box
  // shows it at the zoom step, the size the commit gives it on the page.
  void ScaleTextFont(int step);
  using CView::OnSize;
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT position, HWND bar);
  void OnVScroll(UINT code, UINT position, HWND bar);
  BOOL CreateBitmapDC(HDC dc);
  void PaintFromCache(HDC dc, const RECT& rect);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(HWND window);
  void OnZoomPlus();
  void OnZoomMinus();
  // The zoom commands of a fixed step.
  void OnZoomStep(int step);

  // Steps of the editing commands still to come; each finds nothing to do
  // until they land.

  // Undo, clipboard, floating paste and text commit.
  // A copy of the page onto the undo stack (three levels, the oldest
  // dropped), for the user's own desk document only: 1, or 0 after message
  // 1251 when it cannot be copied (no level added); 1 without a copy else.
  BOOL SaveLastVersion();
  // The newest level back as the page: 1, or 0 when the stack is empty.
  BOOL Undo();
  // Commands 31023, 57634, 57635, 57637 and 57632; the four clipboard
  // commands go to the open text box instead when there is one.
  void OnUndo();
  void OnClipboardCopy();
  void OnClipboardCut();
  void OnClipboardPaste();
  void OnClear();
  // The selected region onto the clipboard as a 1-bit picture; with cut set
  // the region becomes blank paper.
  void CopySelectionToClipboard(BOOL cut);
  // m_pPasteBitmap floats over the page at the window's top-left corner,
  // shown through the raster operation, in a new selection frame; 1.
  BOOL DoPaste(DWORD rop);
  // The floating paste merged into the page where its frame is; 1.
  BOOL CommitPaste();
  // The merge of the floating paste: the inverting copy, or once (the flag
  // cleared) the transparent merge that keeps the page's ink.
  DWORD TakePasteRop();
  // The open text box's text drawn into the page, the box closed: 1 (also
  // without a box). 0 when the text cannot be had or no surface opens on
  // the page: the message shows and the box stays with its text.
  BOOL CommitEdit();

  // Mouse editing (fax_view_mouse.cpp): the left button and the moves
  // per palette tool, the frames, the drag and the text box.
  void OnLButtonDown(UINT flags, POINT point);
  void OnMouseMove(UINT flags, POINT point);
  void OnLButtonUp(UINT flags, POINT point);
  // The three drawing flags back to idle; the screen stays as it is.
  void ResetDraw();
  // The current tool's scale for the zoom step, before the page is rescaled.
  void RecalcSelectRect(int step);
  // Whether the window point lies in the current tool's rectangle (edges in).
  BOOL ClickInSelectRect(POINT point) const;
  // The window context set up for an inverting frame: the selection's (one
  // pixel) or a shape's (its width zoomed, in the pen colour); the previous
  // objects and operation kept in m_SavedDCState until RestoreDrawDC.
  void PrepareSelectDC(HDC dc);
  void PrepareDrawDC(HDC dc, int width);
  void RestoreDrawDC(HDC dc);
  // Pen colour index 0 to 4: black, white, red, green, blue; -1 else.
  static COLORREF ColorIndexToRGB(int index);

  // Transforms, import and export, tool choice and command states.
  // The page turned clockwise by the hundredths of a degree (a multiple of
  // 9000), enlarged to hold it; the page point at the window's centre
  // stays there when told to.
  void Rotate(int hundredths, BOOL keep_centre);
  void OnRotate180();
  void OnRotate90();
  void OnRotate270();
  void OnFlipVertical();
  void OnFlipHorizontal();
  void OnInvert();
  // The open-file dialog of the imports into m_OpenFileName; 1.
  BOOL InitFileRead();
  void OnPageImport();
  void OnRegionImport();
  void OnRegionExport();
  void OnBitmapExport();
  // The selected region as a new page of its size in the caller's record;
  // nothing without one.
  void CopySelectionToBitmap(BITMAPHANDLE* bitmap);
  // The bitmap (as the view keeps pages) saved to a file the user chooses:
  // TRUE when saved or cancelled, FALSE after the message of a failed save.
  BOOL SaveBitmapToFile(BITMAPHANDLE* bitmap);
  BOOL CanCut() const;
  BOOL CanCopy() const;
  BOOL CanClear() const;
  BOOL CanPaste() const;
  void OnUpdateRegionExport(CCmdUI& ui);
  void OnUpdateNeedPages(CCmdUI& ui);
  void OnUpdateNeedDocument(CCmdUI& ui);
  void OnUpdateZoom(CCmdUI& ui);
  void OnUpdateInsertMark(CCmdUI& ui);
  void OnUpdateTransform(CCmdUI& ui);
  void OnUpdateSend(CCmdUI& ui);
  // The palette's tool (118 to 127, passed on by the frame) made current:
  // an open text box committed, a floating paste merged and the frame taken
  // off first; the same id again does nothing.
  void OnChangePalette(UINT id);
  // The selection, rectangle and pen ids set without a tool.
  void OnSelectRegion();
  void OnRectangle();
  void OnPoint();
  // The drawing settings dialog over the four widths; the current tool then
  // has its kind's width.
  void OnPaintSetup();
  // The application's font dialog, then the text box's font at the size
  // the page will give it.
  void OnFontSetup();
  // The menu-select message: the view takes no action on it.
  void OnMenuSelect(UINT item, UINT flags, HMENU menu);
  // The context-help request: help context 9600; handled.
  LRESULT OnCommandHelp(WPARAM wparam, LPARAM lparam);
  OPENFILENAME m_OpenFileName{};
  // A document is open; it has pages; and its page is editable here: a
  // desk document of the user's own with pages.
  bool DocumentOpen() const;
  bool HasPages() const;
  bool EditablePage() const;

  // Document commands.
  void OnNew();
  void OnDuplicate();
  void OnDelete();
  // The current page into the working copy, then the working copy back over
  // the desk document.
  void OnSave();
  // The current page into the working copy only: 0 when it could not be
  // stored (or the busy flag is set), else 1.
  BOOL OnSaveTempDoc();
  void OnCancelSendJob();
  void OnRestartSendJob();

  // Page insertion and deletion and the signature. The insertions put the
  // new pages behind the current one and show the first of them.
  void OnPageinsertEmpty();
  // Pages of a document of another list, chosen in its page-pick mode.
  void OnPageinsertFromEntry();
  void OnPageinsertFromExit();
  void OnPageinsertFromDesktopAll();
  void OnPageinsertFromDesktopCommon();
  // The current page out of the working copy after question 488.
  void OnPageDelete();
  // The user's stored signature floats over the page; its first merge
  // keeps the page's ink under the signature's paper.
  void OnSignaturePaste();
  // The selected region stored as the user's signature.
  void OnSignatureCut();
  // The page stored into page n of the working copy, which was just
  // inserted: TRUE. Refused, page n is taken out again and message 1239
  // shows; when the removal is refused too, the document's information is
  // read again, so the view counts the pages the server holds (the shown
  // page's number moving on by one when n was before it). FALSE then.
  BOOL StoreNewWorkingPage(short n, page_dat* page);
  // The cover page (40038): the user's cover page for this document as the
  // new current page 1 of the working copy, under the wait dialog with the
  // main frame disabled.
  void OnCover();
  // The barcode paste (104): the user's barcode with the user id and the
  // caption floats over the page as a paste.
  void OnBarcodePaste();

  // Page and document details commands.
  void OnPageBack();
  void OnPageForward();
  void OnPageGoto();
  void OnComment();
  void OnLogView();
  void OnLogExport();
  void OnCommonDocument();
  void OnDocSend();
  void OnDocForward();
  // A desk document whose page differs from the working copy: a floating
  // paste, an open text box, a half turn or a marked page.
  bool PageChangesPending() const;
  // A desk document that differs from the server's: marked changed, an
  // open text box, a floating paste or a half turn.
  bool DocumentChangesPending() const;

  // Printing, scanning and text export.
  // The open document on a server or a local printer through the printer
  // choice, after the save question of a changed desk document.
  void OnPrintFax();
  // Pages first to last (first -1: every page of the document information)
  // on the local printer's job, copies as whole runs of them; 1.
  using CPrintCallbacks::PrintFax;
  int PrintFax(CDC* dc, short copies, short first, short last) override;
  // A scan on a free server scanner into the user's desk.
  void OnScan();
  // The document's text pages into a text file.
  void OnTextExport();
  // The page count of the document being printed (not of its working copy).
  long m_lPrintPages = 0;

  // Framework links and services.
  JOURNAL* m_pJournal = nullptr;
  LOGFONT m_LogFont{};
  HFONT m_Font = nullptr;

  // The open document.
  a_get_inf_o* m_pDocInfo = nullptr;
  a_get_inf_o m_DocInfo{};
  topftype m_Pot = static_cast<topftype>(-1);
  long m_FaxId = -1;
  char m_szTitle[32] = {};
  short m_nCurPage = 0;
  page_dat* m_pPageData = nullptr;
  short m_nPageCode = 0;
  int m_nRotation = 0;
  int m_bPublic = 0;
  int m_bForeignOwner = 0;
  // Slots 1 to 7 of the list commands at indexes 0 to 6.
  long m_ListTop[7] = {};
  long m_nLastDeskTop = -1;

  // Editing state.
  int m_bPageChanged = 0;
  int m_bDocChanged = 0;
  page_dat m_EmptyPage{};
  CWnd* m_pTextEdit = nullptr;
  CBasetool* m_pSavedTool = nullptr;
  BITMAPHANDLE* m_Undo[3] = {};
  // The page's turn when each level was taken: undoing a turn takes it back.
  int m_UndoRotation[3] = {};
  int m_nUndoCount = 0;
  int m_bPastePending = 0;
  int m_bPasteTransparent = 0;
  BITMAPHANDLE* m_pPasteBitmap = nullptr;
  int m_bSelectionShown = 0;
  int m_bButtonDown = 0;
  int m_bMoving = 0;
  HDC m_hBitmapDC = nullptr;
  int m_bSelectRescaled = 0;
  UINT m_nToolId = 0;
  int m_nPenColor = 0;
  int m_ToolSizes[4] = {5, 5, 5, 5};
  SavedDCState m_SavedDCState{};

  // Display state.
  HDC m_hCacheDC = nullptr;
  HBITMAP m_hCacheBitmap = nullptr;
  HDC m_hFullDC = nullptr;
  HBITMAP m_hFullBitmap = nullptr;
  HCURSOR m_hCursor = nullptr;
  HCURSOR m_hPrevCursor = nullptr;
  HDC m_hDC = nullptr;
  int m_bNoUpdate = 0;
  ScrollValues m_ClientSize;
  ScrollValues m_ScrollPos;
  ScrollValues m_ScrollMax;
  ScrollValues m_ScrollLine;
  int m_nScaleZoom = -1;
  // The wait dialog of the cover command, made on its first use.
  std::unique_ptr<CDialogWait> m_pWaitDialog;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // The base's creation, then the keyboard focus; 0.
  int OnCreate();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnPaint() override;
  // The view lays itself out only for a zoom step or a rotation: the
  // window-position messages stop here, so no WM_SIZE follows.
  void OnWindowPosChanging(WINDOWPOS* pos) override;
  void OnWindowPosChanged(WINDOWPOS* pos) override;
  // The text box (control 100) on white.
  HBRUSH OnCtlColor(HWND control, UINT message) override;

 private:
  // The mouse messages: TRUE when taken.
  BOOL OnMouseMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  // The user's own desk page, which the tools may change.
  bool PageEditable() const;
  int ZoomStep() const;
  // A page is loaded and has rows.
  bool PageHeld() const;
  // Steps of the mouse handlers.
  void PaintStrokeSegment();
  void StartDrag(POINT point);
  void MovePreview(POINT point);
  void EndDrag();
  // The release of a tool; false when the press has ended already.
  bool ReleaseTool();
  bool EndPress();
  void PaintShape();
  void ClipSelection();
  void CreateTextEdit();
  // The width of the current shape tool from m_ToolSizes.
  int ShapeWidth() const;
  // The rubber band of the press being tracked is on the window.
  bool m_bBandDrawn = false;
  // The display half's messages (scroll bars, window position, palettes):
  // TRUE with the result when it took the message.
  BOOL OnDisplayMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // The commands of the display half, registered by the constructor.
  void RegisterDisplayCommands();
  // The document commands and their states, and the page and details
  // commands, registered by the constructor.
  void RegisterDocumentCommands();
  // The transforms, imports and exports, and the tool choice's commands,
  // registered by the constructor.
  void RegisterEditCommands();
  void RegisterToolChoiceCommands();
  // The cover page and barcode commands, registered by the constructor.
  void RegisterCoverCommands();
  // The states of the view's commands, registered by the constructor after
  // every handler: a command of the table without a handler yet beeps.
  void RegisterCommandStates();
  // Page insertion, deletion and the signature's commands, registered by
  // the constructor.
  void RegisterPageCommands();
  // The own desk document open with room for another page.
  bool PageInsertable() const;
  // A page-pick insertion from the pot's list in the selection.
  void InsertFromList(topftype pot, selectiontype selection);
  // The main frame's session of the logged-on user; null without one.
  ZENTRA* FrameSession() const;
  // A shown selection without a floating paste: the transforms take it.
  bool SelectionTakesTransform() const;
  // Copies the selection onto a scratch upright picture, lets the kit
  // change it and copies it back; the selection frame is gone after it.
  void TransformSelection(int (*change)(BITMAPHANDLE* scratch, int hundredths), int hundredths);
  void RotateCommand(int hundredths);
  // Flip, mirror and invert: marked changed first, then by branch.
  void EditCommand(int (*selection_change)(BITMAPHANDLE*, int), void (CFaxView::*page_change)());
  void FlipPage();
  void MirrorPage();
  void InvertPage();

  // The printing, scanning and text export commands.
  void RegisterPrintCommands();
  // The save question of a changed desk document (busy flag held): Yes
  // commits and saves; the answer (IDNO when nothing was asked, IDCANCEL
  // also when Yes found a text box that cannot be committed).
  int AskToSaveChanges();
  // The common store of OnSave (temporary false) and OnSaveTempDoc: the
  // page into the working copy; false when it could not be stored.
  bool StoreCurrentPage(bool temporary);
  // A floating paste merged and an open text box committed; false when the
  // text box could not be committed (it stays open).
  bool CommitPending();
  // The clipboard commands' registration, by the constructor.
  void RegisterClipboardCommands();
  // The floating paste shown at the window's top-left corner through the
  // raster operation, in the selection's size on the screen.
  void ShowPaste(DWORD rop);
  // The page m_nCurPage of the document loaded for paging, with the title.
  void LoadForPaging();
  // A new desk document of the user; false after message 1235 (also without
  // a connection, where the class library would answer 12).
  bool MakeDocument(long* id);
  // The open document in the watch list's row, when the list is open.
  void AddToWatchList(topftype pot, long id, const char* comment);
  // The last steps of every close: the window, the page, the information
  // and the title reset.
  void CloseDocument();
  // A step of one bar by its scroll code (OnHScroll, OnVScroll).
  void Scroll(bool horizontal, UINT code, UINT thumb);
  // A loaded page: the document's record exists and holds a bitmap.
  bool PageLoaded() const;
  // The document's page bitmap freed when it holds one (the record stays).
  void FreeDocumentPage();
  // Shared steps of the openers.
  // No page: the window emptied and the page reset; the document's public
  // and foreign flags stay.
  void ShowNoPage();
  // Page 1 of a document with pages (the busy flag given up meanwhile),
  // else no page.
  void OpenFirstPage(topftype pot, long id);
  // A new-document button: the busy flag, the close, the pot's one-document
  // list (its refusal ends the program), then open on the list read; the
  // wait cursor from the start or once the list is read, the title at the
  // end or only from open.
  BOOL OpenNewDocument(topftype pot, selectiontype selection, bool wait_first, bool title_always,
                       const std::function<void()>& open);
  // The document's information into m_DocInfo; false after message 1229.
  bool TakeInformation(topftype pot, long id);
  void CopyDocInfo(const a_get_inf_o& info);
  void CopyTitle(const char* comment);
  // A list command's run: busy, nothing chosen (or the shown document kept
  // open), the chosen document opened, or chosen but not opened.
  enum ListOpen { kListBusy, kListNotChosen, kListOpened, kListOpenFailed };
  ListOpen OpenFromList(topftype pot, selectiontype selection, long* top);
  // The chosen document after the close: the poll first, then its
  // information and first page under the wait cursor.
  void OpenChosen(topftype pot, long id, const char* comment);
  void BeginWait();
  void EndWait();
  HCURSOR m_hWaitRestore = nullptr;
};

}  // namespace zt::client

#endif
