// The drawing settings ("Zeichnen Einstellungen", template 9100): the widths
// of the pen, the line, the rectangle and the ellipse in page pixels, edited
// in place; OK takes them when each is a whole number from 1 to 99, else it
// names the field and keeps the dialog.
#ifndef ZT_LEGACY_CLIENT_FRAME_PAINTSETUP_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_PAINTSETUP_DIALOG_H

#include "platform/ui/dialog/framework.h"

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_PAINTSETUP = 9100;
inline constexpr UINT IDC_PAINTSETUP_OK = 9101;
inline constexpr UINT IDC_PAINTSETUP_CANCEL = 9102;
// The four fields in the order of the widths.
inline constexpr UINT IDC_PAINTSETUP_PEN = 9103;
inline constexpr UINT IDC_PAINTSETUP_LINE = 9104;
inline constexpr UINT IDC_PAINTSETUP_RECTANGLE = 9105;
inline constexpr UINT IDC_PAINTSETUP_ELLIPSE = 9106;
inline constexpr int kMaxToolWidth = 99;

class CDialogPaintsetup : public CDialog {
 public:
  CDialogPaintsetup(CWnd* parent, int* pen, int* line, int* rectangle, int* ellipse);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_PAINTSETUP_CANCEL); }

 private:
  void OnOk();

  int* m_pWidths[4];
};

}  // namespace zt::client

#endif
