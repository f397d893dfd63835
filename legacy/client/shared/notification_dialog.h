// The notice "Benachrichtigung" (template 9650): a text of any length in a
// read-only field and an OK button; it ends with 9651.
#ifndef ZT_LEGACY_CLIENT_SHARED_NOTIFICATION_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_NOTIFICATION_DIALOG_H

#include <string>
#include <vector>

#include "legacy/client/shared/dialog_base.h"

inline constexpr UINT IDD_NOTIFICATION = 9650;
inline constexpr int IDC_NOTIFICATION_OK = 9651;
inline constexpr int IDC_NOTIFICATION_TEXT = 9652;

class CDialogNotification : public CClientDialog {
 public:
  explicit CDialogNotification(const char* text, zt::ui::CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(IDC_NOTIFICATION_OK); }
  void OnCancel() override { EndDialog(IDC_NOTIFICATION_OK); }

 private:
  std::string m_strText;
};

// The notice of a heading (string id) and one line each below it, modal
// over the parent.
void ShowNotice(zt::ui::CWnd* parent, UINT heading, const std::vector<std::string>& lines);

#endif
