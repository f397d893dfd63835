/*
 * Runs one modal dialog in which the person types a fax number or takes one from a telebook on the
 * server. RunSendDialog keeps a SendRun on its stack and passes its address to the dialog
 * procedure, which stores it in the window's user data and hands it to the command handling. Open
 * loads the telebook names once; choosing one refills the entry list, and a click on an entry
 * copies its number into the number field. OK writes the fields through the run into the caller's
 * choice. The last number and search text outlive the dialog in two globals behind one mutex.
 */
#include "print/kovpr/send_dialog.h"

#include <cctype>
#include <mutex>
#include <vector>

#include "common/stubs/telebook_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "platform/ui/controls/list_view_messages.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/messages.h"
#include "print/kovpr/boxes.h"
#include "print/kovpr/input_dialog.h"

namespace kovpr {
namespace {

using namespace zt::ui;

constexpr int kSendDialog = 101;
constexpr int kFaxNumber = 1001;
constexpr int kNewButton = 3;
constexpr int kCreateButton = 4;
constexpr int kSearchButton = 5;
constexpr int kSearchNextButton = 1033;
constexpr int kAddButton = 6;
constexpr int kResetButton = 7;
constexpr int kNormalCharge = 1024;
constexpr int kNightCharge = 1025;
constexpr int kLikeSaved = 1007;
constexpr int kFine = 1009;
constexpr int kComment = 1010;
constexpr int kRepeats = 1011;
constexpr int kFaxCheck = 1012;
constexpr int kToRecipient = 1015;
constexpr int kToGroup = 1016;
constexpr int kRecipients = 1017;
constexpr int kTelebooks = 1019;
constexpr int kEntries = 1023;

constexpr int kInitialRepeats = 9;
constexpr int kTelebookCount = 100;
constexpr int kEntryCount = 5000;
// The fax entries of a telebook: the dialog sends faxes (2 would ask for
// the telex entries alone).
constexpr int32_t kEntryNetType = 1;
// Open selects and lists this telebook at the start if the server returns one of exactly this
// name; otherwise none is preselected.
constexpr char kCommonTelebook[] = "common";

// A control's id and the catalog key of its text. Open sets every pair, so a new control needs a
// row here to get its text from the catalog.
struct Caption {
  int id;
  const char* key;
};
constexpr Caption kCaptions[] = {
    {1041, "faxno"},           {IDOK, "ok"},           {IDCANCEL, "cancel"},
    {kNewButton, "new"},       {kCreateButton, "create"}, {kSearchButton, "search"},
    {kSearchNextButton, "search_next"}, {kAddButton, "add"}, {kResetButton, "reset"},
    {1034, "send_time"},       {1036, "date"},         {1037, "time"},
    {kNormalCharge, "normal_charge"}, {kNightCharge, "night_charge"}, {1035, "send_resolution"},
    {kLikeSaved, "like_saved"}, {1008, "normal"},      {kFine, "fine"},
    {1038, "comment"},         {1042, "repeats"},      {kFaxCheck, "fax"},
    {1014, "cover"},           {kToRecipient, "to_recipient"}, {kToGroup, "to_group"},
    {1040, "recipient"},       {1020, "adrbook"},      {1022, "recipients_in_adrbook"},
};

// Kept for the process's later dialogs.
std::mutex g_kept_lock;
// Written at OK only, so a cancelled dialog leaves the earlier number in place.
std::string g_fax_number;
// Set by each search, whether or not it finds an entry; while it is empty, Open leaves the
// search-next button disabled.
std::string g_search_text;

// One dialog's state: two dialogs of two mailings may be open at once.
struct SendRun {
  RpcClient* client = nullptr;
  std::string user;
  std::string comment;
  // The caller's object, filled in Ok alone, so after Cancel it is as the caller passed it.
  SendChoice* choice = nullptr;
  HWND owner = nullptr;
  std::vector<std::string> telebooks;  // the combo box's items point at these
  // True once the list has its two columns: deleting the items leaves columns in place, and
  // inserting them again would double them.
  bool columns = false;
};

// Reads at most size characters. The buffer has one more for the terminating zero, which the
// returned count leaves out: with size 30 it is 31 bytes, and a number of 7 digits gives a string
// of 7. An empty field or a failed read gives an empty string.
std::string ItemText(HWND dialog, int id, int size) {
  std::string text(static_cast<size_t>(size) + 1, '\0');
  text.resize(GetDlgItemText(dialog, id, text.data(), size + 1));
  return text;
}

// Each char is made unsigned first, because tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void FillTelebooks(HWND dialog, SendRun& run) {
  a_get_tebu_llb_i request{};
  ztxdr::SetFieldText(request.user, run.user);
  request.count = kTelebookCount;
  a_get_tebu_llb_o* result = a_get_tebu_llb_1(&request, run.client);
  if (!result) {
    // A failed call leaves the combo box empty but the dialog usable, since a number can still be
    // typed.
    RpcTraceCallFailure(run.client, "a_get_tebu_llb_1");
    return;
  }
  for (const o_tebu_node* node = result->list; node; node = node->next)
    run.telebooks.push_back(ztxdr::FieldText(node->tebu.tebu));
  xdr_free(ztxdr::Proc(xdr_a_get_tebu_llb_o), reinterpret_cast<char*>(result));
  // A loop of its own, because push_back may move the strings: their addresses are taken only when
  // the vector is complete. Nothing may be added to run.telebooks after this while the dialog is
  // open, or the item data would dangle.
  for (const std::string& name : run.telebooks) {
    const LRESULT index = SendDlgItemMessage(dialog, kTelebooks, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessage(dialog, kTelebooks, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&name));
  }
}

// Replaces the list's rows with the entries of one telebook. The old rows go before the call, so a
// failed call leaves an empty list instead of another telebook's entries.
void ListEntries(HWND dialog, SendRun& run, const std::string& telebook) {
  const HWND list = GetDlgItem(dialog, kEntries);
  SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  if (!run.columns) {
    const std::pair<const char*, int> columns[] = {{"Name", 82}, {"Nummer", 242}};
    for (int i = 0; i < 2; ++i) {
      LVCOLUMN column;
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = columns[i].first;
      column.cx = columns[i].second;
      SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    run.columns = true;
  }
  a_get_tebul_ll_i request{};
  ztxdr::SetFieldText(request.user, run.user);
  ztxdr::SetFieldText(request.tebu, telebook);
  request.net_type = kEntryNetType;
  request.count = kEntryCount;
  o_get_tebul_ll_o* result = a_get_tebul_ll_1(&request, run.client);
  if (!result) {
    RpcTraceCallFailure(run.client, "a_get_tebul_ll_1");
    Box("Error tebu_ll", "ZERO", 0);
    return;
  }
  int row = 0;
  for (const o_tebul_node* node = result->list; node; node = node->next, ++row) {
    std::string name = ztxdr::FieldText(node->entry.entry);
    std::string number = ztxdr::FieldText(node->entry.number);
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = name.data();
    // Inserting fills column 0 and returns the row's real index, which the next message needs for
    // the number: in a sorting list view it can differ from row.
    const LRESULT at = SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = number.data();
    SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  }
  xdr_free(ztxdr::Proc(xdr_o_get_tebul_ll_o), reinterpret_cast<char*>(result));
}

// Column 0 is the name and column 1 the number, as ListEntries fills them. Text beyond 1023 bytes
// is cut.
std::string RowText(HWND list, int row, int column) {
  char text[kFieldChars + 1] = "";
  LVITEM item;
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// The next entry whose name begins with the text, after the first selected
// one and round again, becomes the one selected.
void Search(HWND dialog, const std::string& text) {
  {
    // Held for the assignment only, so no window message is sent under the lock.
    std::lock_guard<std::mutex> hold(g_kept_lock);
    g_search_text = text;
  }
  EnableWindow(GetDlgItem(dialog, kSearchNextButton), TRUE);
  const HWND list = GetDlgItem(dialog, kEntries);
  const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  // With nothing selected the message returns -1 and the search starts at row 0. With 5 rows and
  // row 3 selected, start is 4 and the loop visits 4, 0, 1, 2, 3, so the selected row is tried
  // last.
  const int start = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) + 1;
  const std::string wanted = Lower(text);
  // An empty list never enters the loop, which also keeps the modulo from dividing by zero.
  for (int i = 0; i < rows; ++i) {
    const int row = (start + i) % rows;
    // Compares only as many characters as wanted has: "mei" matches "Meier", but a name shorter
    // than the text cannot match. An empty text matches any row and so steps to the next entry.
    if (Lower(RowText(list, row, 0)).compare(0, wanted.size(), wanted) != 0) continue;
    LVITEM state;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    return;
  }
}

void Open(HWND dialog, SendRun& run) {
  for (const Caption& caption : kCaptions) SetDlgItemText(dialog, caption.id, Text(caption.key).c_str());
  if (run.owner) {
    RECT rect{};
    GetWindowRect(dialog, &rect);
    MoveWindow(run.owner, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  }
  CheckRadioButton(dialog, kNormalCharge, kNightCharge, kNormalCharge);
  CheckRadioButton(dialog, kLikeSaved, kFine, kLikeSaved);
  CheckDlgButton(dialog, kFaxCheck, BST_CHECKED);
  CheckRadioButton(dialog, kToRecipient, kToGroup, kToRecipient);
  SetDlgItemInt(dialog, kRepeats, kInitialRepeats, FALSE);
  EnableWindow(GetDlgItem(dialog, kSearchNextButton), !LastSearchText().empty());
  FillTelebooks(dialog, run);
  for (size_t i = 0; i < run.telebooks.size(); ++i) {
    if (run.telebooks[i] != kCommonTelebook) continue;
    // Setting the selection by message raises no CBN_SELCHANGE, so the entries have to be listed
    // here.
    SendDlgItemMessage(dialog, kTelebooks, CB_SETCURSEL, i, 0);
    ListEntries(dialog, run, run.telebooks[i]);
    break;
  }
  SendDlgItemMessage(dialog, kFaxNumber, EM_LIMITTEXT, kFaxNumberChars, 0);
  SendDlgItemMessage(dialog, kRecipients, EM_LIMITTEXT, kFieldChars, 0);
  SendDlgItemMessage(dialog, kComment, EM_LIMITTEXT, kFieldChars, 0);
  SetDlgItemText(dialog, kFaxNumber, "");
  // EM_LIMITTEXT bounds what is typed, not what the program sets, so the caller's comment is cut
  // here.
  SetDlgItemText(dialog, kComment, run.comment.substr(0, kFieldChars).c_str());
  SetFocus(GetDlgItem(dialog, kFaxNumber));
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
}

// Appends the typed number to the recipients: an empty field becomes "123", and then "123;456".
// With 1000 characters already there, a separator and 30 more would make 1031, over the 1023
// allowed, and the field stays unchanged.
void Add(HWND dialog) {
  const std::string number = ItemText(dialog, kFaxNumber, kFaxNumberChars);
  if (number.empty()) return;
  std::string recipients = ItemText(dialog, kRecipients, kFieldChars);
  if (!recipients.empty()) recipients += ";";
  recipients += number;
  // Never more than the field keeps, so nothing is cut at OK.
  if (recipients.size() <= static_cast<size_t>(kFieldChars)) SetDlgItemText(dialog, kRecipients, recipients.c_str());
}

void Ok(HWND dialog, SendRun& run) {
  run.choice->fax_number = ItemText(dialog, kFaxNumber, kFaxNumberChars);
  run.choice->recipients = ItemText(dialog, kRecipients, kFieldChars);
  run.choice->comment = ItemText(dialog, kComment, kFieldChars);
  {
    std::lock_guard<std::mutex> hold(g_kept_lock);
    g_fax_number = run.choice->fax_number;
  }
  // Comes after the fields are read; the IDOK given here is what makes RunSendDialog return true.
  EndDialog(dialog, IDOK);
}

// True means the command was handled, also when it changed nothing.
bool Command(HWND dialog, SendRun& run, int id, int code) {
  switch (id) {
    case kTelebooks:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendDlgItemMessage(dialog, kTelebooks, CB_GETCURSEL, 0, 0);
        const auto* name = reinterpret_cast<const std::string*>(
            SendDlgItemMessage(dialog, kTelebooks, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
        // The index has to be tested as well as the pointer: without a selection the item data
        // also comes back as CB_ERR, which is -1 and so not null.
        if (index != CB_ERR && name) ListEntries(dialog, run, *name);
      }
      return true;
    case kSearchButton:
      // A cancelled input gives no text, and both the selection and the kept search text stay as
      // they were.
      if (std::optional<std::string> text = InputDialog(Text("search_recipient_list"), Text("name_start"), "", ""))
        Search(dialog, *text);
      return true;
    case kSearchNextButton:
      // The kept text arrives as a copy with the mutex already released, so Search can lock it
      // again without blocking itself.
      Search(dialog, LastSearchText());
      return true;
    case kAddButton:
      Add(dialog);
      return true;
    case kResetButton:
      SetDlgItemText(dialog, kRecipients, "");
      return true;
    case kNewButton:
    case kCreateButton:
      return true;
    case IDOK:
      Ok(dialog, run);
      return true;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

// A click with either button on an entry takes its number.
void Notice(HWND dialog, const NMHDR& header) {
  // The check must come before the cast below: only item notices such as these clicks carry an
  // NMITEMACTIVATE behind the header.
  if (static_cast<int>(header.idFrom) != kEntries || (header.code != NM_CLICK && header.code != NM_RCLICK)) return;
  const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
  // A click beside the rows reports item -1 and leaves the number field alone.
  if (click.iItem < 0) return;
  const std::string number = RowText(GetDlgItem(dialog, kEntries), click.iItem, 1);
  SetDlgItemText(dialog, kFaxNumber, number.substr(0, kFaxNumberChars).c_str());
}

INT_PTR SendProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG has stored the run. Messages such as WM_SETFONT arrive earlier and
  // must not reach the handlers, hence the test below.
  auto* run = reinterpret_cast<SendRun*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtr(dialog, GWLP_USERDATA, lparam);
    Open(dialog, *reinterpret_cast<SendRun*>(lparam));
    // FALSE keeps the focus that Open put on the number field; TRUE would let the dialog manager
    // set it to its default control.
    return FALSE;
  }
  if (!run) return FALSE;
  if (msg == WM_COMMAND) return Command(dialog, *run, static_cast<int>(LOWORD(wparam)), static_cast<int>(HIWORD(wparam)));
  if (msg == WM_NOTIFY && lparam) Notice(dialog, *reinterpret_cast<const NMHDR*>(lparam));
  return FALSE;
}

}  // namespace

bool RunSendDialog(RpcClient* client, const std::string& user, const std::string& comment, SendChoice& choice) {
  SendRun run;
  run.client = client;
  run.user = user;
  run.comment = comment;
  run.choice = &choice;
  run.owner = GetForegroundWindow();
  // The call returns only when the dialog has ended, so the run on this stack outlives every
  // message that uses it. A dialog that could not be created gives a result other than IDOK and
  // reads as Cancel.
  return DialogBoxParam(ThisModule(), kSendDialog, run.owner, &SendProc, reinterpret_cast<LPARAM>(&run)) == IDOK;
}

std::string LastFaxNumber() {
  std::lock_guard<std::mutex> hold(g_kept_lock);
  return g_fax_number;
}

std::string LastSearchText() {
  std::lock_guard<std::mutex> hold(g_kept_lock);
  return g_search_text;
}

}  // namespace kovpr
