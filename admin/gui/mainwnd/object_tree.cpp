// The object tree: the node kinds with their Keys, Texts and Tags, its
// builds and rebuilds, and the tree's own events.
#include <string>
#include <vector>

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/listview/kept_views.h"
#include "admin/gui/mainwnd/kind_words.h"
#include "admin/gui/mainwnd/late_bound.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// The installation-wide nodes under the root, in their order: kind and Key,
// and the label key of the text.
struct FixedNode {
  // Serves as Key and kind alike in FillTree. The builders below name "LCR", "Gateways" and
  // "Servers" as parents, so a key changed here has to change there too.
  const char* key;
  const char* label;
};
constexpr FixedNode kFixedNodes[] = {
    {"Groups", "Groups"},         {"Routes", "Routes"},     {"LCR", "Lcr"},
    {"NumberMappings", "NumberMappings"}, {"Gateways", "Gateways"}, {"Servers", "Servers"},
};

// The kinds a double click opens the details form or viewer of.
bool OpensOnDoubleClick(const std::string& kind) {
  // Compared with the node's image, which holds its kind: "Printer" matches, the folder kind
  // "Printers" does not.
  return kind == "Printer" || kind == "Device" || kind == "Processes" || kind == "Events";
}

// A failure of the object model that only says the class is not in this
// build of it: the collection is then left out of the tree.
bool CollectionAbsent(long number) {
  // The callers ask this after a Trap: true makes them clear the error and go on with a null
  // object, while other numbers are raised again within the step.
  return number == REGDB_E_CLASSNOTREG || number == CLASS_E_CLASSNOTAVAILABLE || number == E_NOINTERFACE ||
         number == E_NOTIMPL || number == 438;
}

template <class I>
bool FlagOf(I* object, HRESULT (I::*get)(LONG*)) {
  // A nonzero value counts as true, be it 1 or -1. A failing getter raises, so AddServer calls
  // this inside StepValue.
  LONG value = 0;
  CheckHresult((object->*get)(&value));
  return value != 0;
}

// The object a getter gives, as a step of the running build.
template <class T, class I>
ComPtr<T> ObjectOf(I* object, HRESULT (I::*get)(T**)) {
  ComPtr<T> result;
  Step([&] {
    // A retried step runs this body again, so the pointer is emptied before Put gives out its
    // address.
    result.Reset();
    CheckHresult((object->*get)(result.Put()));
  });
  // Can be null although the getter succeeded; the loops over a view take that as its end.
  return result;
}

// Adds a node as a step of the running build. A Key in use is shown (only OK
// is offered for it) and the node is left out: false. Other failures are
// the step's, with Retry where the report offers it.
bool AddNode(TreeView& tree, const std::string& parent, const std::string& key, const std::string& text,
             const std::string& kind, const std::string& tag = {}) {
  bool added = false;
  Step([&] {
    Node* node = nullptr;
    // Trap turns the failure into a result and leaves it in Err, so that a duplicate Key can be
    // told from the rest before the step sees it.
    if (!Trap([&] {
          node = parent.empty() ? tree.Add(nullptr, tvwLast, key, text, kind)
                                : tree.Add(parent, tvwChild, key, text, kind);
        })) {
      // Raised again inside the step, so that the step does the reporting and, on a retry, runs
      // the whole body anew.
      if (Err().Number != ccKeyNotUnique) Err().Raise(Err().Number, Err().Source, Err().Description);
      ReportError(Err().Number, Err().Description, Err().Source);
      Err().Clear();
      // An ordinary return ends the step as done with `added` still false; callers that hang
      // children under this node check it, since the parent would be missing or another node.
      return;
    }
    node->Tag = tag;
    added = true;
  });
  return added;
}

