/*
 * Lets the user pick a printer, a page range and a number of copies, then hands the printing on.
 * OnInitDialog fills the list from the session; OnOK checks the fields and prints by the name of a
 * server printer, while OnLocalPrint runs the system's print dialog and opens and closes the job
 * around a device context. Journals and document lists go to the parent through CPrintCallbacks on
 * both ways. A single document goes to the JOURNAL for a server printer and to the parent for a
 * local one.
 */
#include "legacy/client/shared/print_select_dialog.h"

#include <string>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/client_context.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/printing.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

constexpr UINT kMsgInvalidInput = 1217;  // "Ungültige Eingabe"
constexpr UINT kMsgNothingChosen = 1273;  // "Nichts ausgewählt!"
constexpr long kMostCopies = 100;
constexpr const char* kJobName = "Zentra";

bool IsJournal(int kind) {
  return kind == kPrintDeskJournal || kind == kPrintSentJournal || kind == kPrintReceivedJournal;
}
bool IsDocuments(int kind) {
  return kind == kPrintDeskDocuments || kind == kPrintSentDocuments || kind == kPrintReceivedDocuments;
}

}  // namespace

// The defaults print nothing and give 0, so a parent overrides just the calls for the kinds it
// opens the dialog with.
int CPrintCallbacks::PrintFax(const char*, short, short, short) { return 0; }
int CPrintCallbacks::PrintFax(CDC*, short, short, short) { return 0; }
int CPrintCallbacks::PrintJournal(const char*) { return 0; }
int CPrintCallbacks::PrintJournal(CDC*) { return 0; }

CDialogPrintSelect::CDialogPrintSelect(CWnd* parent, int kind, int value1, int value2, JOURNAL* journal, long pot,
                                       long faxid, long pages)
    : CDialog(IDD_PRINT_SELECT, parent),
      m_nKind(kind),
      m_nValue1(value1),
      m_nValue2(value2),
      m_pJournal(journal),
      m_lPot(pot),
      m_lFaxId(faxid),
      m_lPages(pages) {
  OnCommandId(IDC_PRINTSEL_OK, [this] { OnOK(); });
  OnCommandId(IDC_PRINTSEL_CANCEL, [this] { OnCancel(); });
  OnCommandId(IDC_PRINTSEL_LOCAL, [this] { OnLocalPrint(); });
}

CDialogPrintSelect::~CDialogPrintSelect() = default;

// The cast gives null for a parent that does not implement CPrintCallbacks, so callers test the
// result before they print.
CPrintCallbacks* CDialogPrintSelect::Callbacks() const { return dynamic_cast<CPrintCallbacks*>(m_pParentWnd); }

BOOL CDialogPrintSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogPrintSelect::OnInitDialog");
  CDialog::OnInitDialog();
  TTrace.tracePrintf(__FILE__, __LINE__, "CDialogPrintSelect::OnInitDialog", T_TRACE::kInfo,
                     "kind %d (%d, %d), pot %ld, document %ld, %ld pages", m_nKind, m_nValue1, m_nValue2, m_lPot,
                     m_lFaxId, m_lPages);
  CenterWindow();
  ZENTRA* session = g_pMainSession;
  // Without a main session the dialog makes one of its own, held by a member so that it lives
  // beyond this method.
  if (!session) {
    m_pOwnSession = std::make_unique<ZENTRA>();
    session = m_pOwnSession.get();
  }
  BeginWaitCursor();
  PTRLIST* printers = session->getPrinterList();
  EndWaitCursor();
  // A null list leaves the box empty; OnOK then finds no selection and refuses the kinds that need
  // a printer.
  for (long i = 0; printers && i < printers->getSize(); ++i)
    if (const auto* printer = static_cast<const o_printer*>((*printers)[i]))
      SendDlgItemMessage(IDC_PRINTSEL_PRINTERS, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(FieldText(printer->name).c_str()));
  SendDlgItemMessage(IDC_PRINTSEL_PRINTERS, LB_SETCURSEL, 0, 0);
  if (HasPageCount()) {
    SetDlgItemInt(IDC_PRINTSEL_FIRST, 1);
    SetDlgItemInt(IDC_PRINTSEL_LAST, static_cast<UINT>(m_lPages));
  } else {
    for (int id : {IDC_PRINTSEL_FIRST, IDC_PRINTSEL_LAST, IDC_PRINTSEL_FIRST_LABEL, IDC_PRINTSEL_LAST_LABEL})
      if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
  }
  SetDlgItemInt(IDC_PRINTSEL_COPIES, 1);
  GotoDlgCtrl(GetDlgItem(IDC_PRINTSEL_PRINTERS));
  // FALSE tells the dialog manager that the focus has been set here and must not be moved to the
  // first control.
  return FALSE;
}

