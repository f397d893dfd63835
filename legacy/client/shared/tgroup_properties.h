// The rights sheet of a recipient group (and, with the same pages, of a
// telebook): tabs "Allgemein", "Gruppe", "Besitzer" over the header's
// everyone byte, owner group and its byte, owner and the owner's byte. Only
// OK writes into the record; storing it on the server is the caller's.
#ifndef ZT_LEGACY_CLIENT_SHARED_TGROUP_PROPERTIES_H
#define ZT_LEGACY_CLIENT_SHARED_TGROUP_PROPERTIES_H

#include <memory>
#include <string>

#include "common/xdr/telebook_records.h"
#include "legacy/client/shared/tgroup_pages.h"

class TELEBOOK;
class ZENTRA;

inline constexpr UINT kSheetOkText = 514;      // "OK"
inline constexpr UINT kSheetCancelText = 515;  // "Abbrechen"

// The header fields the sheet edits, where the record keeps them.
struct RightsHeader {
  char (*server)[36];
  char (*owner)[11];
  char (*group)[11];
  char (*rights)[3];  // owner, owner group, everyone
};

class CTgroupProperties : public zt::ui::CPropertySheet {
 public:
  // The telebook object is accepted for the callers' sake and not used.
  CTgroupProperties(const std::string& caption, zt::ui::CWnd* parent, o_tgroup* record, TELEBOOK* telebook = nullptr);
  CTgroupProperties(const std::string& caption, zt::ui::CWnd* parent, o_tebu* record, TELEBOOK* telebook = nullptr);
  ~CTgroupProperties() override;

  CTgroupCommonPage m_CommonPage;
  CTgroupGroupPage m_GroupPage;
  CTgroupOwnerPage m_OwnerPage;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // What OK writes: each page's part of the header into the record.
  void WriteHeader();

 private:
  CTgroupProperties(const std::string& caption, zt::ui::CWnd* parent, RightsHeader header);
  RightsHeader m_Header;
  // Asks for the lists when the program has no main frame's session.
  std::unique_ptr<ZENTRA> m_pOwnSession;
};

#endif
