/*
 * Edits a recipient group by moving entries from a telebook, shown in one tree, into the member
 * list in the other. m_Blocks handles the telebook choice and loads its entries block by block,
 * while the members are fetched in one call. Adding and removing go to the server first and change
 * the member list only on success, after which Changed disables the cancel button. A new group
 * starts with its controls disabled: the first OK creates it through Create, the second stores its
 * description and closes. A creation with an unclear outcome is remembered for OnCancel.
 */
#include "legacy/client/shared/tgroup_dialog.h"

#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/identifier_chars.h"
#include "legacy/client/shared/tgroup_properties.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "legacy/rpcclasses/session.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {

constexpr UINT kHelpTopic = 2900;
// Without the terminator: the buffers read from the edit fields are declared one longer, 11 for
// the name and 31 for the description.
constexpr int kNameLimit = 10;
constexpr int kCommentLimit = 30;
constexpr unsigned char kAllRights = 63;

// Messages.
constexpr UINT kInvalidName = 511;         // "Ungültige Eingabe"
constexpr UINT kNothingChosen = 1273;      // "Nichts ausgewählt!"
constexpr UINT kReallyDelete = 488;        // "Wirklich löschen?\nRückgängig nicht möglich!"
constexpr UINT kDeleteGroupFailed = 1289;
constexpr UINT kRemoveFailed = 1290;
constexpr UINT kTbooksFailed = 1293;
constexpr UINT kMembersFailed = 1295;
constexpr UINT kStoreFailed = 1299;
constexpr UINT kAddFailed = 1300;
constexpr UINT kEntriesFailed = 1312;
constexpr UINT kExistsUnknown = 1458;
constexpr UINT kExists = 1457;             // "Eintrag existiert bereits!"
constexpr UINT kRightsCaption = 1461;      // "Empfängergruppe Rechte"
// Texts.
constexpr UINT kCreateText = 1318;         // "Anlegen"
constexpr UINT kStoreText = 1319;          // "Sichern"
const std::vector<UINT> kEntryTitles = {1358, 1359, 1360, 1361, 1362, 1363};
// Two columns, telebook id and entry id, in the order in which InitTgrp and OnAdd fill the rows
// and OnDelete reads them back.
const std::vector<UINT> kMemberTitles = {1415, 1416};

// The controls a new group has only once it is created.
constexpr int kGroupControls[] = {IDC_TGROUP_COMMENT, IDC_TGROUP_ENTRIES, IDC_TGROUP_MEMBERS, IDC_TGROUP_RIGHTS,
                                  IDC_TGROUP_ADD,     IDC_TGROUP_REMOVE,  IDC_TGROUP_TBOOK};

std::string Text(UINT id) { return LoadResourceString(id); }

}  // namespace

// A null group means a new one. The caller's record is copied, so the dialog changes only
// m_Tgroup.
CDialogTelGroup::CDialogTelGroup(CWnd* parent, const o_tgroup* group)
    : CClientDialog(IDD_TGROUP, parent), m_bNew(group ? FALSE : TRUE) {
  if (group) m_Tgroup = *group;
  m_nIDHelp = kHelpTopic;
  OnCommandId(IDC_TGROUP_OK, [this] { OnOk(); });
  OnCommandId(IDC_TGROUP_CANCEL, [this] { OnCancel(); });
  OnCommandId(IDC_TGROUP_ADD, [this] { OnAdd(); });
  OnCommandId(IDC_TGROUP_REMOVE, [this] { OnDelete(); });
  OnCommandId(IDC_TGROUP_RIGHTS, [this] { OnProperties(); });
  OnCommandId(IDC_TGROUP_TBOOK, [this] { OnTbookSelChange(); }, CBN_SELCHANGE);
  OnCommandId(IDC_TGROUP_ENTRIES, [this] { OnTeleClick(); }, SFTTREEN_CHANGED);
  OnCommandId(IDC_TGROUP_ENTRIES, [this] { OnTeleClick(); }, SFTTREEN_CLICKED);
  // A double click in the entries adds the row, and one in the members removes it, with the same
  // handlers as the buttons.
  OnCommandId(IDC_TGROUP_ENTRIES, [this] { OnAdd(); }, SFTTREEN_DBLCLK);
  OnCommandId(IDC_TGROUP_ENTRIES, [this] { OnScroll(); }, kTreeScrollNotification);
  OnCommandId(IDC_TGROUP_MEMBERS, [this] { OnDelete(); }, SFTTREEN_DBLCLK);
}

