// The choice of a page of the open document ("Gehe zu Seite", template
// 3100): a number from 1 to the page count; OK writes it to the caller's
// page number and ends with 3101, a number outside is refused.
#ifndef ZT_LEGACY_CLIENT_FRAME_GOPAGE_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_GOPAGE_DIALOG_H

#include "platform/ui/dialog/framework.h"

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_GOPAGE = 3100;
inline constexpr UINT IDC_GOPAGE_OK = 3101;
inline constexpr UINT IDC_GOPAGE_CANCEL = 3102;
inline constexpr UINT IDC_GOPAGE_NUMBER = 3103;
inline constexpr UINT IDC_GOPAGE_RANGE = 3104;

class CDialogGopage : public zt::ui::CDialog {
 public:
  CDialogGopage(zt::ui::CWnd* parent, long pages, int* page);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_GOPAGE_CANCEL); }

 private:
  void OnOk();

  long m_nPages;
  int* m_pPage;
};

}  // namespace zt::client

#endif
