/*
 * Shows one telebook and lets the user edit it, with each change stored on the server as it is
 * made. InitListe and InitListeUp fetch blocks of entries after the last and before the first
 * loaded id, and scrolling, clicking and FindItem call them as rows are needed. The ids at both
 * ends, the two end flags and the loading flag are their shared state, which Rebuild resets
 * together. A new telebook goes through OK twice: the first press creates it on the server, the
 * second stores its description and closes. After a successful store Changed disables the cancel
 * button, since closing no longer takes anything back.
 */
#include "legacy/client/shared/telefon_select_dialog.h"

#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/group_search_dialog.h"
#include "legacy/client/shared/identifier_chars.h"
#include "legacy/client/shared/load_scope.h"
#include "legacy/client/shared/tbook_properties.h"
#include "legacy/client/shared/telebook_rows.h"
#include "legacy/client/shared/teledialog.h"
#include "legacy/client/shared/wildcard_match.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {

constexpr UINT kHelpTopic = 2000;
// The limits leave out the terminator, so buffers filled from these edit fields are one longer: a
// name of 10 characters needs char[11].
constexpr int kNameLimit = 10;
constexpr int kCommentLimit = 30;
// Goes into the first permissions byte of a telebook created here.
constexpr unsigned char kAllRights = 63;
// Cells longer than this are not read (the search line, the top row's id).
constexpr LRESULT kCellMost = 80;

// Messages.
constexpr UINT kReallyDelete = 488;    // "Wirklich löschen?\nRückgängig nicht möglich!"
constexpr UINT kNoRight = 491;         // "Aktion nicht möglich!\n Sie haben keine Berechtigung!"
constexpr UINT kConnectionLost = 505;  // "Netzwerkverbindung unterbrochen!"
constexpr UINT kInvalidName = 511;     // "Ungültige Eingabe"
constexpr UINT kNameExists = 1259;     // "Name existiert bereits!"
constexpr UINT kNothingChosen = 1273;  // "Nichts ausgewählt!"
constexpr UINT kRemoveFailed = 1287;
constexpr UINT kDeleteFailed = 1288;
constexpr UINT kBackwardFailed = 1294;
constexpr UINT kForwardFailed = 1312;
constexpr UINT kStoreFailed = 1313;
constexpr UINT kNotFound = 1465;       // "Nicht gefunden!"
// Texts.
constexpr UINT kCreateText = 1318;     // "Anlegen"
constexpr UINT kStoreText = 1319;      // "Sichern"
constexpr UINT kRightsCaption = 1460;  // "Telefonbuch Rechte"
const std::vector<UINT> kTitles = {1358, 1359, 1360, 1361, 1362, 1363};

// What a new telebook lacks until it is created, and what it gains then.
constexpr int kNewDisabled[] = {IDC_TELESEL_COMMENT, IDC_TELESEL_NEW,    IDC_TELESEL_DELETE, IDC_TELESEL_SEARCH,
                                IDC_TELESEL_RIGHTS,  IDC_TELESEL_CHANGE, IDC_TELESEL_EXPORT, IDC_TELESEL_IMPORT,
                                IDC_TELESEL_LIST};
// Delete and change are left out because they need a row: OnClick and FindItem enable them once
// there is one.
constexpr int kCreatedEnabled[] = {IDC_TELESEL_COMMENT, IDC_TELESEL_NEW, IDC_TELESEL_LIST, IDC_TELESEL_RIGHTS,
                                   IDC_TELESEL_IMPORT};
constexpr int kRowButtons[] = {IDC_TELESEL_DELETE, IDC_TELESEL_CHANGE};

std::string Text(UINT id) { return LoadResourceString(id); }

// The array's length is deduced from the argument, so lists of different sizes can be passed. An
// id without a control in the loaded template is skipped.
template <size_t N>
void Enable(CWnd& dialog, const int (&ids)[N], BOOL enable) {
  for (int id : ids)
    if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(enable);
}

