// The substitute "Vertreter" (template 1200): one of the server's users, or
// none, who receives the user's documents while the user is away, and
// whether the user keeps a copy. OK stores the choice in the user's record
// on the master only after the server's cycle check has accepted it.
#ifndef ZT_LEGACY_CLIENT_FRAME_ALIAS_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_ALIAS_SELECT_DIALOG_H

#include <string>
#include <vector>

#include "legacy/client/frame/master_data_dialog.h"

namespace zt::client {

inline constexpr UINT IDD_ALIAS_SELECT = 1200;
inline constexpr UINT IDC_ALIAS_OK = 1201;
inline constexpr UINT IDC_ALIAS_CANCEL = 1202;
inline constexpr UINT IDC_ALIAS_USERS = 1203;
inline constexpr UINT IDC_ALIAS_KEEP_COPY = 1204;

class CDialogAliasSelect : public CMasterDataDialog {
 public:
  explicit CDialogAliasSelect(zt::ui::CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_ALIAS_CANCEL); }

 private:
  void OnOk();
  // Stores the substitute (empty: none) after the cycle check; false after
  // its message.
  bool Store(const std::string& host, const std::string& user, bool keep_copy);

  // The users of the list's lines after its first, "(kein Vertreter)".
  struct Candidate {
    std::string host;
    std::string user;
  };
  std::vector<Candidate> m_candidates;
};

}  // namespace zt::client

#endif
