// The comment of one server document ("Kommentar", template 1500): the
// user edits the caller's title text, OK stores it on the server as the
// document's comment, puts it into the caller's 32-character title buffer
// and onto the watch list's row, and ends with 1501.
#ifndef ZT_LEGACY_CLIENT_FRAME_COMMENT_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_COMMENT_DIALOG_H

#include "platform/ui/dialog/framework.h"

class JOURNAL;

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_COMMENT = 1500;
inline constexpr UINT IDC_COMMENT_OK = 1501;
inline constexpr UINT IDC_COMMENT_CANCEL = 1502;
inline constexpr UINT IDC_COMMENT_TEXT = 1503;
// The comment could not be stored (the common failure text).
inline constexpr UINT kMsgCommentFailed = 1228;
// A record's comment field: 30 characters and the terminator.
inline constexpr int kCommentLength = 30;

class CDialogComment : public zt::ui::CDialog {
 public:
  CDialogComment(zt::ui::CWnd* parent, JOURNAL* journal, long pot, long id, char* title);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_COMMENT_CANCEL); }

 private:
  void OnOk();

  JOURNAL* m_pJournal;
  long m_nPot;
  long m_nId;
  char* m_pszTitle;  // 32 characters
};

}  // namespace zt::client

#endif
