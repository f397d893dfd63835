/*
 * Edits one telebook entry, new or existing, in the copy m_Entry, so that the caller's record
 * changes only after the store has succeeded. kTextFields ties each edit control to its length
 * limit and its field, and filling, checking and reading the controls all run over that table.
 * OnOk makes its checks first, then reads the controls into m_Entry, sends it with putTBookEntry
 * and copies it back to the caller; a failure on the way shows a message and leaves the dialog
 * open.
 */
#include "legacy/client/shared/teledialog.h"

#include <cstring>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"

using namespace zt::ui;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {

constexpr UINT kHelpTopic = 1900;
constexpr UINT kInvalidInput = 511;   // "Ungültige Eingabe"
constexpr UINT kExistsUnknown = 1459;
constexpr UINT kExists = 1456;        // "Eintrag existiert bereits!"
constexpr UINT kNoRight = 491;        // "Aktion nicht möglich!\n Sie haben keine Berechtigung!"
constexpr UINT kStoreFailed = 1298;
constexpr int kIdLimit = 10;

// The text fields of the dialog, in the order the notices check them.
struct TextField {
  int control;
  int limit;
  // A function rather than a member pointer, because the fields are arrays of different lengths
  // and so have different types.
  char* (*field)(o_tebul&);
};
constexpr TextField kTextFields[] = {
    {IDC_TELEDLG_NAME, kIdLimit, [](o_tebul& e) { return e.entry; }},
    {IDC_TELEDLG_COMMENT, 30, [](o_tebul& e) { return e.name; }},
    {IDC_TELEDLG_PHONE, 30, [](o_tebul& e) { return e.text; }},
    {IDC_TELEDLG_TSI, 20, [](o_tebul& e) { return e.number; }},
};

}  // namespace

CDialogTeledialog::CDialogTeledialog(CWnd* parent, o_tebul* entry, const char* tbook, TELEBOOK* telebook, BOOL bNew)
    : CClientDialog(IDD_TELEDIALOG, parent), m_pEntry(entry), m_pszTbook(tbook), m_pTelebook(telebook), m_bNew(bNew) {
  ZT_TRACE_METHOD("CDialogTeledialog::CDialogTeledialog");
  if (!m_bNew && m_pEntry) m_Entry = *m_pEntry;
  // A new entry starts as fax, which OnInitDialog then shows in the radio buttons.
  if (m_bNew) m_Entry.net_type = net_fax;
  m_nIDHelp = kHelpTopic;
  OnCommandId(IDC_TELEDLG_OK, [this] { OnOk(); });
  OnCommandId(IDC_TELEDLG_CANCEL, [this] { OnCancel(); });
}

BOOL CDialogTeledialog::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogTeledialog::OnInitDialog");
  CClientDialog::OnInitDialog();
  m_NameEdit.SubclassDlgItem(IDC_TELEDLG_NAME, this);
  for (const TextField& f : kTextFields) {
    SendDlgItemMessage(f.control, EM_LIMITTEXT, static_cast<WPARAM>(f.limit));
    // strnlen stops after limit + 1 characters, 11 for the id, so a field without a terminator is
    // not read beyond that.
    SetDlgItemText(f.control, std::string(f.field(m_Entry), strnlen(f.field(m_Entry), static_cast<size_t>(f.limit) + 1)));
  }
  // The id of an existing entry stays fixed, which is why OnOk checks the id of new entries only.
  if (!m_bNew) SendDlgItemMessage(IDC_TELEDLG_NAME, EM_SETREADONLY, TRUE);
  CheckRadioButton(IDC_TELEDLG_EXTERNAL, IDC_TELEDLG_INTERNAL,
                   m_Entry.flag == 1 ? IDC_TELEDLG_INTERNAL : IDC_TELEDLG_EXTERNAL);
  CheckRadioButton(IDC_TELEDLG_FAX, IDC_TELEDLG_TELEX, m_Entry.net_type == net_telex ? IDC_TELEDLG_TELEX : IDC_TELEDLG_FAX);
  m_NameEdit.SetFocus();
  return FALSE;
}

void CDialogTeledialog::OnOk() {
  ZT_TRACE_METHOD("CDialogTeledialog::OnOk");
  char id[kIdLimit + 1] = {};
  GetDlgItemText(IDC_TELEDLG_NAME, id, sizeof id);
  if (m_bNew && (id[0] == '\0' || !IsStringAllowed(id))) {
    ShowStringMessage(this, kInvalidInput);
    m_NameEdit.SetFocus();
    return;
  }
  // The separators are checked before CheckNewId, so that input refused here costs no lookup in
  // the telebook.
  if (!CheckSeparators()) return;
  if (m_bNew && !CheckNewId(id)) return;

  ReadFields();
  if (IsDlgButtonChecked(IDC_TELEDLG_INTERNAL)) m_Entry.flag = 1;
  if (IsDlgButtonChecked(IDC_TELEDLG_EXTERNAL)) m_Entry.flag = 0;
  if (IsDlgButtonChecked(IDC_TELEDLG_TELEX)) m_Entry.net_type = net_telex;
  if (IsDlgButtonChecked(IDC_TELEDLG_FAX)) m_Entry.net_type = net_fax;
  SetFieldText(m_Entry.tebu, m_pszTbook);

  const long result = m_pTelebook->putTBookEntry(&m_Entry);
  if (result == ztlegacy::kRefused) {
    ShowStringMessage(this, kNoRight);
    return;
  }
  if (result == ztlegacy::kCallFailed || result == ztlegacy::kNoConnection) {
    ShowStringMessage(this, kStoreFailed);
    return;
  }
  // Copied back only now, so a refused or failed store leaves the caller's record as it was. A
  // caller that passed no record gets nothing back.
  if (m_pEntry) *m_pEntry = m_Entry;
  EndDialog(IDC_TELEDLG_OK);
}

BOOL CDialogTeledialog::CheckNewId(const char* id) {
  // Null means that the lookup itself failed, and the entry is then not stored. An id that is
  // still free comes back as a record with an empty telebook field.
  const o_tebul* existing = m_pTelebook->getTBookEntry(m_pszTbook, id, 1);
  if (!existing) {
    ShowStringMessage(this, kExistsUnknown);
    return FALSE;
  }
  if (existing->tebu[0] != '\0') {
    ShowStringMessage(this, kExists);
    return FALSE;
  }
  return TRUE;
}

// The telebook file separates its fields by ";" and knows no escape: an
// entry holding one would be exported as a line its own import refuses.
BOOL CDialogTeledialog::CheckSeparators() {
  for (const TextField& f : kTextFields) {
    if (GetDlgItemText(f.control).find(';') == std::string::npos) continue;
    ShowStringMessage(this, kInvalidInput);
    GotoDlgCtrl(GetDlgItem(f.control));
    return FALSE;
  }
  return TRUE;
}

void CDialogTeledialog::ReadFields() {
  for (const TextField& f : kTextFields) {
    char* field = f.field(m_Entry);
    // The whole field is cleared so that nothing of a longer old text stays behind the new
    // terminator: "fax" written over "telephone" would otherwise leave "phone" in the record.
    std::memset(field, 0, static_cast<size_t>(f.limit) + 1);
    GetDlgItemText(f.control, field, f.limit + 1);
  }
}

void CDialogTeledialog::OnCancel() {
  ZT_TRACE_METHOD("CDialogTeledialog::OnCancel");
  EndDialog(IDC_TELEDLG_CANCEL);
}
