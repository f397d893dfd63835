// The route details' poll server list: the installation's servers that are
// not remote, and an entry of its own for a route whose poll server is
// remote, so that such a route can be opened and saved with its server
// unchanged.
#include "admin/gui/listview/list_rows.h"
#include "admin/gui/routing/route_details.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"

namespace zt::admin::gui {
namespace {

// The item data of an entry the list holds for one route only.
constexpr std::intptr_t kOwnPollEntry = 1;

std::string PollEntryText(IServer* server) {
  return ServerDisplayText(TextProperty(server, &IServer::get_Comment), HostNameOf(server));
}

}  // namespace

void frmRouteDetails::POLLSERVERComboFill() {
  ShowBusyPointer();
  struct DefaultPointer {
    ~DefaultPointer() { ShowDefaultPointer(); }
  } restore;
  // A retried fill starts the list over.
  RunTrapped([&] {
    Step([&] {
      cboPollServer->Clear();
      cboPollServer->AddItem(Label("(None)"));
      IServersView& view = ServersView();
      for (auto server = Object<IServer>(&view, &IServersView::get_GetFirst); server;
           server = Object<IServer>(&view, &IServersView::get_GetNext)) {
        if (Value<LONG>(server.Get(), &IServer::get_IsRemote) == 0) cboPollServer->AddItem(PollEntryText(server.Get()));
      }
    });
  });
}

void frmRouteDetails::DropOwnPollEntries() {
  for (int i = cboPollServer->ListCount() - 1; i >= 0; --i)
    if (cboPollServer->ItemData(i) == kOwnPollEntry) cboPollServer->RemoveItem(i);
}

void frmRouteDetails::SelectPollServer(IServer* server) {
  DropOwnPollEntries();
  const std::string text = server ? PollEntryText(server) : Label("(None)");
  for (int i = 0; i < cboPollServer->ListCount(); ++i) {
    if (cboPollServer->List(i) != text) continue;
    cboPollServer->ListIndex(i);
    return;
  }
  cboPollServer->AddItem(text);
  cboPollServer->ItemData(cboPollServer->NewIndex(), kOwnPollEntry);
  cboPollServer->ListIndex(cboPollServer->NewIndex());
}

}  // namespace zt::admin::gui