// Hangs one node per zone under "LCR", keyed by index and labelled with its comment, so two zones
// may share a comment. Index 3 gives the Keys zone3, Rates3 and Destinations3.
void AddZones(TreeView& tree) {
  ComPtr<IDispatch> lcr;
  Step([&] {
    if (!Trap([&] { lcr = GetObjectProperty(gAdministrator.Get(), "LCR"); })) {
      if (!CollectionAbsent(Err().Number)) Err().Raise(Err().Number, Err().Source, Err().Description);
      Err().Clear();
    }
  });
  // With the collection absent the "LCR" node stays, without children, and the build goes on with
  // the gateways.
  if (!lcr) return;
  Step([&] {
    // This view is made anew in each build that gets here, unlike the gateway addresses view,
    // which is kept under a flag.
    gZonesView.Reset();
    CheckHresult(GetObjectProperty(GetObjectProperty(lcr.Get(), "Zones").Get(), "CreateView").As(&gZonesView));
  });
  ComPtr<IDispatch> zone;
  Step([&] { zone = GetObjectProperty(gZonesView.Get(), "GetFirst"); });
  while (zone) {
    std::string index, comment;
    Step([&] {
      index = GetTextProperty(zone.Get(), "Index");
      comment = GetTextProperty(zone.Get(), "Comment");
    });
    const std::string key = "zone" + index;
    if (AddNode(tree, "LCR", key, comment, "Zone", comment)) {
      AddNode(tree, key, "Rates" + index, Label("Rates"), "Rates");
      AddNode(tree, key, "Destinations" + index, Label("Destinations"), "Destinations");
    }
    // Outside the `if`, so a zone whose Key was refused does not stop the walk.
    Step([&] { zone = GetObjectProperty(gZonesView.Get(), "GetNext"); });
  }
}

// Lists the gateway addresses from a view that outlives the build: it is created while its flag is
// unset, and later builds walk it again from GetFirst.
void AddGateways(TreeView& tree) {
  if (!gGatewayAddressesViewValid) {
    ComPtr<IDispatch> addresses;
    Step([&] {
      if (!Trap([&] { addresses = GetObjectProperty(gAdministrator.Get(), "GatewayAddresses"); })) {
        if (!CollectionAbsent(Err().Number)) Err().Raise(Err().Number, Err().Source, Err().Description);
        Err().Clear();
      }
    });
    // The flag is still unset here, so the next build asks for the collection again.
    if (!addresses) return;
    Step([&] {
      gGatewayAddressesView.Reset();
      CheckHresult(GetObjectProperty(addresses.Get(), "CreateView").As(&gGatewayAddressesView));
    });
    // Set only after the view was created; a step that failed above leaves it unset, and no
    // half-made view is taken for a valid one.
    gGatewayAddressesViewValid = true;
  }
  ComPtr<IDispatch> address;
  Step([&] { address = GetObjectProperty(gGatewayAddressesView.Get(), "GetFirst"); });
  while (address) {
    std::string text;
    Step([&] { text = GetTextProperty(address.Get(), "Address"); });
    // The address is Key, text and Tag at once, so a second equal address is reported by AddNode
    // and left out.
    AddNode(tree, "Gateways", text, text, "Gateway", text);
    Step([&] { address = GetObjectProperty(gGatewayAddressesView.Get(), "GetNext"); });
  }
}

// The printers or devices of a server, in their collection's order.
template <class Collection, class View, class Item>
void AddMembers(TreeView& tree, const std::string& host, const std::string& parent, const char* kind,
                ComPtr<Collection> collection, HRESULT (Item::*name_of)(BSTR*)) {
  ComPtr<View> view = ObjectOf<View>(collection.Get(), &Collection::get_CreateView);
  ComPtr<Item> item = ObjectOf<Item>(view.Get(), &View::get_GetFirst);
  while (item) {
    const std::string name = StepValue<std::string>([&] { return TextProperty(item.Get(), name_of); });
    // The folder's Key as prefix keeps equal names on different servers apart: printer P1 on host
    // alpha gets alphaPrintersP1. Tag holds the host and text the name, the pair by which the
    // paste and start/stop code finds the object again.
    AddNode(tree, parent, parent + name, name, kind, host);
    item = ObjectOf<Item>(view.Get(), &View::get_GetNext);
  }
}

