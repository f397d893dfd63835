// The states of the fax view's commands: which are enabled and checked by
// the open document, its page, the selection, a floating paste and the text
// box. The document commands' own states (duplicate, delete, save, close, the
// send job's) are in fax_view_document.cpp; they agree with these rules.
#include <cstdlib>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/journal.h"
#include "platform/ui/dialog/clipboard.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {
namespace {

// The value of m_FaxId while no document is open; the tests below compare with it rather than with
// 0.
constexpr long kNoDocument = -1;
constexpr DWORD kHelpContext = 9600;

// Null while the application or its main frame does not exist, so callers test the result before
// using it.
CMainFrame* Frame() {
  CFaxApp* app = FaxApp();
  return app ? app->m_pMainFrame.get() : nullptr;
}

bool Desk(const CFaxView& v) { return v.m_Pot == topf_desk; }
// Tells only pot and ownership, not whether a document is open; rules that need one add
// DocumentOpen or EditablePage.
bool OwnDesk(const CFaxView& v) { return Desk(v) && !v.m_bForeignOwner; }
bool NoTextBox(const CFaxView& v) { return v.m_pTextEdit == nullptr; }
// DoPaste sets m_bSelectionShown for a floating paste too, so the frame alone does not prove a
// selection: with both flags set this is false.
bool Selected(const CFaxView& v) { return !v.m_bPastePending && v.m_bSelectionShown; }

// A command's enabling by a rule of the view's fields.
struct StateRule {
  UINT id;
  bool (*enabled)(const CFaxView& view);
};
bool EditableWithoutTextBox(const CFaxView& v) { return v.EditablePage() && NoTextBox(v); }
bool Editable(const CFaxView& v) { return v.EditablePage(); }
bool CanCopyRule(const CFaxView& v) { return v.CanCopy(); }
bool CanCutRule(const CFaxView& v) { return v.CanCut(); }
bool CanClearRule(const CFaxView& v) { return v.CanClear(); }
bool CanPasteRule(const CFaxView& v) { return v.CanPaste(); }
// CanCopy also holds for an open text box; excluding that leaves just a selected region, the same
// conditions OnSignatureCut checks before it runs.
bool SignatureCut(const CFaxView& v) { return NoTextBox(v) && v.CanCopy(); }
bool CoverPage(const CFaxView& v) { return OwnDesk(v); }
// The comparison is strict because an insertion needs room for one more page: at kMaxDocumentPages
// the commands go gray, at one less they are still enabled.
bool Insertable(const CFaxView& v) { return OwnDesk(v) && v.m_DocInfo.pages < kMaxDocumentPages; }
bool Undoable(const CFaxView& v) {
  return v.m_nUndoCount > 0 && !v.m_bPastePending && NoTextBox(v) && !v.m_bSelectionShown && Desk(v);
}
constexpr StateRule kStateRules[] = {
    {31009, &EditableWithoutTextBox}, {31018, &EditableWithoutTextBox}, {57634, &CanCopyRule},
    {57635, &CanCutRule},             {57632, &CanClearRule},           {57637, &CanPasteRule},
    {31003, &SignatureCut},           {40038, &CoverPage},              {31013, &Insertable},
    {31014, &Insertable},             {31015, &Insertable},             {31016, &Insertable},
    {31017, &Insertable},             {139, &Insertable},               {31023, &Undoable},
};

// The drawing tools, whose handler is the frame's. Their check marks, the
// frame's rule, are set here too: the view's handler comes first.
struct ToolRule {
  UINT id;
  bool (*enabled)(const CFaxView& view);
};
// Looks at the id alone and is weaker than DocumentOpen: LoadDesktopBif sets m_FaxId before it has
// the document's information.
bool Open(const CFaxView& v) { return v.m_FaxId != kNoDocument; }
constexpr ToolRule kToolRules[] = {
    {118, &Editable}, {120, &Editable}, {121, &Editable}, {122, &Editable},
    {124, &Editable}, {125, &Editable}, {126, &Open},     {127, &Editable},
};
constexpr UINT kFullSizeTools[] = {119, 123};  // the eraser and the pen

// The named handlers' commands.
struct NamedState {
  void (CFaxView::*handler)(CCmdUI&);
  // The list only refers to its ids; they stay valid because kNamedStates has static lifetime. A
  // copy taken from a temporary NamedState would dangle.
  std::initializer_list<UINT> ids;
};
const NamedState kNamedStates[] = {
    {&CFaxView::OnUpdateRegionExport, {31008}},
    {&CFaxView::OnUpdateNeedPages, {30009, 138}},
    // 30012 and 30016 have theirs with the document commands, 126 with the tools.
    {&CFaxView::OnUpdateNeedDocument, {115, 116, 117, 30010, 31001, 31024, 31025}},
    {&CFaxView::OnUpdateZoom, {132, 133, 134, 40005, 40006, 40007, 40009, 40010, 40011}},
    {&CFaxView::OnUpdateInsertMark, {140, 104}},
    {&CFaxView::OnUpdateTransform, {135, 136, 137, 522, 523, 524}},
    {&CFaxView::OnUpdateSend, {30011}},
};
}  // namespace

