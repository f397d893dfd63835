/*
 * Lets the user pick a substitute from the server's user list and stores the choice in the user's
 * record. Opening builds the list box and m_candidates side by side, and OK turns the selected
 * line back into a host and user through that vector. Store then runs the cycle check before it
 * writes, and the dialog closes only if both succeed.
 */
#include "legacy/client/frame/alias_select_dialog.h"

#include "common/xdr/fixed_fields.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/modules.h"

using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace zt::client {
namespace {

constexpr UINT kNoSubstitute = 1534;
constexpr UINT kCycleRefused = 1533;

}  // namespace

CDialogAliasSelect::CDialogAliasSelect(CWnd* parent) : CMasterDataDialog(IDD_ALIAS_SELECT, parent) {
  OnCommandId(IDC_ALIAS_OK, [this] { OnOk(); });
  OnCommandId(IDC_ALIAS_CANCEL, [this] { EndDialog(IDC_ALIAS_CANCEL); });
  // A double click on a line acts as OK with that line selected.
  OnCommandId(IDC_ALIAS_USERS, [this] { OnOk(); }, LBN_DBLCLK);
}

BOOL CDialogAliasSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogAliasSelect::OnInitDialog");
  CenterWindow();
  ZENTRA* session = Session();
  o_user_rec master{};
  PTRLIST* users = ServerCall([&]() -> PTRLIST* {
    const o_user_rec* record = session ? session->getOUserRecord() : nullptr;
    if (record == nullptr) return nullptr;
    master = *record;
    return session->getUserList();
  });
  if (users == nullptr) return EndAfterFailure(IDC_ALIAS_CANCEL);
  SendDlgItemMessage(IDC_ALIAS_USERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResourceString(kNoSubstitute).c_str()));
  long chosen = 0;
  const std::string self = ZENTRA::clsGetUserId();
  for (long i = 0; i < users->getSize(); ++i) {
    const auto* user = static_cast<const o_user_rec*>((*users)[i]);
    Candidate candidate{FieldText(user->HostName), FieldText(user->UserName)};
    if (candidate.user == self) continue;
    const std::string comment = FieldText(user->Comment);
    const std::string line = comment.empty() ? candidate.user : candidate.user + " - " + comment;
    SendDlgItemMessage(IDC_ALIAS_USERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // A record without a substitute host matches on the user name alone; if several lines match,
    // the last one is selected.
    if (candidate.user == FieldText(master.Substitute) &&
        (FieldText(master.SubstituteHost).empty() || candidate.host == FieldText(master.SubstituteHost)))
      chosen = static_cast<long>(m_candidates.size()) + 1;
    m_candidates.push_back(std::move(candidate));
  }
  SendDlgItemMessage(IDC_ALIAS_USERS, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  CheckDlgButton(IDC_ALIAS_KEEP_COPY, master.KeepCopy ? BST_CHECKED : BST_UNCHECKED);
  Focus(IDC_ALIAS_USERS);
  return FALSE;
}

void CDialogAliasSelect::OnOk() {
  ZT_TRACE_METHOD("CDialogAliasSelect::OnOk");
  const LRESULT line = SendDlgItemMessage(IDC_ALIAS_USERS, LB_GETCURSEL, 0, 0);
  const bool keep_copy = IsDlgButtonChecked(IDC_ALIAS_KEEP_COPY) == BST_CHECKED;
  const Candidate none;
  const Candidate& chosen = line > 0 && line <= static_cast<LRESULT>(m_candidates.size())
                                ? m_candidates[static_cast<size_t>(line - 1)]
                                : none;
  if (Store(chosen.host, chosen.user, keep_copy)) EndDialog(IDC_ALIAS_OK);
}

bool CDialogAliasSelect::Store(const std::string& host, const std::string& user, bool keep_copy) {
  ZENTRA* session = Session();
  // Tested first because the calls below use the session without a further check.
  if (session == nullptr) {
    ShowFailure();
    return false;
  }
  // No substitute closes no cycle.
  const long check = user.empty() ? 0 : ServerCall([&] { return session->checkCycle(host.c_str(), user.c_str()); });
  // Only 4 has its own message. Any other non-zero check result is carried into stored, which
  // skips the write and shows the general failure.
  if (check == 4) {
    AfxMessageBox(kCycleRefused);
    return false;
  }
  // The record is read again, so what others changed meanwhile stays.
  const long stored = check != 0 ? check : ServerCall([&] {
    const o_user_rec* current = session->getOUserRecord();
    if (current == nullptr) return 8L;
    // Editing a copy leaves the session's record untouched by this code if the write fails.
    o_user_rec record = *current;
    SetFieldText(record.SubstituteHost, host);
    SetFieldText(record.Substitute, user);
    record.KeepCopy = keep_copy ? TRUE : FALSE;
    return session->putOUserRecord(&record);
  });
  if (stored != 0) {
    ShowFailure();
    return false;
  }
  return true;
}

}  // namespace zt::client