// Builds one server's subtree. Users, Printers and Devices depend on the server's role flags;
// Processes and Events are added regardless. A host alpha that is only a printer server gets
// alphaPrinters, alphaProcesses and alphaEvents below it.
void AddServer(TreeView& tree, IServer* server) {
  const std::string host = StepValue<std::string>([&] { return TextProperty(server, &IServer::get_HostName); });
  // Without its own node the children would have no parent, or would land under the node already
  // holding that Key, so the whole server is skipped.
  if (!AddNode(tree, "Servers", host, host, "Server", host)) return;
  if (StepValue<bool>([&] { return FlagOf(server, &IServer::get_IsUserServer); }))
    AddNode(tree, host, host + "Users", Label("Users"), "Users", host);
  if (StepValue<bool>([&] { return FlagOf(server, &IServer::get_IsPrinterServer); })) {
    const std::string printers = host + "Printers";
    if (AddNode(tree, host, printers, Label("Printers"), "Printers", host))
      AddMembers<IPrinters, IPrintersView, IPrinter>(tree, host, printers, "Printer",
                                                     ObjectOf<IPrinters>(server, &IServer::get_Printers),
                                                     &IPrinter::get_PrinterName);
  }
  if (StepValue<bool>([&] { return FlagOf(server, &IServer::get_IsDeviceServer); })) {
    const std::string devices = host + "Devices";
    if (AddNode(tree, host, devices, Label("Devices"), "Devices", host))
      AddMembers<IDevices, IDevicesView, IDevice>(tree, host, devices, "Device",
                                                  ObjectOf<IDevices>(server, &IServer::get_Devices),
                                                  &IDevice::get_DeviceName);
  }
  AddNode(tree, host, host + "Processes", Label("Processes"), "Processes", host);
  AddNode(tree, host, host + "Events", Label("Events"), "Events", host);
}

void AddServers(TreeView& tree) {
  IServersView& view = ServersView();
  ComPtr<IServer> server = ObjectOf<IServer>(&view, &IServersView::get_GetFirst);
  while (server) {
    AddServer(tree, server.Get());
    server = ObjectOf<IServer>(&view, &IServersView::get_GetNext);
  }
}

}  // namespace

void frmMain::TreeViewInit() {
  // A node's kind is also its image key, looked up in this list.
  tvTreeView->Images = imlTreeIcons;
  tvTreeView->PathSeparator = "\\";
  tvTreeView->Sorted(false);
  tvTreeView->Enabled(true);
}

void frmMain::FillTree() {
  TreeView& tree = *tvTreeView;
  Screen().MousePointer(vbHourglass);
  RunTrapped([&] {
    // Frees the existing nodes: a Node pointer or reference taken before FillTree is dead
    // afterwards, so callers carry Keys across instead.
    Step([&] { tree.Clear(); });
    // The other nodes hang below the root, so without it the build ends here.
    if (!AddNode(tree, {}, "Administrator", Label("Administrator"), "Administrator")) return;
    for (const FixedNode& node : kFixedNodes) AddNode(tree, "Administrator", node.key, Label(node.label), node.key);
    Step([&] { tree.Item("Servers").Sorted(true); });
    AddZones(tree);
    AddGateways(tree);
    AddServers(tree);
  });
  // The root and the servers open, whatever ended the build.
  for (const char* key : {"Administrator", "Servers"}) Trap([&] { tree.Item(key).Expanded(true); });
  // If the build ended before "Servers" was added, the look-up above has failed and left its error
  // in Err.
  Err().Clear();
  Screen().MousePointer(vbDefault);
}

