// File New, Properties and Delete: the selected node or row, the arguments
// its kind gives the details form or the removal, the question before a
// removal and the tree and list brought up to date after it.
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/mainwnd/kind_words.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// The index a key carries after its leading word ("zone12", "Rate3").
std::string IndexAfter(const std::string& key, const std::string& word) { return Mid(key, Len(word) + 1); }
// A rate's or destination's index from its row's key, as a 16-bit number.
std::string RowIndex(const std::string& key, const std::string& kind) {
  // The key "Rate3" with the kind "Rate" gives "3". The conversion can fail, so FileProperties
  // runs this inside a step.
  return std::to_string(CInt(IndexAfter(key, kind)));
}

}  // namespace

// Fills item from the focused control, tree or list, and returns false when there is nothing to
// act on. The fields depend on the source: parent_key is set only for a node, index and comment
// only for a row, so callers look at in_tree first.
bool frmMain::SelectedObject(SelectedItem& item) {
  Control* active = ActiveControl();
  if (!active) return false;
  const std::string type = active->TypeName();
  if (type != "TreeView" && type != "ListView") {
    Beep();
    return false;
  }
  item.in_tree = type == "TreeView";
  if (item.in_tree) {
    Node* node = tvTreeView->SelectedItem();
    if (!node) return false;
    // A current node that is not marked as selected is refused with a beep, while having no
    // current node is passed over silently.
    if (!node->Selected()) {
      Beep();
      return false;
    }
    item.kind = node->Image(), item.key = node->Key(), item.text = node->Text(), item.tag = node->Tag;
    item.parent_key = node->Parent() ? node->Parent()->Key() : "";
    return true;
  }
  ListItem* row = lvListView->SelectedItem();
  if (!row) return false;
  if (!row->Selected()) {
    Beep();
    return false;
  }
  item.kind = row->SmallIcon(), item.key = row->Key(), item.text = row->Text(), item.tag = row->Tag;
  item.index = row->Index();
  // Sub-item 3 is the fourth column, hence the test for more than three; FileDelete names a
  // destination by this text.
  item.comment = lvListView->ColumnCount() > 3 ? row->SubItems(3) : "";
  return true;
}

// Goes by the tree's selection even when the list has the focus. Mode 2 asks ShowDetailsForm for a
// new object, so the name stays empty.
void frmMain::FileNew() {
  Node* node = tvTreeView->SelectedItem();
  if (!node) return;
  const std::string kind = node->Image();
  if (IsOneOf(kind, {"Groups", "Routes", "NumberMappings", "Servers", "Server", "LCR", "Zone"}))
    return ShowDetailsForm(2, "", "", kind);
  if (IsOneOf(kind, {"Rates", "Destinations"})) {
    // The zone is the parent of the selected node: its key "zone12" gives "12", which travels as
    // the host argument and reaches the form as ZoneIndex.
    const std::string zone_key = node->Parent() ? node->Parent()->Key() : "";
    return ShowDetailsForm(2, IndexAfter(zone_key, "zone"), "", kind);
  }
  // The node's Tag goes in as the host, which the request passes on as HostName, or as
  // GatewayAddress for a gateway.
  if (IsOneOf(kind, {"Users", "Printers", "Devices", "Printer", "Device", "Gateway"}))
    return ShowDetailsForm(2, node->Tag, "", kind);
  Beep();
}

// Mode 1 opens an existing object. What goes in as host and name depends on the kind and on
// whether a node or a row is selected, and must match what the kind's request in ShowDetailsForm
// reads.
void frmMain::FileProperties() {
  SelectedItem item;
  if (!SelectedObject(item)) return;
  const std::string& kind = item.kind;
  if (item.in_tree) {
    if (IsOneOf(kind, {"Administrator", "Server"})) return ShowDetailsForm(1, "", item.text, kind);
    if (IsOneOf(kind, {"Printer", "Device", "Processes", "Events"})) return ShowDetailsForm(1, item.tag, item.text, kind);
    // A zone passes its text as host and its index as name. A node holds the index in its key, a
    // list row in its tag.
    if (kind == "Zone") return ShowDetailsForm(1, item.text, IndexAfter(item.key, "zone"), kind);
    return Beep();
  }
  if (IsOneOf(kind, {"Group", "Route", "NumberMapping", "Server"})) return ShowDetailsForm(1, "", item.text, kind);
  if (IsOneOf(kind, {"User", "Printer", "Device", "Process", "Event", "Processes", "Events", "GatewayUser"}))
    return ShowDetailsForm(1, item.tag, item.text, kind);
  if (IsOneOf(kind, {"Rate", "Destination"})) {
    std::string index;
    // A key without a usable number is reported here and no form opens.
    if (!RunTrapped([&] { Step([&] { index = RowIndex(item.key, kind); }); })) return;
    return ShowDetailsForm(1, item.tag, index, kind);
  }
  if (kind == "Zone") return ShowDetailsForm(1, item.text, item.tag, kind);
  Beep();
}

