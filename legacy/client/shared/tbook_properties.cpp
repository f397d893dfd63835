/*
 * Adds a telebook's trace lines to the recipient groups' sheet: opening goes on to the base class,
 * and OK writes the header before tracing it, so the line shows the new values.
 */
#include "legacy/client/shared/tbook_properties.h"

#include "common/xdr/fixed_fields.h"
#include "legacy/rpcclasses/ttrace.h"

using namespace zt::ui;
using ztxdr::FieldText;

CTbookProperties::CTbookProperties(const std::string& caption, CWnd* parent, o_tebu* tbook, TELEBOOK* telebook)
    : CTgroupProperties(caption, parent, tbook, telebook), m_pTbook(tbook), m_pTelebook(telebook) {}

BOOL CTbookProperties::OnInitDialog() {
  ZT_TRACE_METHOD("CTbookProperties::OnCreate");
  return CTgroupProperties::OnInitDialog();
}

void CTbookProperties::OnOK() {
  ZT_TRACE_METHOD("CTbookProperties::OnOk");
  WriteHeader();
  TTrace.tracePrintf(__FILE__, __LINE__, "CTbookProperties::OnOk", T_TRACE::kInfo, "TbookRights %s %s %s",
                     FieldText(m_pTbook->owner_group).c_str(), FieldText(m_pTbook->host).c_str(),
                     FieldText(m_pTbook->owner_user).c_str());
  // Goes straight to CPropertySheet, so nothing that CTgroupProperties might do at OK is run from
  // here.
  CPropertySheet::OnOK();
}