bool CDialogPrintSelect::Checked(int field, long least, long most, long* value) {
  BOOL translated = FALSE;
  // Read as signed: the cast through int brings a typed -5 back as -5 and not as 4294967291. An
  // empty or non-numeric field leaves translated FALSE and is refused whatever the number is.
  const long number = static_cast<int>(GetDlgItemInt(field, &translated, TRUE));
  if (translated && number >= least && number <= most) {
    *value = number;
    return true;
  }
  AfxMessageBox(kMsgInvalidInput, MB_OK);
  GotoDlgCtrl(GetDlgItem(field));
  return false;
}

bool CDialogPrintSelect::TakeFields(short* first, short* last, short* copies) {
  // Without a page count these values go out unchanged, so the range is 1 to 9999 and the two
  // hidden page fields are not read.
  long from = kAllPagesFirst, to = kAllPagesLast, count = 1;
  if (HasPageCount()) {
    // The first page lies within 1 and the page count and the last one
    // within the first and the page count.
    if (!Checked(IDC_PRINTSEL_FIRST, 1, m_lPages, &from)) return false;
    // A wrong order is charged to the first field. With 10 pages, first 8 and last 5, the 5 is a
    // valid page by itself, so the focus goes to the first page. A last page of 12 fails this test
    // and is left to the check below, which puts the focus in the last field.
    BOOL translated = FALSE;
    const long wanted_last = static_cast<int>(GetDlgItemInt(IDC_PRINTSEL_LAST, &translated, TRUE));
    if (translated && wanted_last >= 1 && wanted_last <= m_lPages && from > wanted_last) {
      AfxMessageBox(kMsgInvalidInput, MB_OK);
      GotoDlgCtrl(GetDlgItem(IDC_PRINTSEL_FIRST));
      return false;
    }
    if (!Checked(IDC_PRINTSEL_LAST, from, m_lPages, &to)) return false;
  }
  if (!Checked(IDC_PRINTSEL_COPIES, 1, kMostCopies, &count)) return false;
  *first = static_cast<short>(from);
  *last = static_cast<short>(to);
  *copies = static_cast<short>(count);
  return true;
}

