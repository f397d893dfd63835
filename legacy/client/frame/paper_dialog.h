// The letter paper "Briefpapier" (template 1700): for each of the ten
// trays a desk document as background paper, or none. A tray's button
// opens the desk list in paper mode over all the user's desk documents
// when the tray's check box is checked, else over the common ones; OK
// stores the ten choices in the user's record on the server.
#ifndef ZT_LEGACY_CLIENT_FRAME_PAPER_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_PAPER_DIALOG_H

#include <array>
#include <cstdint>

#include "platform/ui/dialog/framework.h"

class JOURNAL;

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_PAPER = 1700;
inline constexpr int IDC_PAPER_OK = 1701;
inline constexpr int IDC_PAPER_CANCEL = 1702;
inline constexpr int kPaperTrays = 10;
// Per tray (index 0 to 9): the chosen document's line, the check box "all
// documents" and the choice button.
inline constexpr int IDC_PAPER_DOCUMENT = 1720;
inline constexpr int IDC_PAPER_ALL = 1730;
inline constexpr int IDC_PAPER_CHOOSE = 1740;

class CDialogPaper : public CDialog {
 public:
  CDialogPaper(CWnd* parent, JOURNAL* journal);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnStore(); }
  void OnCancel() override { EndDialog(IDC_PAPER_CANCEL); }

 private:
  void OnChoose(int tray);
  void OnStore();
  // The tray's line: the document's number and comment, or no paper.
  void ShowTray(int tray, const char* comment);

  JOURNAL* m_pJournal;
  std::array<std::int32_t, kPaperTrays> m_Trays{};
};

}  // namespace zt::client

#endif
