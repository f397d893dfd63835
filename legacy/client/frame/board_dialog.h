// The red board dialog "Rotes Brett" (template 2150): the entries the poll
// fetched and left on the frame, or, when none are pending, those the
// frame's session asks for itself: every entry (force 1, the menu) or only
// those newer than its last reply (force 0). Without an entry it says so
// and ends at once.
#ifndef ZT_LEGACY_CLIENT_FRAME_BOARD_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_BOARD_DIALOG_H

#include "platform/ui/dialog/framework.h"

namespace zt::client {

inline constexpr UINT IDD_BOARD = 2150;
inline constexpr UINT IDC_BOARD_OK = 2151;
inline constexpr UINT IDC_BOARD_TEXT = 2153;
inline constexpr UINT kNoBoardEntry = 1263;

class CMainFrame;

class CDialogBoard : public zt::ui::CDialog {
 public:
  CDialogBoard(CMainFrame* parent, long force);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(IDC_BOARD_OK); }
  void OnCancel() override { EndDialog(IDC_BOARD_OK); }

 private:
  CMainFrame* m_pFrame;
  long m_nForce;
};

}  // namespace zt::client

#endif
