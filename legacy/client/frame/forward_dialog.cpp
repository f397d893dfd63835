/*
 * Fills two lists with the server's users and groups, keeps a Target for each row, and on
 * forwarding sends each document to each selected target before deciding whether to delete it. The
 * lists and the m_Users and m_Groups vectors are filled in step, so a selected row number is also
 * the index of its Target. Failures are gathered as text lines and shown together at the end.
 * Forwarding and cancel both leave through EndWith, which stores the column widths.
 */
#include "legacy/client/frame/forward_dialog.h"

#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/shared/catalog_line.h"
#include "legacy/client/shared/notification_dialog.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

using ztxdr::FieldText;

namespace {

constexpr UINT kHelpTopic = 2400;
constexpr UINT kNothingChosen = 1273;     // "Nichts ausgewählt!"
constexpr UINT kListFailed = 2464;        // the users or groups could not be read
constexpr UINT kNotForwarded = 2465;      // "Nicht weitergeleitet:"
constexpr UINT kNotForwardedLine = 2466;  // "Dokument %ld an %s"
constexpr UINT kNotDeleted = 2467;        // "Dokument %ld nicht gelöscht"
const std::vector<UINT> kUserTitles = {2460, 2461, 2462};
const std::vector<UINT> kGroupTitles = {2463, 2461};
constexpr long kReceivedPot = topf_received;

}  // namespace

CDialogForward::CDialogForward(CWnd* parent, JOURNAL* journal, long pot, const long* faxids, long* moved)
    : CDialog(IDD_FORWARD, parent), m_pJournal(journal), m_nPot(pot), m_pMoved(moved) {
  // The ids are copied up to the closing 0, so {12, 15, 0} gives two documents and the caller's
  // array is not read again. A null array leaves the list empty, which OnForward answers with the
  // nothing-chosen message.
  for (std::size_t i = 0; faxids && faxids[i] != 0; ++i) m_FaxIds.push_back(faxids[i]);
  m_nIDHelp = kHelpTopic;
  OnCommandId(IDC_FORWARD_OK, [this] { OnForward(); });
  OnCommandId(IDC_FORWARD_CANCEL, [this] { OnCancel(); });
}

BOOL CDialogForward::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogForward::OnInitDialog");
  CDialog::OnInitDialog();
  m_UserList.SetUpList(this, IDC_FORWARD_USERS, kForwardUsersKey, kUserTitles);
  m_GroupList.SetUpList(this, IDC_FORWARD_GROUPS, kForwardGroupsKey, kGroupTitles);
  BeginWaitCursor();
  ZENTRA session;
  PTRLIST* users = session.getUserList();
  for (long i = 0; users && i < users->getSize(); ++i)
    if (const auto* user = static_cast<const o_user_rec*>((*users)[i])) {
      // A null entry adds neither a Target nor a row, which keeps the two numberings equal. The
      // empty group is what marks a Target as a user.
      m_Users.push_back({FieldText(user->HostName), FieldText(user->UserName), ""});
      m_UserList.AppendRow({FieldText(user->UserName), FieldText(user->Comment), FieldText(user->HostName)});
    }
  PTRLIST* groups = session.getUserGroups();
  for (long i = 0; groups && i < groups->getSize(); ++i)
    if (const auto* group = static_cast<const o_group*>((*groups)[i])) {
      m_Groups.push_back({"", "", FieldText(group->name)});
      m_GroupList.AppendRow({FieldText(group->name), FieldText(group->comment)});
    }
  EndWaitCursor();
  // One list that could not be read does not end the dialog; the other can still be used.
  if (!users || !groups) AfxMessageBox(kListFailed, MB_OK);
  m_UserList.SetFocus();
  return FALSE;
}

void CDialogForward::OnForward() {
  ZT_TRACE_METHOD("CDialogForward::OnForward");
  std::vector<const Target*> targets;
  for (int row : m_UserList.SelectedRows())
    if (row >= 0 && row < static_cast<int>(m_Users.size())) targets.push_back(&m_Users[static_cast<size_t>(row)]);
  for (int row : m_GroupList.SelectedRows())
    if (row >= 0 && row < static_cast<int>(m_Groups.size())) targets.push_back(&m_Groups[static_cast<size_t>(row)]);
  if (targets.empty() || m_FaxIds.empty()) {
    AfxMessageBox(kNothingChosen, MB_OK);
    return;
  }
  const bool move = IsDlgButtonChecked(IDC_FORWARD_MOVE) == BST_CHECKED;
  std::vector<std::string> failed;
  EnableWindow(FALSE);
  BeginWaitCursor();
  for (long faxid : m_FaxIds) {
    // Stays true only while each forward succeeds. Without a journal it starts false, so MoveAway,
    // which needs the journal, is not reached.
    bool all = m_pJournal != nullptr;
    for (const Target* target : targets) {
      if (m_pJournal && m_pJournal->forwardDoc(m_nPot, faxid, target->host.c_str(), target->user.c_str(),
                                               target->group.c_str(), kReceivedPot) == ztlegacy::kOk)
        continue;
      all = false;
      // If document 12 goes to A but is refused for B, one line names 12 and B, A keeps what it
      // got, and 12 is not deleted even with the move box checked.
      failed.push_back(CatalogLine(LoadResourceString(kNotForwardedLine),
                                   {faxid, target->group.empty() ? target->user : target->group}));
    }
    // A document some target did not get stays where it is.
    if (!move || !all) continue;
    if (MoveAway(faxid)) {
      m_Moved.push_back(faxid);
      continue;
    }
    failed.push_back(CatalogLine(LoadResourceString(kNotDeleted), {faxid}));
  }
  EndWaitCursor();
  EnableWindow(TRUE);
  if (m_pMoved && !m_Moved.empty()) *m_pMoved = 1;
  if (!failed.empty()) ShowNotice(this, kNotForwarded, failed);
  EndWith(IDC_FORWARD_OK);
}

// The server deletes first: when it refuses, the watch list and the fax view are left as they
// were. The view is closed only when both pot and id match the deleted document.
BOOL CDialogForward::MoveAway(long faxid) {
  if (m_pJournal->delDoc(m_nPot, faxid) != ztlegacy::kOk) return FALSE;
  CFaxApp* app = FaxApp();
  if (CViewDoclist* watch = app ? app->m_pViewDoclist : nullptr)
    watch->RemoveDocument(DOCLIST_ENTRY{static_cast<std::int32_t>(m_nPot), static_cast<std::int32_t>(faxid), {}});
  if (CFaxView* view = app ? app->m_pFaxView : nullptr; view && view->m_Pot == m_nPot && view->m_FaxId == faxid)
    view->OnDocCloseEver();
  return TRUE;
}

void CDialogForward::EndWith(int result) {
  m_UserList.WriteColumnWidths(kForwardUsersKey);
  m_GroupList.WriteColumnWidths(kForwardGroupsKey);
  EndDialog(result);
}

}  // namespace zt::client