// Works out the arguments by kind, asks, removes, and only then updates the tree and list. A kind
// not listed for its control beeps before any question is shown.
void frmMain::FileDelete() {
  SelectedItem item;
  if (!SelectedObject(item)) return;
  const std::string& kind = item.kind;
  // What RemoveObject gets, and the name the question shows ("" for none).
  std::string host, name, shown = item.text;
  if (item.in_tree) {
    if (IsOneOf(kind, {"Group", "Route", "NumberMapping", "Server"})) name = item.text;
    else if (IsOneOf(kind, {"User", "Printer", "Device"})) host = item.tag, name = item.text;
    else if (kind == "Zone") host = item.text, name = IndexAfter(item.key, "zone");
    else return Beep();
  } else {
    if (IsOneOf(kind, {"Group", "Route", "NumberMapping", "Server"})) name = item.text;
    else if (IsOneOf(kind, {"User", "Printer", "Device", "GatewayUser"})) host = item.tag, name = item.text;
    else if (kind == "Rate") host = item.tag, name = IndexAfter(item.key, kind), shown.clear();
    else if (kind == "Destination") {
      host = item.tag, name = IndexAfter(item.key, kind);
      // A destination without a comment is named by its row number in the list.
      shown = item.comment.empty() ? std::to_string(item.index) : item.comment;
    } else if (kind == "Zone") host = item.text, name = item.tag;
    else return Beep();
  }
  RunTrapped([&] {
    std::string question;
    Step([&] {
      // A rate has no name to show, so its question stands alone; the others get the quoted name
      // on a line before it.
      question = (shown.empty() && kind == "Rate" ? "" : "'" + shown + "'\r") + Label("QuestionDelete");
    });
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    if (MsgBox(question, vbYesNo + vbQuestion + vbDefaultButton2) != vbYes) return;
    // When nothing was removed, the tree and list stay as they are.
    if (!RemoveObject(host, name, kind)) return;
    Step([&] { AfterRemoval(item); });
  });
}

// Brings both controls in line with the removal. The item still holds the key and index read
// before it, so the list must not be refilled before its row is taken out.
void frmMain::AfterRemoval(const SelectedItem& item) {
  const std::string& kind = item.kind;
  auto show_selected = [this](bool rebuild) {
    Node* node = tvTreeView->SelectedItem();
    if (!node) return;
    if (rebuild) ShowNodeList(*node);
    else OnNodeClick(*node);
  };
  if (item.in_tree) {
    // Removed first, so that show_selected reads the selection as it stands without this node.
    tvTreeView->Remove(item.key);
    return show_selected(false);
  }
  if (IsOneOf(kind, {"Group", "Route", "NumberMapping", "Server"})) {
    // A server is also a node of the tree, under the same key as its row.
    if (kind == "Server") tvTreeView->Remove(item.key);
    // These rows go by index and the list is not filled again, as the other rows stay valid.
    return lvListView->Remove(item.index);
  }
  // These kinds have a node under the row's key as well; users, gateway users, rates and
  // destinations lose only their row.
  if (IsOneOf(kind, {"Printer", "Device", "Zone"})) tvTreeView->Remove(item.key);
  lvListView->Remove(item.key);
  // Later rates and destinations, and the zones, have moved up.
  show_selected(IsOneOf(kind, {"Rate", "Destination", "Zone"}));
}

}  // namespace zt::admin::gui