bool CFaxView::DocumentOpen() const { return m_pDocInfo != nullptr && m_FaxId != kNoDocument; }
// CopyDocInfo holds the count between 0 and A_INF_PAGES, so after it nonzero means at least one
// page.
bool CFaxView::HasPages() const { return m_DocInfo.pages != 0; }
bool CFaxView::EditablePage() const {
  return DocumentOpen() && m_Pot == topf_desk && !m_bForeignOwner && m_DocInfo.pages >= 1;
}

// A text box qualifies by itself, whatever is selected. Without one, cutting changes the page and
// so needs the user's own desk document; CanCopy changes nothing and drops that condition.
BOOL CFaxView::CanCut() const { return m_pTextEdit || (OwnDesk(*this) && Selected(*this)); }
BOOL CFaxView::CanClear() const { return CanCut(); }
BOOL CFaxView::CanCopy() const { return m_pTextEdit || Selected(*this); }

BOOL CFaxView::CanPaste() const {
  if (!OwnDesk(*this) || !HasPages()) return FALSE;
  // An open text box takes text only, the page pictures only: with nothing but text on the
  // clipboard, paste is enabled in the box and disabled without it.
  if (m_pTextEdit) return IsClipboardFormatAvailable(CF_TEXT);
  return CountClipboardFormats() > 0 && (IsClipboardFormatAvailable(CF_METAFILEPICT) ||
                                         IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP));
}

void CFaxView::OnUpdateRegionExport(CCmdUI& ui) { ui.Enable(Selected(*this)); }
void CFaxView::OnUpdateNeedPages(CCmdUI& ui) { ui.Enable(DocumentOpen() && HasPages()); }
void CFaxView::OnUpdateNeedDocument(CCmdUI& ui) { ui.Enable(Open(*this)); }
void CFaxView::OnUpdateZoom(CCmdUI& ui) { ui.Enable(Open(*this) && NoTextBox(*this)); }
void CFaxView::OnUpdateInsertMark(CCmdUI& ui) {
  ui.Enable(DocumentOpen() && OwnDesk(*this) && HasPages() && NoTextBox(*this));
}
// Not bound to the desk: received and sent pages may be turned too, and LoadPage applies their
// rotation again on the next page.
void CFaxView::OnUpdateTransform(CCmdUI& ui) {
  ui.Enable(DocumentOpen() && NoTextBox(*this) && !m_bPastePending && HasPages());
}
// Ownership does not matter here, unlike in the editing rules; the desk condition matches the
// refusal in OnDocSend.
void CFaxView::OnUpdateSend(CCmdUI& ui) { ui.Enable(DocumentOpen() && Desk(*this) && HasPages()); }