// A store of the telebook's record: TRUE when it was made, else its message
// (a refusal, or a failed call or no connection).
BOOL Stored(long result) {
  // Three results count as failures. Every other value passes as stored, so a new failure code
  // would have to be added here.
  if (result == ztlegacy::kRefused) {
    AfxMessageBox(kNoRight);
    return FALSE;
  }
  if (result == ztlegacy::kCallFailed || result == ztlegacy::kNoConnection) {
    AfxMessageBox(kStoreFailed);
    return FALSE;
  }
  return TRUE;
}

UINT Template() {
  // Only the exact number of the large template selects it; any other setting falls back to the
  // normal one.
  return g_nTelebookTemplate == static_cast<long>(IDD_TELEFON_SELECT_LARGE) ? IDD_TELEFON_SELECT_LARGE
                                                                              : IDD_TELEFON_SELECT;
}

}  // namespace

// The null test on the caller's pointer decides between new and existing for the whole life of the
// window. The record is copied, so later edits touch only m_Tbook.
CDialogTelefonSelect::CDialogTelefonSelect(CWnd* parent, const o_tebu* tbook)
    : CClientDialog(Template(), parent), m_bNew(tbook ? FALSE : TRUE), m_nBlockSize(ZENTRA::clsGetTelebookBlockSize()) {
  if (tbook) m_Tbook = *tbook;
  m_nIDHelp = kHelpTopic;
  OnCommandId(IDC_TELESEL_OK, [this] { OnOk(); });
  OnCommandId(IDC_TELESEL_CANCEL, [this] { OnCancel(); });
  OnCommandId(IDC_TELESEL_RIGHTS, [this] { OnProperties(); });
  OnCommandId(IDC_TELESEL_NEW, [this] { OnNew(); });
  OnCommandId(IDC_TELESEL_CHANGE, [this] { OnChange(); });
  OnCommandId(IDC_TELESEL_DELETE, [this] { OnDelete(); });
  OnCommandId(IDC_TELESEL_SEARCH, [this] { OnSearch(); });
  OnCommandId(IDC_TELESEL_IMPORT, [this] { OnImport(); });
  OnCommandId(IDC_TELESEL_EXPORT, [this] { OnExport(); });
  // Selection changes and clicks share one handler, so a click on the row that is already current
  // also gets the chance to load the next block.
  OnCommandId(IDC_TELESEL_LIST, [this] { OnClick(); }, SFTTREEN_CHANGED);
  OnCommandId(IDC_TELESEL_LIST, [this] { OnClick(); }, SFTTREEN_CLICKED);
  OnCommandId(IDC_TELESEL_LIST, [this] { OnChange(); }, SFTTREEN_DBLCLK);
  OnCommandId(IDC_TELESEL_LIST, [this] { OnScroll(); }, kTreeScrollNotification);
}

BOOL CDialogTelefonSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnInitDialog");
  CClientDialog::OnInitDialog();
  SendDlgItemMessage(IDC_TELESEL_NAME, EM_LIMITTEXT, kNameLimit);
  SendDlgItemMessage(IDC_TELESEL_COMMENT, EM_LIMITTEXT, kCommentLimit);
  // The tree has to be attached before the calls below, which send their messages through m_List.
  m_List.SubclassWindow(GetDlgItem(IDC_TELESEL_LIST)->m_hWnd);
  m_List.m_strKeyPrefix = kTeleSelKey;
  m_List.UseListFont();
  m_List.SetUpColumns(kTitles, kTeleSelKey);
  m_List.Send(SFTTREE_SETBLOCKLOADING);
  m_NameEdit.SubclassDlgItem(IDC_TELESEL_NAME, this);

  // A new telebook has no id to load entries for, so the list stays empty and everything that
  // needs a stored telebook is switched off until Create succeeds.
  if (m_bNew) {
    Enable(*this, kNewDisabled, FALSE);
    SetDlgItemText(IDC_TELESEL_OK, Text(kCreateText));
    m_NameEdit.SetFocus();
    return FALSE;
  }
  // In this record tebu holds the id and name holds the description. The description is kept as
  // loaded, so that OnOk can tell whether the user changed it.
  SetFieldText(m_szSavedComment, FieldText(m_Tbook.name));
  SetDlgItemText(IDC_TELESEL_COMMENT, m_szSavedComment);
  SetDlgItemText(IDC_TELESEL_NAME, FieldText(m_Tbook.tebu));
  SendDlgItemMessage(IDC_TELESEL_NAME, EM_SETREADONLY, TRUE);
  InitListe(0);
  m_List.SetFocus();
  m_List.Send(SFTTREE_SETCURRENT, 0);
  // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
  // default control.
  return FALSE;
}

