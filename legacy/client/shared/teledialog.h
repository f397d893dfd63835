// The telebook entry dialog (template 1900): one entry of a telebook, new
// or changed, stored on the server by the dialog itself. The caller's
// record receives the stored entry only after a successful store (1901);
// cancel (1902) stores nothing and leaves it as it was.
#ifndef ZT_LEGACY_CLIENT_SHARED_TELEDIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_TELEDIALOG_H

#include "legacy/client/shared/dialog_base.h"
#include "legacy/client/shared/identifier_filter.h"
#include "legacy/rpcclasses/telebook.h"

inline constexpr UINT IDD_TELEDIALOG = 1900;
inline constexpr int IDC_TELEDLG_OK = 1901;
inline constexpr int IDC_TELEDLG_CANCEL = 1902;
inline constexpr int IDC_TELEDLG_EXTERNAL = 1903;
inline constexpr int IDC_TELEDLG_INTERNAL = 1904;
inline constexpr int IDC_TELEDLG_FAX = 1905;
inline constexpr int IDC_TELEDLG_TELEX = 1906;
inline constexpr int IDC_TELEDLG_NAME = 1908;
inline constexpr int IDC_TELEDLG_COMMENT = 1911;
inline constexpr int IDC_TELEDLG_TSI = 1913;
inline constexpr int IDC_TELEDLG_PHONE = 1915;

class CDialogTeledialog : public CClientDialog {
 public:
  // entry: the caller's record, read for a change and written only by a
  // successful OK; tbook: the telebook's id; bNew: TRUE for a new entry.
  CDialogTeledialog(zt::ui::CWnd* parent, o_tebul* entry, const char* tbook, TELEBOOK* telebook, BOOL bNew);

  o_tebul* m_pEntry;
  o_tebul m_Entry{};
  const char* m_pszTbook;
  TELEBOOK* m_pTelebook;
  BOOL m_bNew;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override;

 private:
  void OnOk();
  // FALSE, with its notice, when the typed id may not be stored as new.
  BOOL CheckNewId(const char* id);
  // FALSE, with its notice, when a field holds ";".
  BOOL CheckSeparators();
  void ReadFields();

  CIdentifierEdit m_NameEdit;
};

#endif