void CFaxView::OnMenuSelect(UINT, UINT, HMENU) {}

LRESULT CFaxView::OnCommandHelp(WPARAM, LPARAM) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpContext, HELP_CONTEXT);
  return TRUE;
}

// The handlers evaluate their rules at each update, not at registration. They capture this, so the
// view must outlive them.
void CFaxView::RegisterCommandStates() {
  for (const StateRule& rule : kStateRules)
    OnUpdateCommand(rule.id, [this, enabled = rule.enabled](CCmdUI& ui) { ui.Enable(enabled(*this)); });
  for (const NamedState& named : kNamedStates)
    for (UINT id : named.ids)
      OnUpdateCommand(id, [this, handler = named.handler](CCmdUI& ui) { (this->*handler)(ui); });
  for (const ToolRule& tool : kToolRules)
    OnUpdateCommand(tool.id, [this, tool](CCmdUI& ui) {
      ui.Enable(tool.enabled(*this));
      if (const CMainFrame* frame = Frame()) ui.SetCheck(frame->m_nCurrentTool == tool.id);
    });
  for (UINT id : kFullSizeTools)
    OnUpdateCommand(id, [this, id](CCmdUI& ui) {
      const CFaxDoc* doc = GetDocument();
      // A negative zoom is a view below full size: at -1 both tools are disabled even on an
      // editable page.
      const bool allowed = EditablePage() && doc && doc->m_nZoom >= 0;
      ui.Enable(allowed);
      if (const CMainFrame* frame = Frame()) ui.SetCheck(frame->m_nCurrentTool == id);
      // Below full size the pen and the eraser draw nothing: the chosen one is dropped.
      if (allowed || m_nToolId != id) return;
      // Releasing the button, restoring the arrow and clearing m_nToolId belong together. Once the
      // id is cleared, later updates return above and leave the cursor alone.
      if (CMainFrame* frame = Frame()) ATC_PressButton(frame->m_hToolSystem, id, FALSE);
      m_hCursor = LoadCursor(nullptr, IDC_ARROW);
      SetCursor(m_hCursor);
      m_nToolId = 0;
    });
  OnUpdateCommand(ID_COMMON_DOCUMENT, [this](CCmdUI& ui) {
    ui.Enable(OwnDesk(*this));
    // Another user's common document therefore shows the mark checked but disabled.
    ui.SetCheck(Desk(*this) && (m_bForeignOwner || m_bPublic));
  });
  // The frame's new-document marks; their enabling is the frame's.
  OnUpdateCommand(30002, [](CCmdUI& ui) { ui.SetCheck(Frame() && Frame()->m_bNewIncoming); });
  OnUpdateCommand(30005, [](CCmdUI& ui) { ui.SetCheck(Frame() && Frame()->m_bNewDesktop); });
  OnUpdateCommand(30008, [](CCmdUI& ui) { ui.SetCheck(Frame() && Frame()->m_bOutgoingErrors); });
  OnUpdateCommand(ID_TEXT_EXPORT, [this](CCmdUI& ui) {
    // A server operation of the view is running: the state stays.
    if (bRPCSemaphore) return;
    // Held during the fetch, because the view's other operations refuse to start while it is set;
    // it must be cleared on every path out.
    bRPCSemaphore = 1;
    bool text = false;
    // The page count is tested before info[0], the word of page 1. A code of 0 skips the fetch,
    // and a fetched page of length 0 still leaves the export disabled.
    if (DocumentOpen() && m_DocInfo.pages >= 1 && m_pJournal)
      if (const short code = TextPageCode(m_DocInfo.info[0]))
        if (const page_dat* page = m_pJournal->getDocPage(m_Pot, m_FaxId, 1, code)) text = page->page_dat_len >= 1;
    bRPCSemaphore = 0;
    ui.Enable(text);
  });
}

}  // namespace zt::client