void CDialogTelefonSelect::Changed() {
  if (CWnd* cancel = GetDlgItem(IDC_TELESEL_CANCEL)) cancel->EnableWindow(FALSE);
}

// Appends the entries that follow m_szLastTeleId. Mode 0 takes one block, mode 1 repeats until
// nothing new arrives. If, say, 120 entries come as blocks of 50, mode 1 adds 50, 50 and 20 rows
// and stops at the fourth answer, which has nothing fresh.
BOOL CDialogTelefonSelect::InitListe(int mode) {
  ZT_TRACE_METHOD("CDialogTelefonSelect::InitListe");
  if (m_bLoading) return FALSE;
  if (m_bEndOfList) return FALSE;
  // Marks the load as running until the method is left on whichever path, so a call that arrives
  // meanwhile, such as one from a scroll notification, turns back at the check above.
  const LoadScope scope(m_bLoading);
  const std::string tbook = FieldText(m_Tbook.tebu);
  do {
    PTRLIST* block = m_Telebook.getTBookEntries(tbook.c_str(), 0, m_szLastTeleId, m_nBlockSize);
    if (!block) {
      // A failed load also counts as the end. Otherwise every further scroll would repeat the call
      // and its message; Rebuild clears the flag again.
      m_bEndOfList = TRUE;
      AfxMessageBox(kForwardFailed);
      return FALSE;
    }
    const std::string before = m_szLastTeleId;
    // The last id is handed in both as the starting point and to be moved on, which is why its old
    // value is saved first and compared after the rows are added.
    const std::vector<const o_tebul*> fresh = EntriesAfter(*block, m_szLastTeleId);
    if (fresh.empty()) {
      m_bEndOfList = TRUE;
      return TRUE;
    }
    for (const o_tebul* entry : fresh) m_List.AppendRow(EntryRowTexts(*entry));
    // A server that answers the same block again would keep the loop here.
    if (before == m_szLastTeleId) break;
  } while (mode == 1 && !m_bEndOfList);
  return TRUE;
}

// The counterpart for the front of the list: it puts the entries before m_szFirstTeleId above the
// present rows. Once the top has been reached the loop is not entered and the answer is TRUE.
BOOL CDialogTelefonSelect::InitListeUp(int mode) {
  ZT_TRACE_METHOD("CDialogTelefonSelect::InitListeUp");
  if (m_bLoading) return FALSE;
  const LoadScope scope(m_bLoading);
  const std::string tbook = FieldText(m_Tbook.tebu);
  while (!m_bTopOfList) {
    // The negative block size asks for the entries before the start id instead of those after it.
    PTRLIST* block = m_Telebook.getTBookEntries(tbook.c_str(), 0, m_szFirstTeleId, -m_nBlockSize);
    if (!block) {
      m_bTopOfList = TRUE;
      AfxMessageBox(kBackwardFailed);
      return FALSE;
    }
    // A server that answers with the top row again (its block up to and
    // including the start) would put it in twice and, going on to the top,
    // never reach an empty block.
    std::vector<const o_tebul*> fresh;
    for (long i = 0; i < block->getSize(); ++i) {
      const auto* entry = static_cast<const o_tebul*>((*block)[i]);
      if (entry && (m_szFirstTeleId[0] == '\0' || FieldText(entry->entry) != m_szFirstTeleId)) fresh.push_back(entry);
    }
    if (fresh.empty()) {
      m_bTopOfList = TRUE;
      return TRUE;
    }
    // The block is in list order, so its first entry becomes the new top and the starting point
    // for the next step upwards.
    SetFieldText(m_szFirstTeleId, FieldText(fresh.front()->entry));
    // Inserting at 0, 1, 2 and so on keeps the block's own order above the old rows. Inserting
    // each one at 0 would reverse it.
    for (size_t i = 0; i < fresh.size(); ++i) {
      const std::vector<std::string> texts = EntryRowTexts(*fresh[i]);
      const int row = static_cast<int>(
          m_List.Send(SFTTREE_INSERTROW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(texts[0].c_str())));
      m_List.SetRowTexts(row, texts);
    }
    // The rows inserted above push the last hit down, so its index moves along: a hit in row 3 is
    // in row 23 after 20 new rows. With -1 there is no hit to move.
    if (m_nFound >= 0) m_nFound += static_cast<int>(fresh.size());
    if (mode != 1) break;
  }
  return TRUE;
}