BOOL CDialogTelGroup::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnInitDialog");
  CClientDialog::OnInitDialog();
  SendDlgItemMessage(IDC_TGROUP_NAME, EM_LIMITTEXT, kNameLimit);
  SendDlgItemMessage(IDC_TGROUP_COMMENT, EM_LIMITTEXT, kCommentLimit);

  m_Blocks.FillTelebooks(this, IDC_TGROUP_TBOOK, kTbooksFailed);
  // Set ahead of InitTele, which starts the first load of entries.
  m_Blocks.m_nFailedMessage = kEntriesFailed;

  m_Entries.SubclassWindow(GetDlgItem(IDC_TGROUP_ENTRIES)->m_hWnd);
  m_Entries.m_strKeyPrefix = kTgroupTeleKey;
  m_Members.SubclassWindow(GetDlgItem(IDC_TGROUP_MEMBERS)->m_hWnd);
  m_NameEdit.SubclassDlgItem(IDC_TGROUP_NAME, this);

  // The focus is chosen here but set at the end, after both trees have been filled.
  CWnd* focus = nullptr;
  if (!m_bNew) {
    SetDlgItemText(IDC_TGROUP_NAME, FieldText(m_Tgroup.group));
    SendDlgItemMessage(IDC_TGROUP_NAME, EM_SETREADONLY, TRUE);
    SetDlgItemText(IDC_TGROUP_COMMENT, FieldText(m_Tgroup.name));
    focus = &m_Entries;
  } else {
    EnableGroupControls(FALSE);
    SetDlgItemText(IDC_TGROUP_OK, Text(kCreateText));
    focus = &m_NameEdit;
  }

  m_Entries.UseListFont();
  // The columns must exist before InitTele loads rows into them.
  m_Entries.SetUpColumns(kEntryTitles, kTgroupTeleKey);
  InitTele();
  m_Members.UseListFont();
  // No key is passed for the members, and OnCloseList writes widths for the entries tree only.
  m_Members.SetUpColumns(kMemberTitles, nullptr);

  // Only an existing group has members to fetch; a new one has no id yet.
  if (!m_bNew) {
    InitTgrp();
    m_Entries.Send(SFTTREE_SETCURRENT, 0);
  }
  focus->SetFocus();
  // FALSE keeps the focus set above; with TRUE the dialog manager would choose the control itself.
  return FALSE;
}

void CDialogTelGroup::EnableGroupControls(BOOL enable) {
  for (int id : kGroupControls)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CDialogTelGroup::Changed() {
  if (CWnd* cancel = GetDlgItem(IDC_TGROUP_CANCEL)) cancel->EnableWindow(FALSE);
}

void CDialogTelGroup::InitTele() {
  ZT_TRACE_METHOD("CDialogTelGroup::InitTele");
  m_Blocks.LoadNext();
}

void CDialogTelGroup::InitTgrp() {
  ZT_TRACE_METHOD("CDialogTelGroup::InitTgrp");
  PTRLIST* members = m_Telebook.getTGroupEntries(FieldText(m_Tgroup.group).c_str(), 1);
  // Emptied before the null check, so a failed call leaves an empty list and not the members of an
  // earlier load.
  m_Members.Send(SFTTREE_DELETEALL);
  if (!members) {
    AfxMessageBox(kMembersFailed);
    return;
  }
  for (long i = 0; i < members->getSize(); ++i)
    if (const auto* member = static_cast<const o_tgroupl*>((*members)[i]))
      m_Members.AppendRow({FieldText(member->member.tebu), FieldText(member->member.entry)});
}

void CDialogTelGroup::OnTbookSelChange() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnTbookSelChange");
  m_Blocks.OnTelebookChoice(this, IDC_TGROUP_TBOOK);
}