// Rebuilds the tree and puts back what the user saw, matching old and new nodes by Key. With
// nothing selected it returns before the rebuild and the tree stays as it is.
void frmMain::RefreshTree() {
  TreeView& tree = *tvTreeView;
  struct Saved {
    std::string key;
    bool expanded;
  };
  std::vector<Saved> saved;
  // Nodes are numbered from 1. Keys are copied because the nodes do not survive FillTree.
  for (int i = 1; i <= tree.Count(); ++i) saved.push_back({tree.Item(i).Key(), tree.Item(i).Expanded()});
  Node* selected = tree.SelectedItem();
  if (!selected) return;
  std::string key = selected->Key();
  std::string kind = selected->Image();
  ClipItem.reset();
  ClipIsCut = false;
  tree.Visible(false);
  FillTree();
  // Keys that are gone fail inside the Trap and are skipped. Only open nodes are restored, so the
  // root and "Servers", opened by FillTree, end open even if they were closed before.
  for (const Saved& node : saved)
    if (node.expanded) Trap([&] { tree.Item(node.key).Expanded(true); });
  Node* reselected = nullptr;
  if (!Trap([&] { reselected = &tree.Item(key); })) {
    Trap([&] { reselected = &tree.Item("Administrator"); });
    // Key and kind follow the fallback to the root, so the list shown below belongs to the node
    // that is really selected.
    if (reselected) key = reselected->Key(), kind = reselected->Image();
  }
  Err().Clear();
  if (reselected) tree.SelectedItem(reselected);
  tree.Visible(true);
  // Goes past OnNodeClick, which would return at once for the Key already shown and leave the old
  // rows standing.
  if (reselected) ShowList(key, kind, false);
}

void frmMain::ShowNodeList(Node& node) { ShowList(node.Key(), node.Image(), true); }

void frmMain::ShowList(const std::string& key, const std::string& kind, bool keep_widths) {
  // Must come before ListViewSetColumns replaces the columns, and while shown_kind_ still names
  // the list they belong to.
  if (keep_widths && !shown_key_.empty()) ListViewSaveColumns(shown_kind_);
  ListViewSetColumns(key, kind);
  shown_key_ = key;
  shown_kind_ = kind;
}

void frmMain::OnNodeClick(Node& node) {
  if (!shown_key_.empty() && node.Key() == shown_key_) return;
  ShowNodeList(node);
}

void frmMain::ReloadTree() {
  // Marks the kept servers view invalid before the build; RefreshTree leaves this flag to its
  // callers, as PasteObject shows.
  gServersViewValid = false;
  FillTree();
}

void frmMain::OnTreeDblClick() {
  Node* node = tvTreeView->SelectedItem();
  if (!node || !node->Selected() || !OpensOnDoubleClick(node->Image())) return;
  // The node is read once: the rebuilds below free it.
  const std::string tag = node->Tag, text = node->Text(), kind = node->Image();
  // A node gone meanwhile rebuilds the tree and opens again, 11 times at most.
  constexpr int kRetries = 11;
  // `retries` runs from 0 to 11, which allows 12 attempts with 11 rebuilds between them. An error
  // other than ccElementNotFound ends the loop at once.
  for (int retries = 0;; ++retries) {
    if (Trap([&] { ShowDetailsForm(1, tag, text, kind); })) return;
    if (Err().Number != ccElementNotFound || retries == kRetries) break;
    Err().Clear();
    ReloadTree();
  }
  Err().Clear();
}

void frmMain::OnTreeKeyDown(int& key_code, int shift) {
  (void)shift;
  if (key_code != VK_DELETE) return;
  // Has to be set before the call below, since OnTreeKeyPress ignores keys while it is unset.
  delete_key_down_ = true;
  // A copy, because OnTreeKeyPress takes a reference and the caller's key_code is to stay
  // unchanged.
  int forwarded = key_code;
  OnTreeKeyPress(forwarded);
}

void frmMain::OnTreeKeyPress(int& key_ascii) {
  (void)key_ascii;
  if (!delete_key_down_) return;
  // Cleared before FileDelete, so a key press arriving while that runs does not start a second
  // deletion.
  delete_key_down_ = false;
  FileDelete();
}

void frmMain::OnTreeMouseDown(int button, float x, float y) {
  // Each failing step is skipped: a right click with no selection shows
  // nothing. Only printers and devices are dragged out of the tree.
  if (button == vbRightButton) {
    Trap([&] { OpenTreePopup(); });
  } else if (button == vbLeftButton) {
    // Emptied first, so a press on empty space, on another kind or with a failing hit test leaves
    // no earlier item to drag.
    DragItem.reset();
    Trap([&] {
      Node* node = tvTreeView->HitTest(x, y);
      if (node && IsOneOf(node->Image(), {"Printer", "Device"})) DragItem = ItemOf(*node);
    });
  }
  Err().Clear();
}

}  // namespace zt::admin::gui
