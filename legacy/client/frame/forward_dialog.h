// The forward dialog (template 2400): the server's users and user groups
// as targets, several at once; "&Weiterleiten" (2401) hands each document
// to each target's received pot, where it arrives marked new. With the box
// "&Verschieben" a document whose forwards all succeeded is deleted from
// its pot, taken off the watch list and closed in the fax view when shown
// there; the moved flag is set when one was. A forward the server refuses
// is listed with its document and target, and that document stays. Ends
// with 2401 after forwarding, with 2402 after cancel.
#ifndef ZT_LEGACY_CLIENT_FRAME_FORWARD_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_FORWARD_DIALOG_H

#include <string>
#include <vector>

#include "legacy/client/shared/subclassed_tree.h"
#include "platform/ui/dialog/framework.h"

class JOURNAL;

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_FORWARD = 2400;
inline constexpr UINT IDC_FORWARD_OK = 2401;
inline constexpr UINT IDC_FORWARD_CANCEL = 2402;
inline constexpr UINT IDC_FORWARD_USERS = 2404;
inline constexpr UINT IDC_FORWARD_GROUPS = 2406;
inline constexpr UINT IDC_FORWARD_MOVE = 2407;
inline constexpr char kForwardUsersKey[] = "FwdUser";
inline constexpr char kForwardGroupsKey[] = "FwdGroup";

class CDialogForward : public zt::ui::CDialog {
 public:
  // faxids: the documents of the pot, ending with 0; moved: set to 1 when a
  // document was moved, or null.
  CDialogForward(zt::ui::CWnd* parent, JOURNAL* journal, long pot, const long* faxids, long* moved);

  // The documents deleted from the pot after their forwards, in the order
  // given.
  const std::vector<long>& Moved() const { return m_Moved; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnForward(); }
  void OnCancel() override { EndWith(IDC_FORWARD_CANCEL); }

 private:
  struct Target {
    std::string host, user, group;  // a user on its host, or a user group
  };
  void OnForward();
  // The document deleted from the pot and from what shows it; FALSE when
  // the server kept it.
  BOOL MoveAway(long faxid);
  void EndWith(int result);

  JOURNAL* m_pJournal;
  long m_nPot;
  std::vector<long> m_FaxIds;
  long* m_pMoved;
  std::vector<long> m_Moved;
  std::vector<Target> m_Users;
  std::vector<Target> m_Groups;
  CSubclassedSftTree m_UserList;
  CSubclassedSftTree m_GroupList;
};

}  // namespace zt::client

#endif
