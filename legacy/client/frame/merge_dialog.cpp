/*
 * Proposes the whole source document as the range and checks what the user makes of it. The
 * caller's two pointers are kept from the constructor until OnInsert writes through them, so they
 * must outlive the dialog. A refused range leaves the dialog open and the caller's values
 * untouched.
 */
#include "legacy/client/frame/merge_dialog.h"

#include <cctype>
#include <cstdio>

#include "legacy/client/shared/catalog_line.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr UINT kPagesFormat = 1341;   // "%ld Seite(n)"
constexpr UINT kInvalidInput = 1217;  // "Ungültige Eingabe"
constexpr int kFieldLimit = 2;

}  // namespace

// A null comment becomes an empty one, since a std::string must not be built from null.
CDialogMerge::CDialogMerge(CWnd* parent, long faxid, const char* comment, long pages, short* first, short* last)
    : CDialog(IDD_MERGE, parent), m_lFaxId(faxid), m_strComment(comment ? comment : ""), m_lPages(pages),
      m_pFirst(first), m_pLast(last) {
  OnCommandId(IDC_MERGE_OK, [this] { OnInsert(); });
  OnCommandId(IDC_MERGE_CANCEL, [this] { OnCancel(); });
}

BOOL CDialogMerge::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogMerge::OnInitDialog");
  CDialog::OnInitDialog();
  char text[160];
  std::snprintf(text, sizeof text, "%ld  %s", m_lFaxId, m_strComment.c_str());
  SetDlgItemText(IDC_MERGE_SOURCE, text);
  SetDlgItemText(IDC_MERGE_COUNT, CatalogLine(LoadResourceString(kPagesFormat), {m_lPages}));
  SetDlgItemText(IDC_MERGE_FIRST, "1");
  // A document of more than 99 pages proposes its count whole; only typing
  // is held to two characters.
  std::snprintf(text, sizeof text, "%ld", m_lPages);
  SetDlgItemText(IDC_MERGE_LAST, text);
  SendDlgItemMessage(IDC_MERGE_FIRST, EM_LIMITTEXT, kFieldLimit, 0);
  SendDlgItemMessage(IDC_MERGE_LAST, EM_LIMITTEXT, kFieldLimit, 0);
  return TRUE;
}

// "12a" gives 12, while "a12" and an empty field give 0, which OnInsert refuses. Growth stops once
// the value has six digits, so "1234567" gives 123456 and cannot overflow.
long CDialogMerge::LeadingNumber(int id) const {
  const std::string text = GetDlgItemText(id);
  long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // Far beyond any page count: the range check refuses it.
    if (value < 100000) value = value * 10 + (c - '0');
  }
  return value;
}

void CDialogMerge::OnInsert() {
  ZT_TRACE_METHOD("CDialogMerge::OnInsert");
  const long first = LeadingNumber(IDC_MERGE_FIRST);
  const long last = LeadingNumber(IDC_MERGE_LAST);
  // The first page needs no upper check of its own, as it may not pass the last. With 5 pages, 2
  // to 5 is accepted, 4 to 2 and 1 to 6 are refused.
  if (first < 1 || last < 1 || last < first || last > m_lPages) {
    AfxMessageBox(kInvalidInput, MB_OK);
    return;
  }
  if (m_pFirst) *m_pFirst = static_cast<short>(first);
  if (m_pLast) *m_pLast = static_cast<short>(last);
  EndDialog(IDC_MERGE_OK);
}

}  // namespace zt::client
