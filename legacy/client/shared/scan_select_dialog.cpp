/*
 * Offers the server's scanners in a list and either stores the chosen one as the user's default or
 * starts a scan on it. The constructor fetches the scanners once; rows are later mapped back to
 * them by index, shifted by m_nOffset for the no-scanner row that mode 0 puts on top. Clicks just
 * update the shown choice, while OnOK reads the current row afresh and makes the server calls. A
 * refused or failed call leaves the dialog open, except for storing the default after an accepted
 * scan.
 */
#include "legacy/client/shared/scan_select_dialog.h"

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/client_context.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

constexpr UINT kHelpTopic = 1100;
constexpr UINT kMsgScanCaption = 526;     // "Default-Scanner"
constexpr UINT kMsgNoScanner = 1426;      // "[Kein Scanner ausgewählt]"
constexpr UINT kMsgNothingChosen = 1273;  // "Nichts ausgewählt!"
constexpr UINT kMsgScannerBusy = 1308;    // "Scanner (%s) konnte nicht reserviert werden!"
constexpr UINT kMsgScanFailed = 1283;     // "Fehler beim Scannen"
constexpr UINT kMsgDefaultFailed = 1285;  // the common failure text
const std::vector<UINT> kTitles = {1395, 1396};
// Normal resolution and scanning: the scanners the client offers.
constexpr long kScanFeatures = ZENTRA::clssetHWFNormal | ZENTRA::clssetHWFScan;
constexpr const char* kScanComment = "Zentra";

struct ScanModeButton {
  int button;
  short mode;
};
constexpr ScanModeButton kModeButtons[] = {
    {IDC_SCANSEL_NORMAL, kScanModeNormal}, {IDC_SCANSEL_FINE, kScanModeFine}, {IDC_SCANSEL_HALFTONE, kScanModeHalftone}};

}  // namespace

// m_nOffset is the number of rows above the first scanner: 1 in mode 0, 0 in mode 1. InitScanners
// has to add rows to match, or clicks would name the wrong scanner.
CDialogScanSelect::CDialogScanSelect(CWnd* parent, int mode, JOURNAL* journal)
    : CDialog(IDD_SCAN_SELECT, parent),
      m_nMode(mode),
      m_pJournal(journal),
      m_pSession(g_pMainSession),
      m_nOffset(mode == kScanChooseDefault ? 1 : 0) {
  m_nIDHelp = kHelpTopic;
  // From here on m_pSession is set either way, and the later methods use it without a test.
  if (!m_pSession) {
    m_pOwnSession = std::make_unique<ZENTRA>();
    m_pSession = m_pOwnSession.get();
  }
  // A default may well be a scanner that is busy at the moment, so mode 0 lists them all; a scan
  // needs a free one.
  m_pScanners = m_nMode == kScanNow ? m_pSession->getFreeScanners(kScanFeatures)
                                    : m_pSession->getAllScanners(kScanFeatures);
  OnCommandId(IDC_SCANSEL_OK, [this] { OnOK(); });
  OnCommandId(IDC_SCANSEL_CANCEL, [this] { OnCancel(); });
  // Both notifications may come for one click. OnClick just reads the current row again, so a
  // second run changes nothing.
  OnCommandId(IDC_SCANSEL_LIST, [this] { OnClick(); }, SFTTREEN_CHANGED);
  OnCommandId(IDC_SCANSEL_LIST, [this] { OnClick(); }, SFTTREEN_CLICKED);
  OnCommandId(IDC_SCANSEL_LIST, [this] { OnOK(); }, SFTTREEN_DBLCLK);
}

CDialogScanSelect::~CDialogScanSelect() = default;

BOOL CDialogScanSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogScanSelect::OnInitDialog");
  CDialog::OnInitDialog();
  // The later calls reach the tree through m_List, so it must be tied to the control before them.
  m_List.SubclassWindow(GetDlgItem(IDC_SCANSEL_LIST)->m_hWnd);
  m_List.m_strKeyPrefix = kScanSelKey;
  if (m_nMode == kScanNow) SetWindowText(LoadResourceString(kMsgScanCaption));
  const a_user_rec* user = m_pSession->getAUserRecord();
  // Sets m_strChoice, which FindSelectedScanner looks for below once InitScanners has made the
  // rows. Without a user record the choice is empty.
  ShowChoice(user ? FieldText(user->Scanner) : std::string());
  // A stored mode without a button, such as kScanModeNone (4), leaves all three unticked.
  for (const ScanModeButton& b : kModeButtons)
    if (user && user->Resolution == b.mode) CheckDlgButton(b.button, BST_CHECKED);
  m_List.UseListFont();
  m_List.SetUpColumns(kTitles, kScanSelKey);
  InitScanners();
  FindSelectedScanner();
  m_List.SetFocus();
  return FALSE;
}

void CDialogScanSelect::ShowChoice(const std::string& scanner) {
  m_strChoice = scanner;
  SetDlgItemText(IDC_SCANSEL_CHOICE, scanner.empty() ? LoadResourceString(kMsgNoScanner) : scanner);
}