// The buffer is left empty when the list has no top row or the cell is too long, so callers can
// compare it without a separate result.
void CDialogTelefonSelect::GetTopTeleid(char* buffer) {
  buffer[0] = '\0';
  const int top = static_cast<int>(m_List.Send(SFTTREE_GETTOP));
  if (top < 0) return;
  m_List.Send(SFTTREE_SETCURRENTCOLUMN, 0);
  // The length excludes the terminator: 79 characters still fit into a buffer of 80, while 80
  // would write past its end.
  if (m_List.Send(SFTTREE_GETTEXTLENGTH, static_cast<WPARAM>(top)) >= kCellMost) return;
  m_List.Send(SFTTREE_GETTEXT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(buffer));
}

void CDialogTelefonSelect::OnScroll() {
  char top[kCellMost] = {};
  GetTopTeleid(top);
  // The upper end is tested first and ends the handler, so one scroll notification loads in one
  // direction only.
  if (FieldText(m_szFirstTeleId) == top) {
    InitListeUp(0);
    return;
  }
  RECT last{};
  const int rows = m_List.RowCount();
  if (rows > 0 && m_List.Send(SFTTREE_GETROWRECT, static_cast<WPARAM>(rows - 1), reinterpret_cast<LPARAM>(&last)) == 0)
    InitListe(0);
}

void CDialogTelefonSelect::OnClick() {
  const int row = m_List.CurrentRow();
  Enable(*this, kRowButtons, row >= 0 ? TRUE : FALSE);
  // Choosing the last loaded row fetches the next block, so moving down with the keyboard goes on
  // past the end of a block without any scrolling.
  if (row >= 0 && !m_bEndOfList && m_List.CellText(row, 0) == m_szLastTeleId) InitListe(0);
}

BOOL CDialogTelefonSelect::FindItem(const char* pattern) {
  ZT_TRACE_METHOD("CDialogTelefonSelect::FindItem");
  m_List.DeselectAll();
  // Both ends are loaded completely before the search, since only loaded rows can be compared. The
  // row count and the start row must be taken afterwards, because InitListeUp shifts m_nFound.
  InitListe(1);
  InitListeUp(1);
  const int rows = m_List.RowCount();
  // The search starts below the last hit. With 5 rows and a hit in row 1 it tries 2, 3, 4, 0, 1;
  // after a hit in row 4, or with none yet (-1), it starts at 0. The last hit is tried last, so a
  // single match is found again.
  int row = m_nFound + 1 >= rows ? 0 : m_nFound + 1;
  for (int tried = 0; pattern && tried < rows; ++tried, row = (row + 1) % rows) {
    if (WildcardMatch(m_List.RowLine(row).c_str(), pattern) == kWildcardNoMatch) continue;
    m_nFound = row;
    m_List.Send(SFTTREE_SETCURRENT, static_cast<WPARAM>(row));
    m_List.Send(SFTTREE_SETTOP, static_cast<WPARAM>(row));
    Enable(*this, kRowButtons, TRUE);
    return TRUE;
  }
  AfxMessageBox(kNotFound);
  return FALSE;
}

void CDialogTelefonSelect::OnSearch() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnSearch");
  // The window takes no input while the search dialog runs. It has to be enabled again on the way
  // out, or it would stay dead.
  EnableWindow(FALSE);
  CDialogGroupSearch search(this, kSearchTelebook);
  search.DoModal();
  EnableWindow(TRUE);
}

