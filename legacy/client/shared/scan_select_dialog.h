// The scanner choice "Scanner-ID" (template 1100). Mode 0 (the frame's
// "&Scanner..."): the user's default scanner, or none (the row above the
// scanners), and default scan mode, stored in the user's record. Mode 1
// (the view's "S&cannen..."): a free scanner on which the server scans
// into the user's desk; once the server has accepted, the choice becomes
// the default too. The scanning is the server's: the client names the
// scanner only.
#ifndef ZT_LEGACY_CLIENT_SHARED_SCAN_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_SCAN_SELECT_DIALOG_H

#include <memory>
#include <string>

#include "legacy/client/shared/subclassed_tree.h"
#include "platform/ui/dialog/framework.h"

class JOURNAL;
class PTRLIST;
class ZENTRA;

inline constexpr UINT IDD_SCAN_SELECT = 1100;
inline constexpr int IDC_SCANSEL_OK = 1101;
inline constexpr int IDC_SCANSEL_CANCEL = 1102;
inline constexpr int IDC_SCANSEL_NORMAL = 1103;
inline constexpr int IDC_SCANSEL_FINE = 1104;
inline constexpr int IDC_SCANSEL_HALFTONE = 1105;
inline constexpr int IDC_SCANSEL_LIST = 1107;
inline constexpr int IDC_SCANSEL_CHOICE = 1109;
inline constexpr const char* kScanSelKey = "ScanSel";

// The modes of the dialog.
inline constexpr int kScanChooseDefault = 0;
inline constexpr int kScanNow = 1;

// Scan mode codes; none ticked is kScanModeNone.
inline constexpr short kScanModeNormal = 0;
inline constexpr short kScanModeFine = 1;
inline constexpr short kScanModeNone = 4;
inline constexpr short kScanModeHalftone = 5;

class CDialogScanSelect : public zt::ui::CDialog {
 public:
  // Fetches the scanners of the mode (all, or the free ones).
  CDialogScanSelect(zt::ui::CWnd* parent, int mode, JOURNAL* journal);
  ~CDialogScanSelect() override;

  // The row of the current choice made current; 1 when found.
  BOOL FindSelectedScanner();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void InitScanners();
  void OnClick();
  short ChosenMode() const;
  // The id of the scanner of a row; empty for the no-scanner row.
  std::string RowScanner(int row) const;
  void ShowChoice(const std::string& scanner);

  int m_nMode;
  JOURNAL* m_pJournal;
  ZENTRA* m_pSession;
  std::unique_ptr<ZENTRA> m_pOwnSession;
  PTRLIST* m_pScanners = nullptr;
  int m_nOffset;
  std::string m_strChoice;
  CSubclassedSftTree m_List;
};

#endif
