/*
 * Finds the server a list fill works on and puts finished rows into the list view. A fill knows
 * its server by the text of a tree node: FindServer walks up from the selected node, and
 * StoredServer looks that host up among the root's servers through ServerItem. FindServer and
 * SetEnd run their calls as steps, while the free functions here let an error reach their caller.
 */
#include "admin/gui/listview/list_rows.h"

#include "admin/gui/shell/globals.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/tree_view.h"

namespace zt::admin::gui {

using zt::com::ComPtr;

void ListFill::SetEnd(LONG end_items) {
  Step([&] { zt::ui::CheckHresult(target_.loader.put_EndItems(end_items)); });
}

namespace {
zt::ui::Node* NodeAbove(zt::ui::Node* node, int levels_up) {
  // The node test ends the walk at null when nothing is selected or the top is passed; levels_up 0
  // gives the node itself.
  for (int i = 0; node && i < levels_up; ++i) node = node->Parent();
  return node;
}
}  // namespace

std::string ListFill::NodeText(int levels_up) const {
  zt::ui::Node* node = NodeAbove(target_.selected, levels_up);
  return node ? node->Text() : std::string();
}

std::string ListFill::NodeKey(int levels_up) const {
  zt::ui::Node* node = NodeAbove(target_.selected, levels_up);
  return node ? node->Key() : std::string();
}

ComPtr<IServer> ListFill::FindServer(int levels_up) {
  const std::string host = NodeText(levels_up);
  ComPtr<IServer> server;
  Step([&] { server = StoredServer(host); });
  if (!server) SetEnd(kNoMoreItems);
  return server;
}

std::string HostNameOf(IServer* server) { return TextProperty(server, &IServer::get_HostName); }

ComPtr<IServer> ServerItem(const std::string& host) {
  ComPtr<IServer> server;
  ComPtr<IServers> servers = Object<IServers>(&Root(), &IAdministrator::get_Servers);
  OwnedBstr key(BstrFromUtf8(host));
  zt::ui::CheckHresult(servers->get_Item(key.b, server.Put()));
  return server;
}

ComPtr<IServer> StoredServer(const std::string& host) {
  ComPtr<IServer> server = ServerItem(host);
  if (server && Value<LONG>(server.Get(), &IServer::get_IsNew) != 0) server.Reset();
  return server;
}

void AppendRow(zt::ui::ListView& list, const ListRow& row) {
  zt::ui::ListItem* item = list.Add();
  // The key is set before the other properties, so a refused one leaves no half-filled row; an
  // empty key is not set at all.
  if (!row.key.empty() && !zt::ui::Trap([&] { item->Key(row.key); })) {
    // Copied before Remove, so that the error raised again does not depend on what Remove leaves
    // in Err.
    const long number = zt::ui::Err().Number;
    const std::string source = zt::ui::Err().Source, description = zt::ui::Err().Description;
    list.Remove(item->Index());
    zt::ui::Err().Raise(number, source, description);
  }
  item->SmallIcon(row.kind);
  item->Icon(row.kind);
  item->Text(row.text);
  item->Tag = row.tag;
  // Sub-items count from 1, beside the row's own text: sub_items[0] goes to SubItems(1).
  for (size_t i = 0; i < row.sub_items.size(); ++i) item->SubItems(static_cast<int>(i) + 1, row.sub_items[i]);
}

}  // namespace zt::admin::gui
