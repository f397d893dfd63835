/*
 * Collects the receivers and options of a send and passes them to Deliver. OnInitDialog shows the
 * values of m_pRecord and fills the lists; the user then gathers receivers, held in m_Receivers in
 * the same order as the rows of m_ReceiverList. OnSend checks the options on a copy of the record,
 * stores it when all is in order, and has ExpandReceivers turn groups into single entries. Groups
 * that gave no receiver travel along in a second list, so Deliver can take account of them.
 */
#include "legacy/client/shared/send_select_dialog.h"

#include <charconv>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/receiver_check.h"
#include "legacy/client/shared/teledialog.h"
#include "legacy/client/shared/tgroup_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {

constexpr UINT kHelpTopic = 2300;
constexpr UINT kInvalidInput = 1217;    // "Ungültige Eingabe"
constexpr UINT kNothingChosen = 1273;   // "Nichts ausgewählt!"
constexpr UINT kTbooksFailed = 1293;
constexpr UINT kEntriesFailed = 1312;
constexpr UINT kGroupsFailed = 1296;
const std::vector<UINT> kEntryTitles = {1358, 1359, 1360, 1361, 1362, 1363};
const std::vector<UINT> kGroupTitles = {1368, 1369};
const std::vector<UINT> kReceiverTitles = {2360, 2361};  // "Empfänger", "Art"
constexpr UINT kKindTexts[] = {2362, 2363, 2364};        // "Eintrag", "Gruppe", "Nummer"

constexpr int kPriorityLowest = 1, kPriorityHighest = 100;
constexpr int kRetriesMost = 99;
constexpr int kTimeTextLimit = 19;  // "31.12.1999 23:59:58"
constexpr short kNetFax = 1, kNetTelex = 2;

// The whole text as a number within the bounds; false when it is none.
bool ParseWithin(const std::string& text, int lowest, int highest, int* value) {
  // from_chars skips no blanks and stops at the first character that is no digit, so "12a" fails
  // at the comparison with end; a number too large for int comes back as an error. With bounds 1
  // and 100, "100" passes and "0" does not. The target may have been overwritten even when the
  // result is false.
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *value);
  return !text.empty() && error == std::errc() && at == end && *value >= lowest && *value <= highest;
}

// A send time as the field shows it and str2time_t reads it back.
std::string TimeText(time_t t) {
  // Local time without the seconds: 23:59:58 shows as "23:59".
  tm local{};
  localtime_r(&t, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
  return text;
}

}  // namespace

// Ties the controls to their handlers. The shortcuts here keep m_nAddFrom at the list last used,
// which is where OnAdd takes its row from.
void CDialogSendSelect::WireCommands() {
  m_nIDHelp = kHelpTopic;
  OnCommandId(IDC_SEND_SEND, [this] { OnSend(); });
  OnCommandId(IDC_SEND_CANCEL, [this] { OnCancel(); });
  // Both network buttons report here; OnNetChange compares with the network in force, so a click
  // on the button already set reloads nothing.
  OnCommandId(IDC_SEND_FAX, [this] { OnNetChange(); });
  OnCommandId(IDC_SEND_TELEX, [this] { OnNetChange(); });
  OnCommandId(IDC_SEND_TBOOK, [this] { OnTbookSelChange(); }, CBN_SELCHANGE);
  OnCommandId(IDC_SEND_ADD, [this] { OnAdd(); });
  OnCommandId(IDC_SEND_REMOVE, [this] { OnRemove(); });
  OnCommandId(IDC_SEND_NEW_ENTRY, [this] { OnNewEntry(); });
  OnCommandId(IDC_SEND_NEW_GROUP, [this] { OnNewGroup(); });
  for (int id : {IDC_SEND_NOW, IDC_SEND_AT, IDC_SEND_NIGHT}) OnCommandId(id, [this] { OnTimeChoice(); });
  // A change of row and a plain click both count as using a list, so clicking a row that is
  // already current is enough to switch OnAdd to that list.
  for (UINT code : {SFTTREEN_CHANGED, SFTTREEN_CLICKED}) {
    OnCommandId(IDC_SEND_ENTRIES, [this] {
      m_nAddFrom = IDC_SEND_ENTRIES;
      m_Blocks.OnClick();
    }, code);
    OnCommandId(IDC_SEND_GROUPS, [this] { m_nAddFrom = IDC_SEND_GROUPS; }, code);
  }
  // Just the entries report scrolling; the group list is filled whole by InitGroups.
  OnCommandId(IDC_SEND_ENTRIES, [this] { m_Blocks.OnScroll(); }, kTreeScrollNotification);
  // The number field is emptied first because OnAdd prefers a typed number to the row. Without
  // this a double click would add the leftover number.
  OnCommandId(IDC_SEND_ENTRIES, [this] {
    m_nAddFrom = IDC_SEND_ENTRIES;
    SetDlgItemText(IDC_SEND_NUMBER, "");
    OnAdd();
  }, SFTTREEN_DBLCLK);
  OnCommandId(IDC_SEND_GROUPS, [this] {
    m_nAddFrom = IDC_SEND_GROUPS;
    SetDlgItemText(IDC_SEND_NUMBER, "");
    OnAdd();
  }, SFTTREEN_DBLCLK);
  OnCommandId(IDC_SEND_RECEIVERS, [this] { OnRemove(); }, SFTTREEN_DBLCLK);
}

