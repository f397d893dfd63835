/*
 * Moves rights bytes, an owner group and an owner between a caller's fields and three property
 * pages of check boxes and drop-down lists. Init stores the values in members and calls Apply at
 * once if the window exists; otherwise the base's OnInitDialog calls Apply when the window is
 * made. GetData reads the controls if there is a window and otherwise hands back the stored
 * values, so a page that was not opened changes nothing. Init therefore has to run before GetData.
 */
#include "legacy/client/shared/tgroup_pages.h"

#include <strings.h>

#include <cstring>

#include "common/xdr/fixed_fields.h"
#include "common/xdr/install_records.h"
#include "common/xdr/user_records.h"
#include "legacy/rpcclasses/ttrace.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

constexpr UINT kCommonHelp = 9300;
constexpr UINT kGroupHelp = 9200;
constexpr UINT kOwnerHelp = 9400;

// The first entry that is the wanted text, without regard to case; with an
// empty one the first entry. A stored name that only begins another entry's
// name must not pick that other group or user.
int FindChoice(const std::vector<std::string>& entries, const std::string& wanted) {
  // The result goes straight to CB_SETCURSEL, where -1 leaves nothing selected. With the entries
  // "sales" and "sales2", "SALES" gives 0 and "sale" gives -1.
  if (entries.empty()) return -1;
  if (wanted.empty()) return 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (strcasecmp(entries[i].c_str(), wanted.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

CTgroupRightsPage::CTgroupRightsPage(UINT template_id, int first_box, UINT help_topic)
    : CPropertyPage(template_id), m_nFirstBox(first_box) {
  m_nIDHelp = help_topic;
}

BOOL CTgroupRightsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // From here on Init writes to the controls and GetData reads them, so this must not be set
  // before the window and its boxes exist.
  m_bCreated = true;
  Apply();
  return TRUE;
}

void CTgroupRightsPage::SetBoxes(unsigned char rights) {
  // The box ids must be consecutive, lowest bit first: rights 5 (bits 0 and 2) ticks m_nFirstBox
  // and m_nFirstBox + 2. Bits 6 and 7 have no box.
  for (int bit = 0; bit < kRightsBits; ++bit)
    CheckDlgButton(m_nFirstBox + bit, (rights >> bit) & 1 ? BST_CHECKED : BST_UNCHECKED);
}

unsigned char CTgroupRightsPage::BoxesByte() const {
  unsigned char rights = 0;
  // The byte is built from 0, not from m_nRights: with boxes 0, 1 and 3 ticked it is 1 | 2 | 8 =
  // 11.
  for (int bit = 0; bit < kRightsBits; ++bit)
    if (IsDlgButtonChecked(m_nFirstBox + bit) == BST_CHECKED) rights |= static_cast<unsigned char>(1 << bit);
  return rights;
}

void CTgroupRightsPage::FillChoice(int id, const std::vector<std::string>& entries, const std::string& wanted) {
  // Apply can run again after a later Init; without the reset the entries would be added twice.
  SendDlgItemMessage(id, CB_RESETCONTENT);
  for (const std::string& entry : entries) SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  // FindChoice counts in the vector, so the drop-down list must keep the order in which the
  // entries were added; a sorted one would select a different entry.
  SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(FindChoice(entries, wanted)));
}

std::string CTgroupRightsPage::ChosenText(int id) {
  const LRESULT chosen = SendDlgItemMessage(id, CB_GETCURSEL);
  // CB_GETCURSEL gives CB_ERR, a negative value, when nothing is selected.
  if (chosen < 0) return "";
  const LRESULT length = SendDlgItemMessage(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen));
  if (length < 0) return "";
  // CB_GETLBTEXTLEN does not count the terminating zero that CB_GETLBTEXT also writes, hence the
  // extra character.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendDlgItemMessage(id, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text.data()));
  // Cuts the terminator off again, so that comparing and splitting the text see only its
  // characters.
  text.resize(strnlen(text.c_str(), text.size()));
  return text;
}

// ------------------------------------------------------------------ everyone

CTgroupCommonPage::CTgroupCommonPage() : CTgroupRightsPage(IDD_TGROUP_COMMON, IDC_COMMON_FIRST_BOX, kCommonHelp) {}

void CTgroupCommonPage::Init(unsigned char rights) {
  ZT_TRACE_METHOD("CTgroupCommonPage::Init");
  TTrace.tracePrintf(__FILE__, __LINE__, "CTgroupCommonPage::Init", T_TRACE::kInfo, "CommonRights %c", rights);
  m_nRights = rights;
  if (m_bCreated) Apply();
}

void CTgroupCommonPage::Apply() { SetBoxes(m_nRights); }

void CTgroupCommonPage::GetData(char* rights) {
  ZT_TRACE_METHOD("CTgroupCommonPage::GetData");
  // Unlike the other two pages, this one does not store what it read; m_nRights keeps the value
  // from Init.
  const unsigned char byte = m_bCreated ? BoxesByte() : m_nRights;
  *rights = static_cast<char>(byte);
  TTrace.tracePrintf(__FILE__, __LINE__, "CTgroupCommonPage::GetData", T_TRACE::kInfo, "CommonRights %c", byte);
}

