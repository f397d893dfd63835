// The telebook list (template 1950): every telebook the server shows the
// user, in one list; open and new through the entries window (the list
// reloaded after it), delete after a question, close with the column
// widths kept (Esc and the close box keep the stored ones).
#ifndef ZT_LEGACY_CLIENT_SHARED_TBOOK_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_TBOOK_SELECT_DIALOG_H

#include "legacy/client/shared/dialog_base.h"
#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/rpcclasses/telebook.h"

inline constexpr UINT IDD_TBOOK_SELECT = 1950;
inline constexpr int IDC_TBOOKSEL_CLOSE = 1951;
inline constexpr int IDC_TBOOKSEL_NEW = 1953;
inline constexpr int IDC_TBOOKSEL_LIST = 1954;
inline constexpr int IDC_TBOOKSEL_DELETE = 1956;
inline constexpr int IDC_TBOOKSEL_OK = 1957;
inline constexpr char kTbookSelKey[] = "TbookSel";

class CDialogTbookSelect : public CClientDialog {
 public:
  explicit CDialogTbookSelect(zt::ui::CWnd* parent);

  // Reloads the whole list: 1 after a load, 0 (after its message) when the
  // telebooks cannot be read; the rows then stay, with no records behind.
  BOOL InitTbooks();

  PTRLIST* m_pTbooks = nullptr;
  long m_nTbooks = 0;
  // The row last clicked or opened, -1 after "&OK" without a current row;
  // a reload keeps it within the rows.
  int m_nSel = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnChange(); }

 private:
  void OnClick();
  void OnChange();
  void OnNew();
  void OnDelete();
  void OnBack();
  // The telebook of the row. After a failed load the list is read again
  // first; null when there is still none or the row now shows another one.
  const o_tebu* TbookOfRow(int row);
  // Runs the entries window for the telebook (null: a new one).
  void RunEntries(const o_tebu* tbook);

  TELEBOOK m_Telebook;
  CSubclassedSftTree m_List;
};

#endif