BOOL CDialogSendSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnInitDialog");
  CClientDialog::OnInitDialog();
  SendDlgItemMessage(IDC_SEND_COMMENT, EM_LIMITTEXT, kSendCommentLimit);
  // Three characters hold the highest priority, 100, and two the most retries, 99. The bounds
  // themselves are checked in ReadOptions.
  SendDlgItemMessage(IDC_SEND_PRIORITY, EM_LIMITTEXT, 3);
  SendDlgItemMessage(IDC_SEND_RETRIES, EM_LIMITTEXT, 2);
  SendDlgItemMessage(IDC_SEND_TIME, EM_LIMITTEXT, kTimeTextLimit);
#if !defined(ZT_DRIVER_DIALOGS)
  // Only the driver puts a document on a user's desk instead.
  if (CWnd* create = GetDlgItem(IDC_SEND_CREATE)) create->ShowWindow(SW_HIDE);
#endif

  const a_s_rec& record = *m_pRecord;
  CheckRadioButton(IDC_SEND_FAX, IDC_SEND_TELEX, record.net_type == kNetTelex ? IDC_SEND_TELEX : IDC_SEND_FAX);
  SetDlgItemText(IDC_SEND_COMMENT, FieldText(record.comment));
  SetDlgItemText(IDC_SEND_PRIORITY, std::to_string(record.priority));
  SetDlgItemText(IDC_SEND_RETRIES, std::to_string(record.max_repeats));
  // Code 1 is fine, 2 is normal and any other value shows as stored. ReadOptions maps the buttons
  // back to 1, 2 and 0, so the two places must change together.
  CheckRadioButton(IDC_SEND_RES_STORED, IDC_SEND_RES_NORMAL,
                   record.resolution == 1   ? IDC_SEND_RES_FINE
                   : record.resolution == 2 ? IDC_SEND_RES_NORMAL
                                            : IDC_SEND_RES_STORED);
  int when = IDC_SEND_NOW;
  // The night tariff goes before a send time: a record with both shows the night button and leaves
  // the time field unfilled.
  if (record.night_tariff) {
    when = IDC_SEND_NIGHT;
  } else if (record.send_time > 0) {
    when = IDC_SEND_AT;
    SetDlgItemText(IDC_SEND_TIME, TimeText(record.send_time));
  }
  CheckRadioButton(IDC_SEND_NOW, IDC_SEND_NIGHT, when);
  // Brings the time field in step with the button just checked.
  OnTimeChoice();
  CheckDlgButton(IDC_SEND_COVER, m_bCoverpage ? BST_CHECKED : BST_UNCHECKED);

  m_Blocks.FillTelebooks(this, IDC_SEND_TBOOK, kTbooksFailed);
  m_Blocks.m_nFailedMessage = kEntriesFailed;
  m_Entries.SetUpList(this, IDC_SEND_ENTRIES, kSendEntriesKey, kEntryTitles);
  m_Groups.SetUpList(this, IDC_SEND_GROUPS, kSendGroupsKey, kGroupTitles);
  m_ReceiverList.SetUpList(this, IDC_SEND_RECEIVERS, kSendReceiversKey, kReceiverTitles);
  // Takes the network from the radio buttons, which therefore have to be set before this.
  m_Blocks.Restart(IsTelex() ? kNetTelex : kNetFax);
  InitGroups();
  m_Entries.SetFocus();
  return FALSE;
}

