/*
 * Offers the installation's user servers in a modal list and turns the row picked into a server
 * object. SelectServer writes the current host into gParameters and shows the one shared form;
 * StartUp fills the list and reads that pair to preselect a row. HandBack then overwrites
 * gParameters with the reply, which SelectServer takes and looks up by host name. Request and
 * reply both keep the host at index 1, so the three must change together.
 */
#include "admin/gui/system/frm_server_selection.h"

#include <vector>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/selection_reading.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

}  // namespace

frmServerSelection& ServerSelection() {
  static frmServerSelection form;
  return form;
}

void frmServerSelection::Design() {
  Caption("Server Selection");
  Move(0, 0, 6180, 4140);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  lvServers = DesignList("lvServers", {60, 120, 5940, 3060});
  DesignButtons({60, 3300, 1215, 375}, {3525, 3300, 2475, 375});
}

void frmServerSelection::ListColumns() {
  SetColumns({{"ServerName", "ServerView", "ServerName"}, {"ServerComment", "ServerView", "ServerComment"}});
}

void frmServerSelection::ServersListViewFill() {
  ShowBusyPointer();
  RunTrapped([&] {
    Step([&] { lvServers->Clear(); });
    IServersView* view = nullptr;
    Step([&] { view = &ServersView(); });
    ComPtr<IServer> server;
    Step([&] { server = Object<IServer>(view, &IServersView::get_GetFirst); });
    while (server) {
      // The return leaves only this step, so a server without the user role is skipped and the
      // walk still goes on.
      Step([&] {
        if (Value(server.Get(), &IServer::get_IsUserServer) == 0) return;
        const std::string host = HostNameOf(server.Get());
        AppendRow(*lvServers, {host, host, {TextProperty(server.Get(), &IServer::get_Comment)}, {}, "Server"});
      });
      // A step of its own, so that repeating a failed advance does not add the row above twice.
      Step([&] { server = Object<IServer>(view, &IServersView::get_GetNext); });
    }
  });
  ShowDefaultPointer();
}

void frmServerSelection::StartUp() {
  ServersListViewFill();
  SetEditState(kSelectionLoaded);
  // The current choice is shown, but OK stays as the fill left it.
  if (gParameters.size() < 2 || gParameters[1].Key != "HostName") return;
  ListItem* row = lvServers->FindItem(gParameters[1].Value);
  if (!row) return;
  lvServers->SelectedItem(row);
  row->EnsureVisible();
}

void frmServerSelection::HandBack() {
  ListItem* row = lvServers->SelectedItem();
  gParameters.assign(2, {});
  gParameters[0] = {"Refresh", mRefresh ? "-1" : "0"};
  gParameters[1] = {"HostName", row ? row->Text() : ""};
}

bool SelectServer(Form& owner, IServer* current, ComPtr<IServer>& chosen) {
  gParameters.assign(2, {});
  // For a null server the pair stays empty, its key fails StartUp's test and no row is
  // preselected.
  if (current) gParameters[1] = {"HostName", HostNameOf(current)};
  ServerSelection().Show(vbModal, &owner);
  const std::vector<ParameterPair> reply = TakeReply(2);
  if (!Confirmed(reply)) return false;
  // Cancel has returned by now with chosen untouched; from here on a failed look-up no longer
  // leaves the old server in it.
  chosen.Reset();
  if (reply[1].Value == Label("(None)")) return true;
  OwnedBstr host(BstrFromUtf8(reply[1].Value));
  CheckHresult(Object<IServers>(&Root(), &IAdministrator::get_Servers)->get_Item(host.b, chosen.Put()));
  return true;
}

}  // namespace zt::admin::gui
