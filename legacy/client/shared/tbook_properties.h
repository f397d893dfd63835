// The rights sheet of a telebook: the recipient groups' sheet over the
// telebook's header, with the telebook's own trace line at OK. Only OK
// writes into the record (result IDOK); cancel leaves it (IDCANCEL).
#ifndef ZT_LEGACY_CLIENT_SHARED_TBOOK_PROPERTIES_H
#define ZT_LEGACY_CLIENT_SHARED_TBOOK_PROPERTIES_H

#include <string>

#include "legacy/client/shared/tgroup_properties.h"

class CTbookProperties : public CTgroupProperties {
 public:
  // The telebook object is kept for the callers' sake and not used.
  CTbookProperties(const std::string& caption, zt::ui::CWnd* parent, o_tebu* tbook, TELEBOOK* telebook);

  o_tebu* m_pTbook;
  TELEBOOK* m_pTelebook;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

#endif