void CDialogSendSelect::InitGroups() {
  ZT_TRACE_METHOD("CDialogSendSelect::InitGroups");
  // Emptied before the fetch, so a reload after OnNewGroup does not double the rows, and a failed
  // one leaves no stale groups to choose from.
  m_Groups.Send(SFTTREE_DELETEALL);
  m_pGroups = m_Telebook.getTGroups();
  // Null means failure and is told to the user; a list of size 0 simply shows no rows. The dialog
  // goes on in both cases, since entries and numbers can still be added.
  if (!m_pGroups) {
    AfxMessageBox(kGroupsFailed);
    return;
  }
  for (long i = 0; i < m_pGroups->getSize(); ++i)
    if (const auto* group = static_cast<const o_tgroup*>((*m_pGroups)[i]))
      m_Groups.AppendRow({FieldText(group->group), FieldText(group->name)});
}

BOOL CDialogSendSelect::IsTelex() const { return IsDlgButtonChecked(IDC_SEND_TELEX) == BST_CHECKED; }

void CDialogSendSelect::OnNetChange() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnNetChange");
  const long net = IsTelex() ? kNetTelex : kNetFax;
  if (net != m_Blocks.m_nNetType) m_Blocks.Restart(net);
}

void CDialogSendSelect::OnTbookSelChange() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnTbookSelChange");
  m_Blocks.OnTelebookChoice(this, IDC_SEND_TBOOK);
}

void CDialogSendSelect::OnTimeChoice() {
  // The field can be edited only while the button for a fixed time is checked.
  if (CWnd* field = GetDlgItem(IDC_SEND_TIME)) field->EnableWindow(IsDlgButtonChecked(IDC_SEND_AT) == BST_CHECKED);
}

// Adds to the visible list and to m_Receivers together. OnRemove uses a row number as an index
// into the vector, so neither may grow without the other.
void CDialogSendSelect::AddReceiver(SendReceiver receiver) {
  // Kind and id must both match: a group and a number with the same text are two receivers. A
  // repeat is dropped without a message.
  for (const SendReceiver& known : m_Receivers)
    if (known.kind == receiver.kind && known.id == receiver.id) return;
  // kKindTexts is indexed by the kind, so its order must follow the kinds of SendReceiver. The row
  // is made before the move below, which may leave the id empty.
  const int row = m_ReceiverList.AppendRow({receiver.id, LoadResourceString(kKindTexts[receiver.kind])});
  m_Receivers.push_back(std::move(receiver));
  if (row >= 0) m_ReceiverList.Send(SFTTREE_SETTOP, static_cast<WPARAM>(row));
}

// A typed number goes first and the row of a list is used only when the field is empty. After a
// refusal the text stays in place for correction.
void CDialogSendSelect::OnAdd() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnAdd");
  const std::string number = GetDlgItemText(IDC_SEND_NUMBER);
  if (!number.empty()) {
    // Taken whole or refused: a number cut to fit reaches somebody else.
    if (!IsDialNumber(number)) {
      AfxMessageBox(kInvalidInput, MB_OK);
      GotoDlgCtrl(GetDlgItem(IDC_SEND_NUMBER));
      return;
    }
    AddReceiver({SendReceiver::kNumber, number});
    // Emptied after success, so that the next Add can take a row again.
    SetDlgItemText(IDC_SEND_NUMBER, "");
    return;
  }
  // Anything but the group list counts as the entry list, so entries are the fallback when no list
  // has been touched yet.
  const bool from_groups = m_nAddFrom == IDC_SEND_GROUPS;
  const CSubclassedSftTree& list = from_groups ? m_Groups : m_Entries;
  const int row = list.CurrentRow();
  if (row < 0) {
    AfxMessageBox(kNothingChosen, MB_OK);
    return;
  }
  // Column 0 holds the id in either list. An entry gets its telebook in front, in the form
  // "telebook:entry" that the receiver check accepts, because an entry id alone would not say
  // which telebook it is from.
  if (from_groups) AddReceiver({SendReceiver::kGroup, list.CellText(row, 0)});
  else AddReceiver({SendReceiver::kEntry, std::string(m_Blocks.Telebook()) + ":" + list.CellText(row, 0)});
}