void CDialogTelGroup::OnTeleClick() { m_Blocks.OnClick(); }

void CDialogTelGroup::OnScroll() { m_Blocks.OnScroll(); }

void CDialogTelGroup::OnOk() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnOk");
  // The first OK on a new group ends here with the dialog still open. Only when Create has set
  // m_bCreated does OK go on to the description.
  if (m_bNew && !m_bCreated) {
    Create();
    return;
  }
  char comment[kCommentLimit + 1] = {};
  GetDlgItemText(IDC_TGROUP_COMMENT, comment, sizeof comment);
  SetFieldText(m_Tgroup.name, comment);
  if (m_Telebook.putTGroup(&m_Tgroup) != ztlegacy::kOk) AfxMessageBox(kStoreFailed);
  OnCloseList();
  EndDialog(IDC_TGROUP_OK);
}

void CDialogTelGroup::Create() {
  char name[kNameLimit + 1] = {};
  GetDlgItemText(IDC_TGROUP_NAME, name, sizeof name);
  if (name[0] == '\0' || !IsStringAllowed(name)) {
    AfxMessageBox(kInvalidName);
    m_NameEdit.SetFocus();
    return;
  }
  // Cleared so that the record stored below holds nothing from an earlier attempt. The description
  // stays empty until the second OK.
  m_Tgroup = o_tgroup{};
  const o_tgroup* existing = m_Telebook.getTGroup(name);
  // Null leaves open whether the name is taken, so creation stops with its own message. A record
  // with an empty group id means that the name is free.
  if (!existing) {
    AfxMessageBox(kExistsUnknown);
    return;
  }
  if (existing->group[0] != '\0') {
    AfxMessageBox(kExists);
    return;
  }
  SendDlgItemMessage(IDC_TGROUP_NAME, EM_SETREADONLY, TRUE);
  SetFieldText(m_Tgroup.group, name);
  SetFieldText(m_Tgroup.host, ZENTRA::clsGetAlphaServer());
  SetFieldText(m_Tgroup.owner_user, ZENTRA::clsGetUserId());
  m_Tgroup.permissions[0] = static_cast<char>(kAllRights);
  const long result = m_Telebook.putTGroup(&m_Tgroup);
  // Recorded before the general failure check returns: after a failed call the group may exist all
  // the same, and OnCancel uses this name to look. Other failures do not set it.
  if (result == ztlegacy::kCallFailed) SetFieldText(m_szUncertainGroup, name);
  if (result != ztlegacy::kOk) {
    AfxMessageBox(kStoreFailed);
    return;
  }
  if (CWnd* field = GetDlgItem(IDC_TGROUP_NAME)) field->EnableWindow(FALSE);
  EnableGroupControls(TRUE);
  SetDlgItemText(IDC_TGROUP_OK, Text(kStoreText));
  // Set only after a successful store. It switches OK from creating to storing and keeps OnCancel
  // from deleting the group.
  m_bCreated = TRUE;
  Changed();
  if (CWnd* comment = GetDlgItem(IDC_TGROUP_COMMENT)) comment->SetFocus();
}

