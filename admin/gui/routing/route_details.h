// The inbound route details: one route of the master with its name (the
// key), comment, the extension and sender TSI it matches, the user and the
// group it delivers to and, from database version 5 on, the poll server and
// poll document. Request: ("RouteName", name) or ("New", anything); reply
// ("Refresh", "-1" or " 0").
//
// User and group are picked in the user and group selections and put on the
// route at once; the save stores them with the rest.
#ifndef ZT_ADMIN_GUI_ROUTING_ROUTE_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_ROUTE_DETAILS_H

#include <string>

#include "admin/gui/shell/details_protocol.h"
#include "admin/model/interfaces/route_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

inline constexpr int kRouteNameChars = 10;
inline constexpr int kRouteCommentChars = 30;
// Installations below interface version 7 keep 10 characters of extension.
inline constexpr int kRouteShortMatchExtChars = 10;
inline constexpr int kRouteMatchExtChars = 20;
inline constexpr int kRouteMatchTSIChars = 20;
inline constexpr int kRoutePollDocumentChars = 20;

class frmRouteDetails : public DetailsProtocolForm {
 public:
  frmRouteDetails();

  zt::ui::Frame* fraRoute = nullptr;
  zt::ui::Label* lblRouteName = nullptr;
  zt::ui::TextBox* edtRouteName = nullptr;
  zt::ui::Frame* fraInbound = nullptr;
  zt::ui::Label* lblComment = nullptr;
  zt::ui::TextBox* edtComment = nullptr;
  zt::ui::Label* lblMatchExt = nullptr;
  zt::ui::TextBox* edtMatchExt = nullptr;
  zt::ui::Label* lblMatchTSI = nullptr;
  zt::ui::TextBox* edtMatchTSI = nullptr;
  zt::ui::Label* lblUser = nullptr;
  zt::ui::TextBox* edtUser = nullptr;
  zt::ui::CommandButton* cmdUserSelection = nullptr;
  zt::ui::Label* lblGroup = nullptr;
  zt::ui::TextBox* edtGroup = nullptr;
  zt::ui::CommandButton* cmdGroupSelection = nullptr;
  zt::ui::Frame* fraPolling = nullptr;
  zt::ui::Label* lblPollServer = nullptr;
  zt::ui::ComboBox* cboPollServer = nullptr;
  zt::ui::Label* lblPollDocument = nullptr;
  zt::ui::TextBox* edtPollDocument = nullptr;

  // Set once, when the form object is first loaded: the installation keeps
  // the short extension.
  bool ShortMatchExtension = false;

  // The route shown; Nothing while the form shows none.
  zt::com::ComPtr<IRoute> ShownRoute;

  // The poll list: "(None)", then the servers that are not remote, from the
  // shared servers view.
  void POLLSERVERComboFill();
  // The selections' choice put on the route and shown; errors are reported
  // and keep the route's target and its field.
  void SelectRouteUser();
  void SelectRouteGroup();

 protected:
  void Design() override;
  void Form_Initialize() override;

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
  void FillCombos() override;
  void ArrangeState(EditState state) override;

 private:
  void DesignInbound();
  void DesignPolling();
  // A caption label and a text field beside it in the container, the field
  // counted and filtered to its maximum length.
  zt::ui::TextBox* AddTextRow(zt::ui::Label*& label, const char* label_name, const char* caption,
                              const char* field_name, int top, int width, zt::ui::Control& container);
  // Whether the poll members exist (database version 5 on); false when the
  // object model cannot tell.
  bool PollingUsable();
  // Selects the entry of the route's poll server, adding one of its own for
  // a server the list does not hold (a remote one).
  void SelectPollServer(IServer* server);
  void DropOwnPollEntries();
};

}  // namespace zt::admin::gui

#endif
