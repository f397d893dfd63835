// What the list's events do: a row opened by a double click or Enter, the
// Delete and Backspace keys, and on the mouse's press the row a drag takes
// (the left button) or the popup of the row kind (the right one).
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/mainwnd/kind_words.h"
#include "admin/gui/shell/errors.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// The popup of a row kind, with the items SetStartStopItems sets first; the
// popup of a row that has the focus but no highlight ("" for none).
struct RowPopup {
  const char* kind;
  const char* popup;
  const char* start;
  const char* stop;
  const char* unselected;
};
const RowPopup kRowPopups[] = {
    {"Event", "mnuPopup2", nullptr, nullptr, ""},
    {"Process", "mnuPopupProcess", "mnuPopupProcessStart", "mnuPopupProcessStop", ""},
    {"Group", "mnuPopup3", nullptr, nullptr, "mnuPopup1"},
    {"Route", "mnuPopup3", nullptr, nullptr, "mnuPopup1"},
    {"NumberMapping", "mnuPopup3", nullptr, nullptr, "mnuPopup1"},
    {"GatewayUser", "mnuPopup3", nullptr, nullptr, "mnuPopup1"},
    {"User", "mnuPopup3", nullptr, nullptr, "mnuPopup1"},
    {"Printer", "mnuPopup3", nullptr, nullptr, "mnuPopup1"},
    {"Server", "mnuPopupServer", "mnuPopupServerStart", "mnuPopupServerStop", "mnuPopup1"},
    {"Rate", "mnuRatePopup", "mnuRateNew", "mnuRateHelp", "mnuPopup1"},
    {"Destination", "mnuDestsPopup", "mnuDestsNew", "mnuDestsHelp", "mnuPopup1"},
    {"Zone", "mnuZonePopup", "mnuZoneNew", "mnuZoneHelp", "mnuPopup1"},
    {"Device", "mnuPopupDevice", "mnuPopupDeviceStart", "mnuPopupDeviceStop", "mnuPopup1"},
};

}  // namespace

void frmMain::OnListDblClick() {
  ListItem* row = lvListView->SelectedItem();
  if (!row || !row->Selected()) return;
  // The row is read once: the rebuilds below free it.
  const std::string kind = row->SmallIcon(), key = row->Key(), text = row->Text(), tag = row->Tag;
  auto open = [&] {
    if (IsOneOf(kind, {"Groups", "Routes", "NumberMappings", "Gateway", "Gateways", "Servers", "Users", "Printers",
                       "Devices", "Processes", "Events", "Rates", "Destinations"})) {
      Node& node = tvTreeView->Item(key);
      tvTreeView->SelectedItem(&node);
      OnNodeClick(node);
    } else if (IsOneOf(kind, {"Group", "Route", "NumberMapping", "Server"})) {
      ShowDetailsForm(1, "", text, kind);
    } else if (IsOneOf(kind, {"User", "Printer", "Device", "Process", "Event", "GatewayUser"})) {
      ShowDetailsForm(1, tag, text, kind);
    } else if (IsOneOf(kind, {"Rate", "Destination"})) {
      ShowDetailsForm(1, tag, Mid(key, Len(kind) + 1), kind);
    } else if (kind == "Zone") {
      ShowDetailsForm(1, text, tag, kind);
    }
  };
  // A node the tree lacks rebuilds the tree and opens again, 11 times at
  // most; any other failure ends it silently.
  constexpr int kRetries = 11;
  for (int retries = 0;; ++retries) {
    if (Trap(open)) return;
    if (Err().Number != ccElementNotFound || retries == kRetries) break;
    Err().Clear();
    ReloadTree();
  }
  Err().Clear();
}

void frmMain::OnListKeyPress(int& key_ascii) {
  const int key = key_ascii;
  RunTrapped([&] {
    if (key == 8) GoBack();
    else if (key == 13) OnListDblClick();
  });
}

void frmMain::OnListMouseDown(int button, int shift, float x, float y) {
  if (shift != 0) return;
  if (button == vbLeftButton) return TakeListDragItem(x, y);
  if (button != vbRightButton) return;
  ListItem* row = nullptr;
  Trap([&] { row = lvListView->SelectedItem(); });
  Err().Clear();
  if (!row) {
    Trap([&] { PopupMenu(MenuItem("mnuPopup1")); });
    Err().Clear();
    return;
  }
  const std::string kind = row->SmallIcon();
  const bool selected = row->Selected();
  for (const RowPopup& popup : kRowPopups) {
    if (kind != popup.kind) continue;
    const char* name = selected ? popup.popup : popup.unselected;
    if (!*name) return;
    if (selected && popup.start) {
      Trap([&] { SetStartStopItems(MenuItem(popup.start), MenuItem(popup.stop)); });
      Err().Clear();
    }
    Trap([&] { PopupMenu(MenuItem(name)); });
    Err().Clear();
    return;
  }
}

}  // namespace zt::admin::gui
