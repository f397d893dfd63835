/*
 * Shows three rights pages over a record's header and copies their values back on OK. Both public
 * constructors reduce their record to a RightsHeader of pointers into it, so the remaining code
 * does not depend on the record type. OnInitDialog reads through these pointers and WriteHeader
 * writes through them, so the record must outlive the sheet.
 */
#include "legacy/client/shared/tgroup_properties.h"

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/client_context.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

// The pointers carry the array sizes, so a record whose fields differ from 36, 11, 11 and 3
// characters does not compile.
template <typename Record>
RightsHeader HeaderOf(Record* record) {
  return {&record->host, &record->owner_user, &record->owner_group, &record->permissions};
}

}  // namespace

CTgroupProperties::CTgroupProperties(const std::string& caption, CWnd* parent, RightsHeader header)
    : CPropertySheet(caption, parent), m_Header(header) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_psh.dwFlags &= ~PSH_HASHELP;
  AddPage(&m_CommonPage);
  AddPage(&m_GroupPage);
  AddPage(&m_OwnerPage);
}

CTgroupProperties::CTgroupProperties(const std::string& caption, CWnd* parent, o_tgroup* record, TELEBOOK*)
    : CTgroupProperties(caption, parent, HeaderOf(record)) {}

CTgroupProperties::CTgroupProperties(const std::string& caption, CWnd* parent, o_tebu* record, TELEBOOK*)
    : CTgroupProperties(caption, parent, HeaderOf(record)) {}

CTgroupProperties::~CTgroupProperties() = default;

BOOL CTgroupProperties::OnInitDialog() {
  ZT_TRACE_METHOD("CTgroupProperties::OnCreate");
  ZENTRA* session = g_pMainSession;
  if (!session) {
    m_pOwnSession = std::make_unique<ZENTRA>();
    session = m_pOwnSession.get();
  }
  const char* rights = *m_Header.rights;
  // The tabs run against the byte order: the first takes rights[2], the last rights[0]. The
  // temporary texts passed here last only for the call, which is enough because Init copies them.
  m_CommonPage.Init(static_cast<unsigned char>(rights[2]));
  m_GroupPage.Init(static_cast<unsigned char>(rights[1]), session->getUserGroups(), FieldText(*m_Header.group).c_str());
  m_OwnerPage.Init(static_cast<unsigned char>(rights[0]), session->getUserList(), FieldText(*m_Header.server).c_str(),
                   FieldText(*m_Header.owner).c_str());
  CenterWindow();
  SetDlgItemText(IDOK, LoadResourceString(kSheetOkText));
  SetDlgItemText(IDCANCEL, LoadResourceString(kSheetCancelText));
  for (int id : {ID_APPLY_NOW, IDHELP})
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  return TRUE;
}

void CTgroupProperties::OnOK() {
  ZT_TRACE_METHOD("CTgroupProperties::OnOk");
  // Comes before the base call ends the sheet, while the pages' controls can still be read.
  WriteHeader();
  CPropertySheet::OnOK();
}

void CTgroupProperties::WriteHeader() {
  char* rights = *m_Header.rights;
  m_OwnerPage.GetData(&rights[0], *m_Header.server, *m_Header.owner);
  m_GroupPage.GetData(&rights[1], *m_Header.group);
  m_CommonPage.GetData(&rights[2]);
}
