/*
 * Lets the user pick one of the server's users and hands the user id and server id back through
 * two caller buffers. The constructor takes the user list, OnInitDialog fills the tree from it row
 * for row, and OnOk turns the current row back into a list record by the same index. The
 * remembered pair is read from the profile in InitUsers, replaced in OnOk and written back by the
 * destructor.
 */
#include "legacy/drvjob/user_select_dialog.h"

#include <cstring>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/base/profile.h"
#include "platform/ui/controls/tree_list.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

constexpr UINT kHelpContext = 2450;
constexpr UINT kNothingChosen = 1273;  // "Nichts ausgewählt!"
const std::vector<UINT> kTitles = {1338, 1339, 1340};  // "User-ID", "Kommentar", "Server"
constexpr char kIni[] = "zentra.ini";
constexpr char kSection[] = "Zentra";
constexpr char kUserKey[] = "User-Userid";
constexpr char kAlphaKey[] = "User-Alphaid";

// The terminator takes one place, so a user id read with kUserIdChars (11) keeps at most 10
// characters. Cutting the string to the returned length drops the padding zeros, which would
// otherwise spoil the comparison in InitUsers.
std::string ProfileText(const char* key, const std::string& fallback, std::size_t chars) {
  std::string text(chars, '\0');
  const DWORD n = GetPrivateProfileString(kSection, key, fallback.c_str(), text.data(), static_cast<DWORD>(chars), kIni);
  text.resize(n);
  return text;
}

void CopyInto(char* buffer, std::size_t chars, const std::string& text) {
  std::memset(buffer, 0, chars);
  std::strncpy(buffer, text.c_str(), chars - 1);
}

}  // namespace

CDialogUserSelect::CDialogUserSelect(HWND* owner, char* userid, char* alphaid)
    : CDialogPD(IDD_USER_SELECT, owner), m_pszUserId(userid), m_pszAlphaId(alphaid) {
  ZT_TRACE_METHOD("CDialogUserSelect::CDialogUserSelect");
  m_nIDHelp = kHelpContext;
  if (pzentra != nullptr) m_pUsers = pzentra->getUserList();
  m_nUsers = m_pUsers ? m_pUsers->getSize() : 0;
  OnCommandId(IDC_USERSEL_OK, [this] { OnOk(); });
  OnCommandId(IDC_USERSEL_CANCEL, [this] { OnCancel(); });
  OnCommandId(IDC_USERSEL_LIST, [this] { OnOk(); }, SFTTREEN_DBLCLK);
}

// A dialog that never reached InitUsers still has both strings empty and leaves the profile as it
// is.
CDialogUserSelect::~CDialogUserSelect() {
  // Written also after a cancel: the next dialog proposes what this one did.
  if (!m_strUserId.empty() || !m_strAlphaId.empty()) {
    WritePrivateProfileString(kSection, kUserKey, m_strUserId.c_str(), kIni);
    WritePrivateProfileString(kSection, kAlphaKey, m_strAlphaId.c_str(), kIni);
  }
}

BOOL CDialogUserSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogUserSelect::OnInitDialog");
  CDialogPD::OnInitDialog();
  if (CWnd* control = GetDlgItem(IDC_USERSEL_LIST); control && m_List.SubclassWindow(control->m_hWnd)) {
    m_List.UseListFont();
    m_List.SetUpColumns(kTitles, nullptr);
  }
  InitUsers();
  m_List.SetFocus();
  // FALSE keeps the focus set just above; TRUE would let the dialog manager give it to the default
  // control.
  return FALSE;
}

void CDialogUserSelect::InitUsers() {
  ZT_TRACE_METHOD("CDialogUserSelect::InitUsers");
  m_strUserId = ProfileText(kUserKey, ZENTRA::clsGetUserId(), kUserIdChars);
  m_strAlphaId = ProfileText(kAlphaKey, ZENTRA::clsGetAlphaServer(), kAlphaIdChars);
  m_List.Send(SFTTREE_DELETEALL);
  int proposed = 0;
  // Rows follow the list order, so row i is entry i of m_pUsers, which OnOk relies on. User and
  // server must both match to be proposed; without a match row 0 stays proposed, and among
  // duplicates the last one wins.
  for (long i = 0; i < m_nUsers; ++i) {
    const auto* user = static_cast<const o_user_rec*>((*m_pUsers)[i]);
    const std::string id = FieldText(user->UserName), host = FieldText(user->HostName);
    m_List.AppendRow({id, FieldText(user->Comment), host});
    if (id == m_strUserId && host == m_strAlphaId) proposed = static_cast<int>(i);
  }
  if (m_nUsers > 0) {
    m_nSel = proposed;
    m_List.Send(SFTTREE_SETCURRENT, static_cast<WPARAM>(proposed));
    m_List.Send(SFTTREE_SETTOP, static_cast<WPARAM>(proposed));
  }
}

void CDialogUserSelect::OnOk() {
  ZT_TRACE_METHOD("CDialogUserSelect::OnOk");
  m_nSel = m_List.CurrentRow();
  // Covers a missing selection and an empty or absent list (m_nUsers is 0); the dialog stays open
  // and the caller's buffers keep their content.
  if (m_nSel < 0 || m_nSel >= m_nUsers) {
    ShowStringMessage(this, kNothingChosen);
    return;
  }
  const auto* user = static_cast<const o_user_rec*>((*m_pUsers)[m_nSel]);
  m_strUserId = FieldText(user->UserName);
  m_strAlphaId = FieldText(user->HostName);
  CopyInto(m_pszUserId, kUserIdChars, m_strUserId);
  CopyInto(m_pszAlphaId, kAlphaIdChars, m_strAlphaId);
  EndDialog(IDC_USERSEL_OK);
}
