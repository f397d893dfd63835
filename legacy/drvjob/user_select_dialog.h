// The user selection of the driver's send dialog (template 2450
// "Benutzerauswahl"): the server's users in three columns, the user and
// server remembered in zentra.ini proposed; "&OK" (or a double click)
// writes the chosen user id and server id into the caller's buffers. The
// remembered pair is written back when the dialog goes, also after a
// cancel.
#ifndef ZT_LEGACY_DRVJOB_USER_SELECT_DIALOG_H
#define ZT_LEGACY_DRVJOB_USER_SELECT_DIALOG_H

#include <string>

#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/drvjob/dialog_pd.h"
#include "legacy/rpcclasses/ptrlist.h"

inline constexpr zt::ui::UINT IDD_USER_SELECT = 2450;
inline constexpr int IDC_USERSEL_OK = 2451;
inline constexpr int IDC_USERSEL_CANCEL = 2452;
inline constexpr int IDC_USERSEL_LIST = 2453;
inline constexpr std::size_t kUserIdChars = 11;
inline constexpr std::size_t kAlphaIdChars = 36;

class CDialogUserSelect : public CDialogPD {
 public:
  // The buffers hold kUserIdChars and kAlphaIdChars characters.
  CDialogUserSelect(zt::ui::HWND* owner, char* userid, char* alphaid);
  ~CDialogUserSelect() override;

  PTRLIST* m_pUsers = nullptr;
  long m_nUsers = 0;
  int m_nSel = -1;
  std::string m_strUserId;   // remembered
  std::string m_strAlphaId;  // remembered

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_USERSEL_CANCEL); }

 private:
  void InitUsers();
  void OnOk();

  char* m_pszUserId;
  char* m_pszAlphaId;
  CSubclassedSftTree m_List;
};

#endif
