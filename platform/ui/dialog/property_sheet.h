// The framework's property sheets: pages from dialog templates under tabs
// that read their captions, OK, Cancel, Apply and Help. A page's window is
// made only when the page is first shown.
#ifndef ZT_PLATFORM_UI_DIALOG_PROPERTY_SHEET_H
#define ZT_PLATFORM_UI_DIALOG_PROPERTY_SHEET_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/ui/dialog/framework.h"

namespace zt::ui {

inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
// Sheet flags (m_psh.dwFlags).
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr DWORD PSH_HASHELP = 0x0200;

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  // The tab shows the caption string of that id, or the template's caption.
  explicit CPropertyPage(UINT template_id, UINT caption_id = 0);
  // The tab text.
  std::string Caption() const;
  // A tab text of its own, in place of the string and the template's caption.
  void SetCaption(const std::string& caption) { caption_text_ = caption, has_caption_text_ = true; }
  CPropertySheet* Sheet() const { return sheet_; }

  // The page becomes the shown one; FALSE keeps it from being shown.
  virtual BOOL OnSetActive() { return TRUE; }
  // The page is to be left (another tab, OK); FALSE keeps it.
  virtual BOOL OnKillActive() { return TRUE; }
  // The sheet ended with OK or Cancel; only pages whose window exists hear it.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  friend class CPropertySheet;
  UINT caption_id_;
  std::string caption_text_;
  bool has_caption_text_ = false;
  CPropertySheet* sheet_ = nullptr;
};

class CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(const std::string& caption, CWnd* parent = nullptr, UINT select_page = 0);
  explicit CPropertySheet(UINT caption_id, CWnd* parent = nullptr, UINT select_page = 0);

  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return active_; }
  BOOL SetActivePage(int index);
  void SetTitle(const std::string& caption) { caption_ = caption; }

  // Runs the sheet modally: IDOK (1) or IDCANCEL (2); -1 when a page's
  // template is missing.
  INT_PTR DoModal();
  // Ends the sheet as its OK or Cancel button would.
  void EndDialog(int result);

  struct {
    DWORD dwFlags = 0;
  } m_psh;
  CWnd* m_pParentWnd;

 protected:
  // The sheet's creation hook: its tabs and first page exist. Derived sheets
  // relabel and hide buttons, centre the sheet, fill pages here.
  virtual BOOL OnInitDialog() { return TRUE; }
  // The OK and Cancel buttons: the shown page may refuse to be left on OK;
  // then every page whose window exists hears it and the sheet ends.
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  bool ShowPage(int index);
  std::string caption_;
  std::vector<CPropertyPage*> pages_;
  int active_ = -1;
  UINT select_page_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
