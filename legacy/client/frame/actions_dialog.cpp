/*
 * Fills a dialog from the session's user record and printer list, and on OK writes the edited
 * settings back to that record. One table ties check boxes to flag bits and serves both
 * directions. Opening works on a local copy of the record, while OK fetches the record anew and
 * changes only the fields shown here. Requests run inside ServerCall, where a null pointer or a
 * non-zero result means failure.
 */
#include "legacy/client/frame/actions_dialog.h"

#include <cstdint>

#include "common/xdr/fixed_fields.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/modules.h"

using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace zt::client {
namespace {

constexpr UINT kNoPrinter = 1535;

// The notification flag of each check box.
struct Action {
  UINT box;
  int32_t flag;
};
// Box numbers rise while the bits fall within each group of three. Boxes 1303 and 1308 checked
// together give 0x004 | 0x008 = 0x00C.
constexpr Action kActions[] = {
    {1303, 0x004}, {1304, 0x002}, {1305, 0x001},  // print: received, send failed, send succeeded
    {1306, 0x020}, {1307, 0x010}, {1308, 0x008},  // mail
    {1309, 0x100}, {1310, 0x080}, {1311, 0x040},  // light
    {1312, 0x800}, {1313, 0x400}, {1314, 0x200},  // voice
};
// Must cover every flag in the table, or clearing a box would leave its old bit set. With 0x1005
// stored and only box 1304 checked, the result is 0x1002.
constexpr int32_t kActionFlags = 0xFFF;

}  // namespace

CDialogActions::CDialogActions(CWnd* parent) : CMasterDataDialog(IDD_ACTIONS, parent) {
  OnCommandId(IDC_ACTIONS_OK, [this] { OnOk(); });
  OnCommandId(IDC_ACTIONS_CANCEL, [this] { EndDialog(IDC_ACTIONS_CANCEL); });
}

BOOL CDialogActions::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogActions::OnInitDialog");
  CenterWindow();
  // One less than the field's size leaves room for the terminating NUL.
  LimitText(IDC_ACTIONS_MAIL, sizeof(a_str81) - 1);
  LimitText(IDC_ACTIONS_PHONE, sizeof(a_zeitstring_o) - 1);
  ZENTRA* session = Session();
  a_user_rec record{};
  PTRLIST* printers = ServerCall([&]() -> PTRLIST* {
    const a_user_rec* kept = session ? session->getAUserRecord() : nullptr;
    if (kept == nullptr) return nullptr;
    record = *kept;
    return session->getPrinterList();
  });
  if (printers == nullptr) return EndAfterFailure(IDC_ACTIONS_CANCEL);
  for (const Action& action : kActions)
    CheckDlgButton(action.box, (record.NotifyFlags & action.flag) != 0 ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessage(IDC_ACTIONS_PRINTER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResourceString(kNoPrinter).c_str()));
  long chosen = 0;
  for (long i = 0; i < printers->getSize(); ++i) {
    const std::string name = FieldText(static_cast<const o_printer*>((*printers)[i])->name);
    SendDlgItemMessage(IDC_ACTIONS_PRINTER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (name == FieldText(record.Printer)) chosen = i + 1;
  }
  // A printer the server no longer lists stays the user's until changed.
  if (chosen == 0 && !FieldText(record.Printer).empty()) {
    SendDlgItemMessage(IDC_ACTIONS_PRINTER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FieldText(record.Printer).c_str()));
    chosen = printers->getSize() + 1;
  }
  SendDlgItemMessage(IDC_ACTIONS_PRINTER, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  SetDlgItemText(IDC_ACTIONS_MAIL, FieldText(record.MailAddress));
  SetDlgItemText(IDC_ACTIONS_PHONE, FieldText(record.PhoneSignalNumber));
  Focus(IDC_ACTIONS_FIRST_CHECK);
  // FALSE keeps the focus just set on the first check box.
  return FALSE;
}

void CDialogActions::OnOk() {
  ZT_TRACE_METHOD("CDialogActions::OnOk");
  int32_t flags = 0;
  for (const Action& action : kActions)
    if (IsDlgButtonChecked(action.box) == BST_CHECKED) flags |= action.flag;
  const LRESULT line = SendDlgItemMessage(IDC_ACTIONS_PRINTER, CB_GETCURSEL, 0, 0);
  const std::string printer = line > 0 ? GetDlgItemText(IDC_ACTIONS_PRINTER) : std::string();
  const std::string mail = GetDlgItemText(IDC_ACTIONS_MAIL);
  const std::string phone = GetDlgItemText(IDC_ACTIONS_PHONE);
  ZENTRA* session = Session();
  const long result = ServerCall([&] {
    a_user_rec* kept = session ? session->getAUserRecord() : nullptr;
    // Any non-zero value would do, as the result is only compared with 0.
    if (kept == nullptr) return 8L;
    a_user_rec record = *kept;
    // Bits the dialog does not show stay as they are.
    record.NotifyFlags = (record.NotifyFlags & ~kActionFlags) | flags;
    SetFieldText(record.Printer, printer);
    SetFieldText(record.MailAddress, mail);
    SetFieldText(record.PhoneSignalNumber, phone);
    return session->putAUserRecord(&record);
  });
  // The dialog stays open with its entries, so the user can try again or cancel.
  if (result != 0) {
    ShowFailure();
    return;
  }
  EndDialog(IDC_ACTIONS_OK);
}

}  // namespace zt::client
