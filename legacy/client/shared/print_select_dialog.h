// The printer choice "Dokument" (template 1600): the server's printers,
// the page range ("&von Seite", "&bis Seite", offered only with a page
// count other than -1) and "&Kopien". OK prints on the chosen server
// printer, "&Lokaldruck" through the system's print dialog on a local
// printer; either way the printing itself is the parent's, by the kind:
// the parent answers the calls of CPrintCallbacks.
#ifndef ZT_LEGACY_CLIENT_SHARED_PRINT_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_PRINT_SELECT_DIALOG_H

#include <memory>

#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/framework.h"

class JOURNAL;
class ZENTRA;

inline constexpr UINT IDD_PRINT_SELECT = 1600;
inline constexpr int IDC_PRINTSEL_OK = 1601;
inline constexpr int IDC_PRINTSEL_CANCEL = 1602;
inline constexpr int IDC_PRINTSEL_PRINTERS = 1603;
inline constexpr int IDC_PRINTSEL_FIRST = 1604;
inline constexpr int IDC_PRINTSEL_LAST = 1605;
inline constexpr int IDC_PRINTSEL_COPIES = 1606;
inline constexpr int IDC_PRINTSEL_LOCAL = 1607;
inline constexpr int IDC_PRINTSEL_FIRST_LABEL = 1608;
inline constexpr int IDC_PRINTSEL_LAST_LABEL = 1609;

// What is printed: the document of the parent view (a page count of -1
// and document -1: none), a list's journal, or a list's chosen documents
// (desk, sent, received).
enum PrintKind : int {
  kPrintDocument = 0,
  kPrintDeskJournal = 3,
  kPrintSentJournal = 4,
  kPrintReceivedJournal = 5,
  kPrintDeskDocuments = 9,
  kPrintSentDocuments = 10,
  kPrintReceivedDocuments = 11,
};

// The whole document on a server printer when no page count was given.
inline constexpr short kAllPagesFirst = 1;
inline constexpr short kAllPagesLast = 9999;
// The first page of a local print that means every page.
inline constexpr short kEveryPage = -1;
inline constexpr UINT kMsgServerPrintRefused = 1237;  // the common failure text

// The printing of a parent of the printer choice: on a server printer by
// its name, or on a local printer's context whose job has started. Each
// gives 1 when done or cancelled, 0 on a failure it has reported.
class CPrintCallbacks {
 public:
  virtual ~CPrintCallbacks() = default;
  virtual int PrintFax(const char* printer, short copies, short first, short last);
  virtual int PrintFax(zt::ui::CDC* dc, short copies, short first, short last);
  virtual int PrintJournal(const char* printer);
  virtual int PrintJournal(zt::ui::CDC* dc);
};

class CDialogPrintSelect : public zt::ui::CDialog {
 public:
  // The two values after the kind are kept as the callers give them.
  CDialogPrintSelect(zt::ui::CWnd* parent, int kind, int value1, int value2, JOURNAL* journal, long pot, long faxid,
                     long pages);
  ~CDialogPrintSelect() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnLocalPrint();
  // The field's number when it lies within the bounds; else false after
  // "Ungültige Eingabe" with the focus in the field.
  bool Checked(int field, long least, long most, long* value);
  // The range and copies of OK, checked; false when a field was refused.
  bool TakeFields(short* first, short* last, short* copies);
  // The parent's printing on a local printer's job; false when there was
  // nothing to print.
  bool PrintLocally(zt::ui::CDC* dc, short copies, short first, short last);
  bool HasPageCount() const { return m_lPages != -1; }
  bool HasDocument() const { return m_lFaxId != -1; }
  CPrintCallbacks* Callbacks() const;

  int m_nKind;
  int m_nValue1;
  int m_nValue2;
  JOURNAL* m_pJournal;
  long m_lPot;
  long m_lFaxId;
  long m_lPages;
  std::unique_ptr<ZENTRA> m_pOwnSession;
};

#endif