void CDialogSendSelect::OnRemove() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnRemove");
  const int row = m_ReceiverList.CurrentRow();
  // The upper bound protects the erase below, which must not be given a position past the end.
  if (row < 0 || row >= static_cast<int>(m_Receivers.size())) {
    AfxMessageBox(kNothingChosen, MB_OK);
    return;
  }
  // The same index leaves the vector and the list, which keeps the later rows and receivers
  // aligned.
  m_Receivers.erase(m_Receivers.begin() + row);
  m_ReceiverList.Send(SFTTREE_DELETEROW, static_cast<WPARAM>(row));
}

void CDialogSendSelect::OnNewEntry() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnNewEntry");
  o_tebul entry{};
  // The new entry starts with the network now chosen.
  entry.net_type = IsTelex() ? kNetTelex : kNetFax;
  // The editor gets just a pointer to the text, so this string has to live until DoModal is back.
  const std::string tbook = m_Blocks.Telebook();
  CDialogTeledialog dialog(this, &entry, tbook.c_str(), &m_Telebook, TRUE);
  dialog.DoModal();
  // Reloaded however the editor ended, as its result is not looked at; the network stays the same.
  m_Blocks.Restart(m_Blocks.m_nNetType);
}

void CDialogSendSelect::OnNewGroup() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnNewGroup");
  CDialogTelGroup editor(this, nullptr);
  editor.DoModal();
  // Fetched again even after a cancelled editor, since the result of DoModal is not examined.
  InitGroups();
}

// Checks first and writes afterwards: the record is untouched until the three checks have passed.
// The first bad field gets the message and the focus, and the fields after it are not looked at.
BOOL CDialogSendSelect::ReadOptions(a_s_rec& record) {
  ZT_TRACE_METHOD("CDialogSendSelect::ReadOptions");
  const auto refuse = [this](int id) {
    AfxMessageBox(kInvalidInput, MB_OK);
    GotoDlgCtrl(GetDlgItem(id));
    return FALSE;
  };
  int priority = 0, retries = 0;
  if (!ParseWithin(GetDlgItemText(IDC_SEND_PRIORITY), kPriorityLowest, kPriorityHighest, &priority))
    return refuse(IDC_SEND_PRIORITY);
  if (!ParseWithin(GetDlgItemText(IDC_SEND_RETRIES), 0, kRetriesMost, &retries)) return refuse(IDC_SEND_RETRIES);
  // Stays 0 for sending now or at night, which OnInitDialog reads as no fixed time.
  time_t when = 0;
  if (IsDlgButtonChecked(IDC_SEND_AT) == BST_CHECKED) {
    when = str2time_t(GetDlgItemText(IDC_SEND_TIME).c_str());
    // A result of 0 or below is refused: stored, it would read as no fixed time at all.
    if (when <= 0) return refuse(IDC_SEND_TIME);
  }
  record.net_type = IsTelex() ? kNetTelex : kNetFax;
  record.priority = static_cast<short>(priority);
  record.max_repeats = static_cast<short>(retries);
  record.resolution = IsDlgButtonChecked(IDC_SEND_RES_FINE) == BST_CHECKED     ? 1
                      : IsDlgButtonChecked(IDC_SEND_RES_NORMAL) == BST_CHECKED ? 2
                                                                               : 0;
  record.send_time = static_cast<int32_t>(when);
  record.night_tariff = IsDlgButtonChecked(IDC_SEND_NIGHT) == BST_CHECKED ? TRUE : FALSE;
  // One more than the limit of the edit field, for the terminating null.
  char comment[kSendCommentLimit + 1] = {};
  GetDlgItemText(IDC_SEND_COMMENT, comment, sizeof comment);
  SetFieldText(record.comment, comment);
  return TRUE;
}

