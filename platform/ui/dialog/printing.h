// The print dialog of the dialog dialect, through the responder: the
// system's printers or a PDF file in a program, a script in tests. What
// comes back is a printer context (printer_dc.h).
#ifndef ZT_PLATFORM_UI_DIALOG_PRINTING_H
#define ZT_PLATFORM_UI_DIALOG_PRINTING_H
#pragma GCC visibility push(default)

#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/framework.h"

namespace zt::ui {

// Flags of the print dialog.
inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;    // out: a page range was chosen
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;  // no page range offered
inline constexpr DWORD PD_RETURNDC = 0x00000100;    // a printer context comes back in hDC
// What CommDlgExtendedError says after a failed print dialog.
inline constexpr DWORD PDERR_INITFAILURE = 0x1006;     // a page range outside its bounds
inline constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;  // the printer's context cannot be made

// The page range offered lies within nMinPage and nMaxPage; nCopies is how
// many copies the caller is to print (each a complete run of its pages).
struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG);
  HWND hwndOwner = nullptr;
  HDC hDC = nullptr;
  DWORD Flags = 0;
  WORD nFromPage = 0;
  WORD nToPage = 0;
  WORD nMinPage = 0;
  WORD nMaxPage = 0;
  WORD nCopies = 1;
};
// TRUE when the user chose a printer (with PD_RETURNDC its context is in
// hDC, the caller's to delete); FALSE when cancelled (no context, no job)
// or on a failure that CommDlgExtendedError names.
BOOL PrintDlg(PRINTDLG* pd);

// The framework's print dialog: always asks for the printer's context.
class CPrintDialog {
 public:
  explicit CPrintDialog(BOOL setup_only = FALSE, DWORD flags = PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION,
                        CWnd* parent = nullptr);
  // IDOK or IDCANCEL.
  INT_PTR DoModal();
  // The printer's context, the caller's to delete; null before a choice.
  HDC GetPrinterDC() const { return m_pd.hDC; }
  int GetFromPage() const;
  int GetToPage() const;
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintAll() const { return (m_pd.Flags & PD_PAGENUMS) == 0 ? TRUE : FALSE; }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0 ? TRUE : FALSE; }

  PRINTDLG m_pd;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
