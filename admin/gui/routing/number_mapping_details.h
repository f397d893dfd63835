// The number mapping details: one rule of the installation's number
// rewriting, a match string (the key) and its replacement. Every rule lives
// in the root's one list, which a save writes whole. The main window opens
// it with ("NumMapMatch", match) or ("New", ...).
#ifndef ZT_ADMIN_GUI_ROUTING_NUMBER_MAPPING_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_NUMBER_MAPPING_DETAILS_H

#include <string>

#include "admin/gui/shell/details_protocol.h"
#include "admin/model/interfaces/number_mapping_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

inline constexpr int kMatchChars = 20;
inline constexpr int kReplaceChars = 20;

class frmNumberMappingsDetails : public DetailsProtocolForm {
 public:
  frmNumberMappingsDetails();

  zt::ui::Label* lblMatch = nullptr;
  zt::ui::TextBox* edtMatch = nullptr;
  zt::ui::Label* lblReplace = nullptr;
  zt::ui::TextBox* edtReplace = nullptr;

 protected:
  void Design() override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ReleaseObject() override;
  void AddObject() override;
  bool StoreObject() override;

 private:
  zt::com::ComPtr<INumberMapping> mMapping;
};

}  // namespace zt::admin::gui

#endif