// --------------------------------------------------------------- owner group

CTgroupGroupPage::CTgroupGroupPage() : CTgroupRightsPage(IDD_TGROUP_GROUP, IDC_GROUP_FIRST_BOX, kGroupHelp) {}

void CTgroupGroupPage::Init(unsigned char rights, PTRLIST* groups, const char* group) {
  ZT_TRACE_METHOD("CTgroupGroupPage::Init");
  m_nRights = rights;
  // At most 10 characters are read, so a field without a terminating zero is no problem; a null
  // pointer counts as an empty name.
  m_strGroup = group ? std::string(group, strnlen(group, 10)) : "";
  TTrace.tracePrintf(__FILE__, __LINE__, "CTgroupGroupPage::Init", T_TRACE::kInfo, "GroupRights %s", m_strGroup.c_str());
  m_Groups.clear();
  // A null list counts as an empty one and null elements are skipped. The names are copied, so the
  // page does not need the list after Init.
  for (long i = 0; groups && i < groups->getSize(); ++i)
    if (const auto* element = static_cast<const o_group*>((*groups)[i])) m_Groups.push_back(FieldText(element->name));
  if (m_bCreated) Apply();
}

void CTgroupGroupPage::Apply() {
  // An empty group name selects the first group, and GetData then returns that one once the window
  // exists.
  FillChoice(IDC_GROUP_CHOICE, m_Groups, m_strGroup);
  SetBoxes(m_nRights);
}

void CTgroupGroupPage::GetData(char* rights, char group[11]) {
  ZT_TRACE_METHOD("CTgroupGroupPage::GetData");
  if (m_bCreated) {
    m_strGroup = ChosenText(IDC_GROUP_CHOICE).substr(0, 10);
    m_nRights = BoxesByte();
  }
  *rights = static_cast<char>(m_nRights);
  // Clearing all 11 bytes and copying at most 10 keeps the field terminated and leaves nothing of
  // a longer old name behind.
  std::memset(group, 0, 11);
  std::memcpy(group, m_strGroup.data(), m_strGroup.size() < 10 ? m_strGroup.size() : 10);
  TTrace.tracePrintf(__FILE__, __LINE__, "CTgroupGroupPage::GetData", T_TRACE::kInfo, "GroupRights %s", m_strGroup.c_str());
}

// --------------------------------------------------------------------- owner

CTgroupOwnerPage::CTgroupOwnerPage() : CTgroupRightsPage(IDD_TGROUP_OWNER, IDC_OWNER_FIRST_BOX, kOwnerHelp) {}

void CTgroupOwnerPage::Init(unsigned char rights, PTRLIST* users, const char* server, const char* owner) {
  ZT_TRACE_METHOD("CTgroupOwnerPage::Init");
  m_nRights = rights;
  m_strServer = server ? std::string(server, strnlen(server, 35)) : "";
  m_strOwner = owner ? std::string(owner, strnlen(owner, 10)) : "";
  TTrace.tracePrintf(__FILE__, __LINE__, "CTgroupOwnerPage::Init", T_TRACE::kInfo, "Rights %s %s", m_strServer.c_str(), m_strOwner.c_str());
  m_Users.clear();
  for (long i = 0; users && i < users->getSize(); ++i)
    if (const auto* user = static_cast<const o_user_rec*>((*users)[i]))
      m_Users.push_back(FieldText(user->HostName) + ":" + FieldText(user->UserName));
  if (m_bCreated) Apply();
}

// The lone ":" is needed because FindChoice would take the first user for an empty text; it equals
// no entry that has a server or a user name.
void CTgroupOwnerPage::Apply() {
  // No owner to look for: nothing is chosen, so OK keeps the old one.
  FillChoice(IDC_OWNER_CHOICE, m_Users, m_strOwner.empty() && m_strServer.empty() ? ":" : m_strServer + ":" + m_strOwner);
  SetBoxes(m_nRights);
}

void CTgroupOwnerPage::GetData(char* rights, char server[36], char owner[11]) {
  ZT_TRACE_METHOD("CTgroupOwnerPage::GetData");
  TTrace.tracePrintf(__FILE__, __LINE__, "CTgroupOwnerPage::GetData", T_TRACE::kInfo, "Rights");
  if (m_bCreated) {
    const std::string chosen = ChosenText(IDC_OWNER_CHOICE);
    // Without a selection the text is empty and has no colon, so the stored owner stays.
    // "srv1:anna" is split at position 4 into "srv1" and "anna".
    if (const size_t colon = chosen.find(':'); colon != std::string::npos) {
      m_strServer = chosen.substr(0, colon).substr(0, 35);
      m_strOwner = chosen.substr(colon + 1).substr(0, 10);
    }
    m_nRights = BoxesByte();
  }
  *rights = static_cast<char>(m_nRights);
  // The copies below need no length check of their own: Init and the split above both limit the
  // texts to 35 and 10 characters, which leaves room for the terminating zero.
  std::memset(server, 0, 36);
  std::memcpy(server, m_strServer.data(), m_strServer.size());
  std::memset(owner, 0, 11);
  std::memcpy(owner, m_strOwner.data(), m_strOwner.size());
}