void CDialogPrintSelect::OnOK() {
  ZT_TRACE_METHOD("CDialogPrintSelect::OnOK");
  short first = 0, last = 0, copies = 0;
  // A refused field has had its message and the focus by now; the dialog stays open for a
  // correction.
  if (!TakeFields(&first, &last, &copies)) return;
  // For a kind that is neither a journal nor a document list, with document -1, there is nothing
  // to print: no printer is asked for, no branch below prints and the dialog just closes.
  const bool something = IsJournal(m_nKind) || IsDocuments(m_nKind) || HasDocument();
  const LRESULT chosen = SendDlgItemMessage(IDC_PRINTSEL_PRINTERS, LB_GETCURSEL, 0, 0);
  if (something && chosen < 0) {
    AfxMessageBox(kMsgNothingChosen, MB_OK);
    return;
  }
  char printer[64] = {};
  if (something)
    SendDlgItemMessage(IDC_PRINTSEL_PRINTERS, LB_GETTEXT, static_cast<WPARAM>(chosen),
                       reinterpret_cast<LPARAM>(printer));
  CPrintCallbacks* callbacks = Callbacks();
  BeginWaitCursor();
  if (IsJournal(m_nKind)) {
    if (callbacks) callbacks->PrintJournal(printer);
  } else if (IsDocuments(m_nKind)) {
    if (callbacks) callbacks->PrintFax(printer, copies, first, last);
  } else if (HasDocument()) {
    // A missing journal counts as kNoConnection and so ends in the same message as a refusal by
    // the server. Either way the dialog closes afterwards.
    const long result = m_pJournal ? m_pJournal->printDoc(m_lPot, m_lFaxId, first, last, printer, copies)
                                   : ztlegacy::kNoConnection;
    if (result != ztlegacy::kOk) AfxMessageBox(kMsgServerPrintRefused, MB_OK);
  }
  EndWaitCursor();
  EndDialog(IDC_PRINTSEL_OK);
}

void CDialogPrintSelect::OnCancel() { EndDialog(IDC_PRINTSEL_CANCEL); }

// True means that the parent was called, not that it succeeded: the number it returns is not
// looked at. False lets OnLocalPrint abort a job into which nobody has drawn.
bool CDialogPrintSelect::PrintLocally(CDC* dc, short copies, short first, short last) {
  CPrintCallbacks* callbacks = Callbacks();
  if (!callbacks) return false;
  if (IsJournal(m_nKind)) {
    callbacks->PrintJournal(dc);
    return true;
  }
  if (IsDocuments(m_nKind) || HasDocument()) {
    callbacks->PrintFax(dc, copies, first, last);
    return true;
  }
  return false;
}

void CDialogPrintSelect::OnLocalPrint() {
  ZT_TRACE_METHOD("CDialogPrintSelect::OnLocalPrint");
  PRINTDLG pd;
  pd.hwndOwner = m_hWnd;
  // PD_RETURNDC asks for a device context in hDC, which this method then has to delete. Without a
  // page count the system's page fields are disabled, as the dialog's own are hidden.
  pd.Flags = PD_RETURNDC | PD_NOSELECTION | (HasPageCount() ? 0 : PD_NOPAGENUMS);
  if (HasPageCount()) {
    pd.nMinPage = pd.nFromPage = 1;
    pd.nMaxPage = pd.nToPage = static_cast<WORD>(m_lPages);
  }
  pd.nCopies = 1;
  // Cancelling the system's dialog comes back to this one, which stays open for another choice.
  if (!PrintDlg(&pd) || !pd.hDC) return;
  CDC dc;
  dc.Attach(pd.hDC);
  // Zero or less means that no job was started, so neither EndDoc nor AbortDoc may follow on that
  // path.
  if (dc.StartDoc(kJobName) <= 0) {
    AfxMessageBox(kMsgServerPrintRefused, MB_OK);
  } else {
    // A range picked in the system's dialog is taken as it is, such as 2 to 4. Otherwise a
    // document of 7 pages gives 1 to 7, and without a page count both stay -1, which stands for
    // every page.
    short first = kEveryPage, last = kEveryPage;
    if (pd.Flags & PD_PAGENUMS) {
      first = static_cast<short>(pd.nFromPage);
      last = static_cast<short>(pd.nToPage);
    } else if (HasPageCount()) {
      first = 1;
      last = static_cast<short>(m_lPages);
    }
    const bool printed = PrintLocally(&dc, static_cast<short>(pd.nCopies), first, last);
    // A cancelled print leaves no output, nor does a choice without a
    // document.
    if (!printed || CDialogPrint::UserAborted())
      dc.AbortDoc();
    else
      dc.EndDoc();
  }
  // Reached whether or not the job started. Detach takes the handle out of the CDC first, so that
  // its destructor does not delete the same context a second time.
  DeleteDC(dc.Detach());
  EndDialog(IDC_PRINTSEL_OK);
}
