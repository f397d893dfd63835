#include "admin/gui/users/user_servers_combo.h"

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"

namespace zt::admin::gui {

void SERVERComboFill(zt::ui::ComboBox& combo) {
  ShowBusyPointer();
  struct DefaultPointer {
    ~DefaultPointer() { ShowDefaultPointer(); }
  } restore;
  combo.Clear();
  IServersView& view = ServersView();
  for (auto server = Object<IServer>(&view, &IServersView::get_GetFirst); server;
       server = Object<IServer>(&view, &IServersView::get_GetNext)) {
    if (Value<LONG>(server.Get(), &IServer::get_IsUserServer) == 0) continue;
    combo.AddItem(ServerDisplayText(TextProperty(server.Get(), &IServer::get_Comment), HostNameOf(server.Get())));
  }
}

}  // namespace zt::admin::gui
