// The inbound route details: which user, group or poll document an
// incoming document is routed to. The main window opens it with
// ("RouteName", name) or ("New", ...).
#ifndef ZT_ADMIN_GUI_ROUTING_ROUTE_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_ROUTE_DETAILS_H

#include <string>

#include "admin/gui/shell/details_protocol.h"
#include "admin/model/interfaces/route_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

inline constexpr int kRouteNameChars = 10;

class frmRouteDetails : public DetailsProtocolForm {
 public:
  frmRouteDetails();

  zt::ui::Frame* fraRoute = nullptr;
  zt::ui::Label* lblRouteName = nullptr;
  zt::ui::TextBox* edtRouteName = nullptr;
  zt::ui::Frame* fraGeneralData = nullptr;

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

 private:
  zt::com::ComPtr<IRoute> mRoute;
};

}  // namespace zt::admin::gui

#endif