void CDialogTelGroup::OnAdd() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnAdd");
  const int row = m_Entries.CurrentRow();
  // Without a current row there is nothing to add, and the handler returns without a notice.
  if (row < 0) return;
  const std::string entry = m_Entries.CellText(row, 0);
  char wanted[64];
  // Built in the form RowLine gives, with a space after each cell, the last one included: telebook
  // SALES and entry MILLER give "SALES MILLER ". Without the final space no row would match, and
  // duplicates would get through.
  std::snprintf(wanted, sizeof wanted, "%s %s ", m_Blocks.m_szTbook, entry.c_str());
  // An entry that is already a member is passed over silently, without a call to the server. The
  // telebook id is part of the comparison, so the same entry id from two telebooks counts as two
  // members.
  for (int member = 0; member < m_Members.RowCount(); ++member)
    if (m_Members.RowLine(member) == wanted) return;
  o_tgroupl record{};
  // Copies the fixed field as it stands. The length is that of the target, so the source field
  // must be at least as long.
  std::memcpy(record.member.group, m_Tgroup.group, sizeof record.member.group);
  SetFieldText(record.member.tebu, m_Blocks.m_szTbook);
  SetFieldText(record.member.entry, entry);
  if (m_Telebook.putTGroupEntry(&record) != ztlegacy::kOk) {
    AfxMessageBox(kAddFailed);
    return;
  }
  Changed();
  const int added = m_Members.AppendRow({FieldText(record.member.tebu), FieldText(record.member.entry)});
  // Scrolls the new member to the top of the list, so that it is visible even when it was appended
  // far below.
  if (added >= 0) m_Members.Send(SFTTREE_SETTOP, static_cast<WPARAM>(added));
}

void CDialogTelGroup::OnDelete() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnDelete");
  const int row = m_Members.CurrentRow();
  if (row < 0) {
    AfxMessageBox(kNothingChosen);
    return;
  }
  if (AfxMessageBox(kReallyDelete, MB_YESNO) == IDNO) return;
  // Both ids are needed to name a member, and they are read from the row while it still exists.
  const std::string tebu = m_Members.CellText(row, 0);
  const std::string entry = m_Members.CellText(row, 1);
  if (m_Telebook.delTGroupEntry(FieldText(m_Tgroup.group).c_str(), tebu.c_str(), entry.c_str()) != ztlegacy::kOk) {
    AfxMessageBox(kRemoveFailed);
    return;
  }
  Changed();
  // Reached only when the server has removed the member, so the list keeps showing what is stored.
  m_Members.Send(SFTTREE_DELETEROW, static_cast<WPARAM>(row));
}

void CDialogTelGroup::OnProperties() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnProperties");
  // The sheet works on a copy. If it is cancelled or the store fails, m_Tgroup keeps its old
  // rights, and a later OK stores those again with the description.
  o_tgroup copy = m_Tgroup;
  CTgroupProperties sheet(Text(kRightsCaption), this, &copy, &m_Telebook);
  if (sheet.DoModal() != IDOK) return;
  if (m_Telebook.putTGroup(&copy) != ztlegacy::kOk) {
    AfxMessageBox(kStoreFailed);
    return;
  }
  Changed();
  m_Tgroup = copy;
}

void CDialogTelGroup::OnCancel() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnCancel");
  // A new group that may have come to be: only a creation whose store
  // failed on the way back leaves that open, and only a group that the
  // server shows as this user's on this server is ours to take away again.
  // After a refusal the name may be another user's group.
  if (m_bNew && !m_bCreated && m_szUncertainGroup[0] != '\0') {
    const std::string id = FieldText(m_szUncertainGroup);
    const o_tgroup* shown = m_Telebook.getTGroup(id.c_str());
    // The id, the owner and the host must all fit before anything is deleted. No answer, or a
    // group of another user, ends in a plain cancel.
    if (shown && FieldText(shown->group) == id && FieldText(shown->owner_user) == ZENTRA::clsGetUserId() &&
        FieldText(shown->host) == ZENTRA::clsGetAlphaServer()) {
      if (m_Telebook.delTGroup(id.c_str()) == ztlegacy::kCallFailed) AfxMessageBox(kDeleteGroupFailed);
    }
  }
  OnCloseList();
  EndDialog(IDC_TGROUP_CANCEL);
}

void CDialogTelGroup::OnCloseList() {
  ZT_TRACE_METHOD("CDialogTelGroup::OnClose");
  // Called on OK and on cancel alike, so column widths are kept even when nothing else was
  // changed. The key is the one given to SetUpColumns.
  m_Entries.WriteColumnWidths(kTgroupTeleKey);
}
