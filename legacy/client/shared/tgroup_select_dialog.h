// The recipient group list (template 2700): every group the server shows
// the user, in one list without paging; search with wrap-around, edit and
// new through the group editor (the list reloaded after them), delete after
// a question, close with the column widths kept (Esc keeps the stored ones).
#ifndef ZT_LEGACY_CLIENT_SHARED_TGROUP_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_TGROUP_SELECT_DIALOG_H

#include "legacy/client/shared/dialog_base.h"
#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/rpcclasses/telebook.h"

inline constexpr UINT IDD_TGROUP_SELECT = 2700;
inline constexpr int IDC_TGROUPSEL_OK = 2701;
inline constexpr int IDC_TGROUPSEL_CLOSE = 2702;
inline constexpr int IDC_TGROUPSEL_NEW = 2703;
inline constexpr int IDC_TGROUPSEL_DELETE = 2706;
inline constexpr int IDC_TGROUPSEL_SEARCH = 2707;
inline constexpr int IDC_TGROUPSEL_LIST = 2708;
inline constexpr char kTgroupSelKey[] = "TgroupSel";

class CDialogTelGroupSelect : public CClientDialog {
 public:
  explicit CDialogTelGroupSelect(zt::ui::CWnd* parent);

  // Makes the next row after m_nSel whose joined texts match the pattern
  // the current one, wrapping to row 0; 0 after "Nicht gefunden!".
  BOOL FindItem(const char* pattern);

  // The row last clicked or found; always a row of the list when it has
  // any, 0 when it has none.
  int m_nSel = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnChange(); }

 private:
  void InitTgroups();
  void OnClick();
  void OnChange();
  void OnNew();
  void OnDelete();
  void OnSearch();
  void OnBack();

  TELEBOOK m_Telebook;
  PTRLIST* m_pGroups = nullptr;
  CSubclassedSftTree m_List;
};

#endif