void CDialogTelefonSelect::OnOk() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnOk");
  // With a new telebook the first OK only creates it and leaves the window open, whether or not
  // that worked.
  if (m_bNew && !m_bCreated) {
    Create();
    return;
  }
  char comment[kCommentLimit + 1] = {};
  GetDlgItemText(IDC_TELESEL_COMMENT, comment, sizeof comment);
  SetFieldText(m_Tbook.name, comment);
  // The comparison uses the text as read back from the record, so it is made on what would be
  // stored. An unchanged description costs no server call, and a failed store keeps the window
  // open.
  if (FieldText(m_Tbook.name) != m_szSavedComment) {
    if (!Stored(m_Telebook.putTBook(&m_Tbook))) return;
  }
  OnCloseList();
  EndDialog(IDC_TELESEL_OK);
}

void CDialogTelefonSelect::Create() {
  // Each attempt starts from an empty record, so nothing of an earlier failed one is carried over.
  m_Tbook = o_tebu{};
  char name[kNameLimit + 1] = {};
  GetDlgItemText(IDC_TELESEL_NAME, name, sizeof name);
  if (name[0] == '\0' || !IsStringAllowed(name)) {
    AfxMessageBox(kInvalidName);
    m_NameEdit.SetFocus();
    return;
  }
  // Null means the question could not be answered, so nothing is created. A record with an empty
  // id means the name is free, a filled one that it is taken.
  const o_tebu* existing = m_Telebook.getTBook(name);
  if (!existing) {
    AfxMessageBox(kStoreFailed);
    return;
  }
  if (existing->tebu[0] != '\0') {
    AfxMessageBox(kNameExists);
    m_NameEdit.SetFocus();
    return;
  }
  SetFieldText(m_Tbook.tebu, name);
  SetFieldText(m_Tbook.host, ZENTRA::clsGetAlphaServer());
  SetFieldText(m_Tbook.owner_user, ZENTRA::clsGetUserId());
  m_Tbook.permissions[0] = static_cast<char>(kAllRights);
  m_Tbook.short1 = 1;
  const long result = m_Telebook.putTBook(&m_Tbook);
  // Must come before the return below: after a failed call the server may still have created the
  // telebook, and OnCancel needs the name to find out.
  if (result == ztlegacy::kCallFailed) SetFieldText(m_szUncertainTbook, name);
  if (!Stored(result)) return;
  if (CWnd* field = GetDlgItem(IDC_TELESEL_NAME)) field->EnableWindow(FALSE);
  Enable(*this, kCreatedEnabled, TRUE);
  SetDlgItemText(IDC_TELESEL_OK, Text(kStoreText));
  // From here on OK stores the description and closes, and OnCancel no longer removes the
  // telebook.
  m_bCreated = TRUE;
  if (CWnd* comment = GetDlgItem(IDC_TELESEL_COMMENT)) comment->SetFocus();
  Changed();
}

void CDialogTelefonSelect::OnNew() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnNew");
  o_tebul entry{};
  // The editor's m_pszTbook is a plain pointer, so this string has to live as long as the editor
  // does.
  const std::string tbook = FieldText(m_Tbook.tebu);
  CDialogTeledialog editor(this, &entry, tbook.c_str(), &m_Telebook, TRUE);
  if (editor.DoModal() != IDC_TELEDLG_OK) return;
  Changed();
  if (m_nFound == -1) m_nFound = 0;
  m_List.AppendRow(EntryRowTexts(entry));
}

void CDialogTelefonSelect::OnChange() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnChange");
  const int row = m_List.CurrentRow();
  if (row < 0) {
    AfxMessageBox(kNothingChosen);
    return;
  }
  const std::string id = m_List.CellText(row, 0);
  const std::string tbook = FieldText(m_Tbook.tebu);
  // The entry is fetched anew instead of being read from the row, so the editor starts from what
  // the server holds now.
  const o_tebul* stored = m_Telebook.getTBookEntry(tbook.c_str(), id.c_str(), 1);
  if (!stored) {
    AfxMessageBox(kConnectionLost);
    return;
  }
  // An answer that carries another id, or none, is reported as a missing right, and the editor is
  // not opened.
  if (FieldText(stored->entry) != id) {
    AfxMessageBox(kNoRight);
    return;
  }
  // The editor works with this copy and fills it after a successful store; the row is then redrawn
  // from it without another call to the server.
  o_tebul entry = *stored;
  CDialogTeledialog editor(this, &entry, tbook.c_str(), &m_Telebook, FALSE);
  if (editor.DoModal() != IDC_TELEDLG_OK) return;
  Changed();
  m_List.SetRowTexts(row, EntryRowTexts(entry));
}