// Turns the chosen receivers into plain ids in the order of choice. Entries and numbers pass as
// they are; a group is replaced by its members. Groups that could not be read or had no fitting
// member land in failed, and the others are still worked through.
std::vector<std::string> CDialogSendSelect::ExpandReceivers(bool telex, std::vector<std::string>& failed) {
  ZT_TRACE_METHOD("CDialogSendSelect::ExpandReceivers");
  std::vector<std::string> receivers;
  // A receiver named twice (an entry also in a group, a member of two
  // groups) gets the document once.
  std::set<std::string> taken;
  // The set finds repeats while the vector keeps the order. With entry A chosen first and then a
  // group of B and A, the result is A, B.
  const auto take = [&](const std::string& id) {
    if (!taken.insert(id).second) return false;
    receivers.push_back(id);
    return true;
  };
  for (const SendReceiver& receiver : m_Receivers) {
    if (receiver.kind != SendReceiver::kGroup) {
      take(receiver.id);
      continue;
    }
    PTRLIST* members = m_Telebook.getTGroupEntries(receiver.id.c_str(), 1);
    // Null is a failed fetch; the group is noted and the remaining receivers still get their turn.
    if (!members) {
      failed.push_back(receiver.id);
      continue;
    }
    // The member records go with the next list call: their ids first.
    std::vector<std::pair<std::string, std::string>> ids;
    // Copied as strings because getTBookEntry below is called inside the loop over the members,
    // when the records may no longer be there.
    for (long i = 0; i < members->getSize(); ++i)
      if (const auto* member = static_cast<const o_tgroupl*>((*members)[i]))
        ids.emplace_back(FieldText(member->member.tebu), FieldText(member->member.entry));
    bool any = false;
    for (const auto& [tebu, id] : ids) {
      const o_tebul* entry = m_Telebook.getTBookEntry(tebu.c_str(), id.c_str(), 1);
      // A missing entry may show as a null pointer or as a record with an empty id. It is traced
      // and skipped, and the rest of the group still counts.
      if (!entry || entry->entry[0] == '\0') {
        TTrace.tracePrintf(__FILE__, __LINE__, "CDialogSendSelect::ExpandReceivers", T_TRACE::kWarning,
                           "member %s:%s of group %s does not exist", tebu.c_str(), id.c_str(), receiver.id.c_str());
        continue;
      }
      // A fax send takes fax entries only, while a telex send takes members of either network.
      // Entries chosen directly, outside a group, do not pass this test.
      if (!telex && entry->net_type != kNetFax) continue;
      // Set even when take finds the id a repeat. A group whose members were all chosen before is
      // served already and must not be reported as failed.
      any = true;
      take(tebu + ":" + id);
    }
    // Nothing goes to a group without a member of the send's kind: the
    // person is told so rather than left to think it was sent.
    if (!any) failed.push_back(receiver.id);
  }
  return receivers;
}

void CDialogSendSelect::OnSend() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnSend");
  // Works on a copy, so a refused field or an empty receiver list leaves the caller's record as it
  // was.
  a_s_rec record = *m_pRecord;
  if (!ReadOptions(record)) return;
  if (m_Receivers.empty()) {
    AfxMessageBox(kNothingChosen, MB_OK);
    return;
  }
  *m_pRecord = record;
  // Stored along with the record once nothing can be refused any more; up to here the member keeps
  // its old value.
  m_bCoverpage = IsDlgButtonChecked(IDC_SEND_COVER) == BST_CHECKED ? TRUE : FALSE;
  BeginWaitCursor();
  std::vector<std::string> failed;
  // The network comes from the record just read, so the members are filtered by what is really
  // being sent.
  const std::vector<std::string> receivers = ExpandReceivers(record.net_type == kNetTelex, failed);
  EndWaitCursor();
  // Called even when receivers is empty, as when the only group chosen had no fitting member;
  // failed then names that group. The dialog is not closed here.
  Deliver(receivers, failed);
}

// Stores the column widths of the three lists before it ends the dialog. A way out that called
// EndDialog directly would lose them.
void CDialogSendSelect::EndWith(int result) {
  m_Entries.WriteColumnWidths(kSendEntriesKey);
  m_Groups.WriteColumnWidths(kSendGroupsKey);
  m_ReceiverList.WriteColumnWidths(kSendReceiversKey);
  EndDialog(result);
}

void CDialogSendSelect::OnCancel() {
  ZT_TRACE_METHOD("CDialogSendSelect::OnCancel");
  // Options typed since the last accepted send are dropped, because m_pRecord is written in OnSend
  // alone.
  EndWith(IDC_SEND_CANCEL);
}