void CDialogScanSelect::InitScanners() {
  m_List.Send(SFTTREE_DELETEALL);
  if (m_nMode == kScanChooseDefault) m_List.AppendRow({LoadResourceString(kMsgNoScanner), ""});
  for (long i = 0; m_pScanners && i < m_pScanners->getSize(); ++i)
    if (const auto* scanner = static_cast<const o_faxl*>((*m_pScanners)[i]))
      m_List.AppendRow({FieldText(scanner->line_id), FieldText(scanner->comment)});
}

// Row 3 is index 2 in mode 0 and index 3 in mode 1. Row 0 in mode 0 gives index -1, which like a
// row past the end or a missing list yields an empty id.
std::string CDialogScanSelect::RowScanner(int row) const {
  const long index = row - m_nOffset;
  if (!m_pScanners || index < 0 || index >= m_pScanners->getSize()) return {};
  const auto* scanner = static_cast<const o_faxl*>((*m_pScanners)[index]);
  return scanner ? FieldText(scanner->line_id) : std::string();
}

BOOL CDialogScanSelect::FindSelectedScanner() {
  // An empty choice skips the search altogether. A match is an index into the scanners and needs
  // the offset to become a row: index 2 stands in row 3 in mode 0.
  for (long i = 0; !m_strChoice.empty() && m_pScanners && i < m_pScanners->getSize(); ++i) {
    const auto* scanner = static_cast<const o_faxl*>((*m_pScanners)[i]);
    if (!scanner || FieldText(scanner->line_id) != m_strChoice) continue;
    m_List.Send(SFTTREE_SETCURRENT, static_cast<WPARAM>(i + m_nOffset));
    m_List.Send(SFTTREE_SETTOP, static_cast<WPARAM>(i + m_nOffset));
    return TRUE;
  }
  // Not listed: mode 0 stands on the no-scanner row, mode 1 on none.
  m_List.Send(SFTTREE_SETCURRENT, m_nMode == kScanChooseDefault ? 0 : static_cast<WPARAM>(-1));
  return FALSE;
}

void CDialogScanSelect::OnClick() {
  const int row = m_List.CurrentRow();
  // With no current row the choice shown so far stays.
  if (row < 0) return;
  ShowChoice(m_nMode == kScanChooseDefault && row == 0 ? std::string() : RowScanner(row));
}

short CDialogScanSelect::ChosenMode() const {
  // The result is a mode code, not a position in the table: halftone is the third button but gives
  // 5.
  for (const ScanModeButton& b : kModeButtons)
    if (IsDlgButtonChecked(b.button) == BST_CHECKED) return b.mode;
  return kScanModeNone;
}

void CDialogScanSelect::OnOK() {
  ZT_TRACE_METHOD("CDialogScanSelect::OnOK");
  // Stored before the checks, so the widths are kept even when this OK is refused.
  m_List.WriteColumnWidths(kScanSelKey);
  const short mode = ChosenMode();
  const int row = m_List.CurrentRow();
  if (row < 0) {
    AfxMessageBox(kMsgNothingChosen, MB_OK);
    return;
  }
  const std::string scanner = m_nMode == kScanChooseDefault && row == 0 ? std::string() : RowScanner(row);
  if (m_nMode == kScanNow) {
    BeginWaitCursor();
    // A missing journal counts as kNoConnection and ends in the general failure message below.
    const long result = m_pJournal ? m_pJournal->scanDoc(scanner.c_str(), kScanFeatures, kScanComment)
                                   : ztlegacy::kNoConnection;
    EndWaitCursor();
    // A scanner that could not be reserved is told apart from other failures: the message names
    // it, and the user can pick another one in the dialog, which is still open.
    if (result == ztlegacy::kRefused) {
      AfxMessageBoxWith(kMsgScannerBusy, scanner.c_str());
      return;
    }
    if (result != ztlegacy::kOk) {
      AfxMessageBox(kMsgScanFailed, MB_OK);
      return;
    }
    // The scan runs: the dialog ends, and only then the choice becomes the
    // default (a failure to store it is told after the dialog has gone).
    EndDialog(IDC_SCANSEL_OK);
    if (m_pSession->setDefScanner(scanner.c_str(), mode) != ztlegacy::kOk) AfxMessageBox(kMsgDefaultFailed, MB_OK);
    return;
  }
  // Scan mode has returned above, so row 0 can only be the no-scanner row here. It stores an empty
  // id with the halftone code, whichever button is ticked.
  const bool none = row == 0;
  if (m_pSession->setDefScanner(none ? "" : scanner.c_str(), none ? kScanModeHalftone : mode) != ztlegacy::kOk) {
    AfxMessageBox(kMsgDefaultFailed, MB_OK);
    return;
  }
  EndDialog(IDC_SCANSEL_OK);
}

void CDialogScanSelect::OnCancel() {
  // Column widths are kept on Cancel too; the scanner choice is not stored.
  m_List.WriteColumnWidths(kScanSelKey);
  EndDialog(IDC_SCANSEL_CANCEL);
}