void CDialogTelefonSelect::OnDelete() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnDelete");
  const int row = m_List.CurrentRow();
  if (row < 0) {
    AfxMessageBox(kNothingChosen);
    return;
  }
  if (AfxMessageBox(kReallyDelete, MB_YESNO) == IDNO) return;
  const std::string id = m_List.CellText(row, 0);
  // The row goes only after the server has deleted the entry, so a failed call leaves the list as
  // it was.
  if (m_Telebook.delTBookEntry(FieldText(m_Tbook.tebu).c_str(), id.c_str()) == ztlegacy::kOk) {
    m_List.Send(SFTTREE_DELETEROW, static_cast<WPARAM>(row));
    Changed();
  } else {
    AfxMessageBox(kDeleteFailed);
  }
  // Fetches the next block after either outcome, which refills a list that deletions have
  // shortened.
  InitListe(0);
}

void CDialogTelefonSelect::TraceRights(const o_tebu& tbook) {
  TTrace.tracePrintf(__FILE__, __LINE__, "CDialogTelefonSelect::OnProperties", T_TRACE::kInfo, "TbookRights %s %s %s",
                     FieldText(tbook.owner_group).c_str(), FieldText(tbook.host).c_str(),
                     FieldText(tbook.owner_user).c_str());
}

void CDialogTelefonSelect::OnProperties() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnProperties");
  // The sheet edits a copy, and m_Tbook takes it over only once it is stored. After a refusal, a
  // later OK therefore does not send the rejected rights along with the description.
  o_tebu copy = m_Tbook;
  TraceRights(copy);
  CTbookProperties sheet(Text(kRightsCaption), this, &copy, &m_Telebook);
  if (sheet.DoModal() != IDOK) return;
  if (!Stored(m_Telebook.putTBook(&copy))) return;
  m_Tbook = copy;
  Changed();
  TraceRights(m_Tbook);
}

void CDialogTelefonSelect::OnCancel() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnCancel");
  // A new telebook that may have come to be: only a creation whose store
  // failed on the way back leaves that open, and only a telebook that the
  // server shows as this user's on this server is ours to take away again.
  // After a refusal the name may be a telebook the user cannot even see.
  if (m_bNew && !m_bCreated && m_szUncertainTbook[0] != '\0') {
    const std::string id = FieldText(m_szUncertainTbook);
    const o_tebu* shown = m_Telebook.getTBook(id.c_str());
    // All three must match: the id, this user as owner and this server as host. A null answer or a
    // foreign owner leaves the telebook alone.
    if (shown && FieldText(shown->tebu) == id && FieldText(shown->owner_user) == ZENTRA::clsGetUserId() &&
        FieldText(shown->host) == ZENTRA::clsGetAlphaServer()) {
      if (m_Telebook.delTBook(id.c_str()) == ztlegacy::kCallFailed) AfxMessageBox(kRemoveFailed);
    }
  }
  OnCloseList();
  EndDialog(IDC_TELESEL_CANCEL);
}

void CDialogTelefonSelect::OnCloseList() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnClose");
  m_List.WriteColumnWidths(kTeleSelKey);
}

void CDialogTelefonSelect::Rebuild() {
  m_List.Send(SFTTREE_DELETEALL);
  // Ids and flags have to be reset before InitListe: with m_bEndOfList still set it would return
  // at once and leave the list empty.
  m_nFound = -1;
  m_szFirstTeleId[0] = '\0';
  m_szLastTeleId[0] = '\0';
  m_bEndOfList = FALSE;
  m_bTopOfList = FALSE;
  Changed();
  InitListe(0);
}
