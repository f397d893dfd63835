/*
 * Fills a combo box with the display texts of servers picked from the shared servers view. The two
 * public functions differ only in the flag getter and wanted value they hand to one common filler,
 * which walks the view from get_GetFirst through get_GetNext until no server comes back.
 */
#include "admin/gui/users/user_servers_combo.h"

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"

namespace zt::admin::gui {
namespace {

// The servers of the view whose flag has the wanted value.
void ServersComboFill(zt::ui::ComboBox& combo, HRESULT (IServer::*flag)(LONG*), bool wanted) {
  ShowBusyPointer();
  // The destructor brings the pointer back on every way out, also when reading a server throws.
  struct DefaultPointer {
    ~DefaultPointer() { ShowDefaultPointer(); }
  } restore;
  combo.Clear();
  IServersView& view = ServersView();
  for (auto server = Object<IServer>(&view, &IServersView::get_GetFirst); server;
       server = Object<IServer>(&view, &IServersView::get_GetNext)) {
    // The flag is a LONG, so it is reduced to zero or non-zero before it is compared with the
    // bool.
    if ((Value<LONG>(server.Get(), flag) != 0) != wanted) continue;
    combo.AddItem(ServerDisplayText(TextProperty(server.Get(), &IServer::get_Comment), HostNameOf(server.Get())));
  }
}

}  // namespace

void SERVERComboFill(zt::ui::ComboBox& combo) { ServersComboFill(combo, &IServer::get_IsUserServer, true); }

void ReachableServersComboFill(zt::ui::ComboBox& combo) { ServersComboFill(combo, &IServer::get_IsOffline, false); }

}  // namespace zt::admin::gui
