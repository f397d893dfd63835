// The modeless print progress dialog "Zentra Druck" (template 9600): the
// document, printer and page lines of a print loop and its Cancel. Cancel
// sets the dialog's cancelled flag, which the loops read before each page,
// and the flag of the abort procedure, which a loop installs on its
// printer context: at each page that procedure lets waiting window
// messages be handled (so the click is heard) and ends the job once the
// flag is set.
#ifndef ZT_LEGACY_CLIENT_SHARED_PRINT_PROGRESS_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_PRINT_PROGRESS_DIALOG_H

#include <string>

#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/printer_dc.h"

inline constexpr UINT IDD_PRINT_PROGRESS = 9600;
inline constexpr int IDC_PRINT_DOCUMENT = 9602;
inline constexpr int IDC_PRINT_PRINTER = 9604;
inline constexpr int IDC_PRINT_PAGE = 9605;
inline constexpr int IDC_PRINT_CANCEL = 9607;

// Strings of the progress lines.
inline constexpr UINT kMsgPrintPage = 496;      // "Seite Nr.%ld"
inline constexpr UINT kMsgPrintPrinter = 497;   // "Drucker"
inline constexpr UINT kMsgPrintDocument = 498;  // "Dokument Nr.%ld"

class CDialogPrint : public zt::ui::CDialog {
 public:
  // A new dialog clears the abort flag: each print starts uncancelled.
  explicit CDialogPrint(zt::ui::CWnd* parent);
  ~CDialogPrint() override;
  // The window, shown and painted at once; 0 when it cannot be made (the
  // printing then goes on without it).
  BOOL Create();
  // The dialog of a print loop: the window (or the trace line that there is
  // none; the printing goes on without it) and, on a local printer's
  // context, the printer line naming that printer and the abort procedure.
  void Begin(zt::ui::CDC* dc);
  // The printer line: "Drucker" and the printer's name after a colon (the
  // word alone for no name).
  void ShowPrinter(const std::string& name);
  // The line of a progress item: a format of string id with one number, or
  // a string as it is.
  void ShowLine(int item, UINT format, long number);
  void ShowText(int item, const std::string& text);

  // The abort procedure of printer contexts.
  static BOOL AbortProc(zt::ui::HDC dc, int error);
  // Whether a Cancel set the abort flag since the last dialog was made.
  static bool UserAborted();

  BOOL m_bCancelled = FALSE;

 protected:
  void OnCancel() override;

 private:
  zt::ui::CWnd* m_pParent;
};

#endif
