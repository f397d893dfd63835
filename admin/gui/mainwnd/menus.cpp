// The main menu, the popup menus by node kind with their Start and Stop
// items, and the toolbar's dispatch. Commands whose forms and routines the
// program does not have yet answer with the beep.
#include <iterator>
#include <string>
#include <vector>

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/listview/kept_views.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/frm_find.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/ansi.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// One entry of a menu: name, caption (a label key; "-" a rule), shortcut.
struct Entry {
  // The key that ties an item to its command: DesignMenus hands it to the Click handler and
  // RunCommand looks it up in Commands(). An item renamed here but not there only beeps.
  const char* name;
  const char* caption;
  // Empty for none. DesignMenus passes it on for the menu bar only, so a shortcut written in
  // kPopups would have no effect.
  const char* shortcut;
};

const Entry kFileMenu[] = {
    {"mnuFileNew", "&New...", "Ctrl+N"},   {"mnuFileProperties", "&Properties...", "Ctrl+P"},
    {"mnuFileBar0", "-", ""},              {"mnuFileDelete", "&Delete", "Ctrl+D"},
    {"mnuFileBar1", "-", ""},              {"mnuFileClose", "&Close", ""},
};
const Entry kEditMenu[] = {
    {"mnuEditCut", "Cu&t", "Ctrl+X"},  {"mnuEditCopy", "&Copy", "Ctrl+C"},   {"mnuEditPaste", "&Paste", "Ctrl+V"},
    {"mnuEditBar0", "-", ""},          {"mnuEditFind", "&Find", "Ctrl+F"},   {"mnuEditFindNext", "Find Next", "F3"},
};
const Entry kViewMenu[] = {
    {"mnuViewToolbar", "&Toolbar", ""},  {"mnuViewStatusBar", "Status &Bar", ""}, {"mnuViewBar0", "-", ""},
    {"mnuViewRefresh", "&Refresh", "F5"}, {"mnuViewOptions", "&Options...", ""},
};
const Entry kHelpMenu[] = {
    {"mnuHelpContents", "&Contents", ""},
    {"mnuHelpSearch", "&Search For Help On...", ""},
    {"mnuHelpBar0", "-", ""},
    {"mnuHelpAbout", "<&About DAD Ezivirarivozi...>", ""},
};
// The position is the view mode itself: 0 to 3 serve as the item's index, the list view's View
// value and the index in Commands(), so the order must not change.
const char* const kViewModeCaptions[] = {"Lar&ge Icons", "S&mall Icons", "&List", "&Details"};

struct Popup {
  // Serves as the caption too, which is not seen in the menu bar because the top item is hidden.
  const char* name;
  std::vector<Entry> items;
};
// Each item needs a row of its own name in Commands(), even where it does the same as a File menu
// item. kTreePopups decides which of these menus a tree node opens.
const Popup kPopups[] = {
    {"mnuPopup1", {{"mnuPopup1New", "&New...", ""}}},
    {"mnuPopup2", {{"mnuPopup2Properties", "&Properties...", ""}}},
    {"mnuPopupProcess",
     {{"mnuPopupProcessProperties", "&Properties...", ""},
      {"mnuPopupProcessBar0", "-", ""},
      {"mnuPopupProcessStart", "&Start", ""},
      {"mnuPopupProcessStop", "Sto&p", ""}}},
    {"mnuPopup3",
     {{"mnuPopup3New", "&New...", ""},
      {"mnuPopup3Properties", "&Properties...", ""},
      {"mnuPopup3Bar0", "-", ""},
      {"mnuPopup3Delete", "&Delete", ""},
      {"mnuPopup3Bar1", "-", ""},
      {"mnuPopup3Cut", "Cu&t", ""},
      {"mnuPopup3Copy", "&Copy", ""},
      {"mnuPopup3Paste", "P&aste", ""}}},
    {"mnuPopupServer",
     {{"mnuPopupServerNew", "&New...", ""},
      {"mnuPopupServerProperties", "&Properties...", ""},
      {"mnuPopupServerBar0", "-", ""},
      {"mnuPopupServerDelete", "&Delete", ""},
      {"mnuPopupServerBar1", "-", ""},
      {"mnuPopupServerStart", "&Start", ""},
      {"mnuPopupServerStop", "Sto&p", ""},
      {"mnuPopupServerBar2", "-", ""},
      {"mnuPopupServerCut", "Cu&t", ""},
      {"mnuPopupServerCopy", "&Copy", ""},
      {"mnuPopupServerPaste", "P&aste", ""}}},
    {"mnuPopupDevice",
     {{"mnuPopupDeviceNew", "&New...", ""},
      {"mnuPopupDeviceProperties", "&Properties...", ""},
      {"mnuPopupDeviceBar0", "-", ""},
      {"mnuPopupDeviceDelete", "&Delete", ""},
      {"mnuPopupDeviceBar1", "-", ""},
      {"mnuPopupDeviceStart", "&Start", ""},
      {"mnuPopupDeviceStop", "Sto&p", ""},
      {"mnuPopupDeviceTerminate", "&Terminate", ""},
      {"mnuPopupDeviceBar2", "-", ""},
      {"mnuPopupDeviceCut", "Cu&t", ""},
      {"mnuPopupDeviceCopy", "&Copy", ""},
      {"mnuPopupDevicePaste", "P&aste", ""}}},
    {"mnuRatePopup",
     {{"mnuRateNew", "&New Rate", ""},
      {"mnuRateProperties", "&Properties", ""},
      {"mnuRateDel", "&Delete Rate", ""},
      {"mnuRateHelp", "&Help", ""}}},
    {"mnuDestsPopup",
     {{"mnuDestsNew", "&New Destination", ""},
      {"mnuDestsProperties", "&Properties", ""},
      {"mnuDestsDelete", "&Delete", ""},
      {"mnuDestsHelp", "&Help", ""}}},
    {"mnuZonePopup",
     {{"mnuZoneNew", "&New Zone", ""},
      {"mnuZoneProperties", "&Properties", ""},
      {"mnuZoneDelete", "&Delete", ""},
      {"mnuZoneHelp", "&Help", ""}}},
    {"mnuPopupLCR", {{"mnuPopupLCRNew", "&New...", ""}, {"mnuPopupLCRReload", "&UpdateServers", ""}}},
};

// The popup of a tree node's kind, with the items SetStartStopItems sets
// first; null when the kind has none.
struct KindPopup {
  // Compared with the node's Image, upper and lower case included.
  const char* kind;
  const char* popup;
  // Set both start and stop or neither: OpenTreePopup tests only start and then uses stop as well.
  const char* start;
  const char* stop;
};
// Searched from the top and the first match wins. A node whose kind has no row here opens no
// popup.
const KindPopup kTreePopups[] = {
    {"Groups", "mnuPopup1", nullptr, nullptr},
    {"Routes", "mnuPopup1", nullptr, nullptr},
    {"NumberMappings", "mnuPopup1", nullptr, nullptr},
    {"Gateway", "mnuPopup1", nullptr, nullptr},
    {"Servers", "mnuPopup1", nullptr, nullptr},
    {"Users", "mnuPopup1", nullptr, nullptr},
    {"Printers", "mnuPopup1", nullptr, nullptr},
    {"Devices", "mnuPopup1", nullptr, nullptr},
    {"Rates", "mnuPopup1", nullptr, nullptr},
    {"Destinations", "mnuPopup1", nullptr, nullptr},
    {"Administrator", "mnuPopup2", nullptr, nullptr},
    {"Processes", "mnuPopup2", nullptr, nullptr},
    {"Events", "mnuPopup2", nullptr, nullptr},
    {"Printer", "mnuPopup3", nullptr, nullptr},
    {"Server", "mnuPopupServer", "mnuPopupServerStart", "mnuPopupServerStop"},
    {"Device", "mnuPopupDevice", "mnuPopupDeviceStart", "mnuPopupDeviceStop"},
    {"Zone", "mnuZonePopup", "mnuZoneNew", "mnuZoneHelp"},
    {"LCR", "mnuPopupLCR", nullptr, nullptr},
};

}  // namespace

// Creates one item under the parent, or a top-level menu when the parent is null. The name given
// here is the one FindControl and MenuItem later find it by.
Menu* frmMain::AddMenu(const std::string& name, const std::string& caption, Menu* parent,
                       const std::string& shortcut) {
  Menu* menu = Add<Menu>(name, {}, parent);
  menu->Caption(caption);
  if (!shortcut.empty()) menu->Shortcut(shortcut);
  return menu;
}

// Builds the menus from the tables and wires their clicks and the toolbar's. It needs tbToolBar to
// exist already, and it must run before anything calls MenuItem or SetViewMode, which rely on the
// items made here.
void frmMain::DesignMenus() {
  const struct {
    const char* name;
    const char* caption;
    const Entry* begin;
    const Entry* end;
  } bars[] = {
      {"mnuFile", "&File", std::begin(kFileMenu), std::end(kFileMenu)},
      {"mnuEdit", "&Edit", std::begin(kEditMenu), std::end(kEditMenu)},
      {"mnuView", "&View", std::begin(kViewMenu), std::end(kViewMenu)},
      {"mnuHelp", "&Help", std::begin(kHelpMenu), std::end(kHelpMenu)},
  };
  for (const auto& bar : bars) {
    Menu* top = AddMenu(bar.name, bar.caption);
    for (const Entry* entry = bar.begin; entry != bar.end; ++entry) {
      Menu* item = AddMenu(entry->name, entry->caption, top, entry->shortcut);
      // The handler keeps its own copy of the name and the command is looked up at the click, so
      // the tables of items and of commands can be edited separately.
      item->Click = [this, name = std::string(entry->name)] { RunCommand(name); };
    }
    if (std::string(bar.name) == "mnuView")
      for (int mode = 0; mode < 4; ++mode) {
        // The mode items share one name and differ by index, so the handler below must pass the
        // mode along; the name alone matches no row in Commands().
        Menu* item = Add<Menu>("mnuListViewMode", {}, top, mode);
        item->Caption(kViewModeCaptions[mode]);
        // Hidden, but still needed: SetViewMode keeps the check mark on these items, while the
        // toolbar's view buttons run the same commands.
        item->Show(false);
        item->Click = [this, mode] { RunCommand("mnuListViewMode", mode); };
        // Added in rising order of mode, as SetViewMode uses the mode as the subscript of this
        // array.
        mnuListViewMode.Add(item);
      }
    if (std::string(bar.name) == "mnuHelp") top->Click = [this] { OnHelpOpened(); };
  }
  // Both lookups rely on the names in kViewMenu. They can only be done after the loop above, and a
  // name changed in one place alone would give a null pointer here.
  Menu* toolbar = dynamic_cast<Menu*>(FindControl("mnuViewToolbar"));
  Menu* status = dynamic_cast<Menu*>(FindControl("mnuViewStatusBar"));
  // ToggleBar reads the check mark as the bar's present state, so the marks start set to make the
  // first click hide the bar.
  toolbar->Checked(true);
  status->Checked(true);
  for (const Popup& popup : kPopups) {
    Menu* top = AddMenu(popup.name, popup.name);
    // Keeps the popup out of the menu bar; OpenTreePopup shows it through PopupMenu.
    top->Show(false);
    for (const Entry& entry : popup.items) {
      Menu* item = AddMenu(entry.name, entry.caption, top);
      item->Click = [this, name = std::string(entry.name)] { RunCommand(name); };
    }
  }
  dynamic_cast<Menu*>(FindControl("mnuDestsHelp"))->Show(false);
  // Buttons are matched by key and not by position, so moving a button does not change its
  // command. SetViewMode, in contrast, counts on positions.
  tbToolBar->ButtonClick = [this](Button& button) { OnToolbarButton(button.Key()); };
}

// Raises an error when there is no control of that name or it is not a menu, so callers can use
// the reference without a check but should be ready for the error.
Menu& frmMain::MenuItem(const std::string& name) const {
  auto* menu = dynamic_cast<Menu*>(FindControl(name));
  if (!menu) RaiseError(340);
  return *menu;
}

// Moves the check mark, the list's view and the pressed toolbar button together. From mode 3 to
// mode 1: item 3 is unchecked, the view becomes 1, item 1 is checked and toolbar item 12 is
// pressed.
void frmMain::SetViewMode(int mode) {
  // Must come before the view changes, since the old mode is read from the list itself. A failure
  // here is trapped so that the new mode is still set, and the error left behind is cleared at the
  // end.
  Trap([&] { mnuListViewMode(lvListView->View()).Checked(false); });
  lvListView->View(mode);
  mnuListViewMode(mode).Checked(true);
  // The view buttons sit together on the toolbar, modes 0 to 3 at items 11 to 14. A button put in
  // before them shifts these numbers.
  tbToolBar->Item(mode + 11).Value(tbrPressed);
  Err().Clear();
}

// The one table behind menus, popups and toolbar. A row holds the menu name, the index (-1 for an
// item outside an array), the toolbar key (empty for none) and the action. Actions take the window
// as an argument and capture nothing, so the table can be shared by all instances.
const std::vector<frmMain::Command>& frmMain::Commands() {
  // The popups' Help items have no command.
  auto nothing = [](frmMain&) {};
  auto file_new = [](frmMain& w) { w.FileNew(); };
  auto properties = [](frmMain& w) { w.FileProperties(); };
  auto file_delete = [](frmMain& w) { w.FileDelete(); };
  auto cut = [](frmMain& w) { w.EditCut(); };
  auto copy = [](frmMain& w) { w.EditCopy(); };
  auto paste = [](frmMain& w) { w.EditPaste(); };
  // Built once, at the first call. Both lookups take the first matching row, so a second row with
  // the same name and index, or the same button key, would never run.
  static const std::vector<Command> commands = {
      {"mnuFileNew", -1, "New", file_new},
      {"mnuFileProperties", -1, "Properties", properties},
      {"mnuFileDelete", -1, "Delete", file_delete},
      {"mnuFileClose", -1, "", [](frmMain& w) { w.Unload(); }},
      {"mnuEditCut", -1, "Cut", cut},
      {"mnuEditCopy", -1, "Copy", copy},
      {"mnuEditPaste", -1, "Paste", paste},
      {"mnuEditFind", -1, "Find",
       [](frmMain& w) {
         frmFind* find = FindDialog();
         if (!find) return Beep();
         // Set before Show, because a modal Show returns only after the dialog is closed.
         find->Tag = kFindMain;
         find->Show(vbModal, &w);
       }},
      {"mnuEditFindNext", -1, "",
       [](frmMain&) {
         frmFind* find = FindDialog();
         if (!find) return Beep();
         find->FindNext(kFindMain);
       }},
      {"mnuViewToolbar", -1, "", [](frmMain& w) { w.ToggleBar("mnuViewToolbar", *w.tbToolBar); }},
      {"mnuViewStatusBar", -1, "", [](frmMain& w) { w.ToggleBar("mnuViewStatusBar", *w.sbStatusBar); }},
      {"mnuViewRefresh", -1, "",
       [](frmMain& w) {
         // Has to come before RefreshTree, so that the refresh does not meet views kept from
         // earlier.
         InvalidateInstallationViews();
         w.RefreshTree();
       }},
      {"mnuViewOptions", -1, "", [](frmMain& w) { w.RunOptions(); }},
      {"mnuListViewMode", 0, "ViewLarge", [](frmMain& w) { w.SetViewMode(0); }},
      {"mnuListViewMode", 1, "ViewSmall", [](frmMain& w) { w.SetViewMode(1); }},
      {"mnuListViewMode", 2, "ViewList", [](frmMain& w) { w.SetViewMode(2); }},
      {"mnuListViewMode", 3, "ViewDetails", [](frmMain& w) { w.SetViewMode(3); }},
      {"", -1, "Back", [](frmMain& w) { w.GoBack(); }},
      {"mnuHelpContents", -1, "", [](frmMain& w) { w.ShowNoHelp(); }},
      {"mnuHelpSearch", -1, "", [](frmMain& w) { w.ShowNoHelp(); }},
      {"mnuHelpAbout", -1, "",
       [](frmMain& w) {
         // ShowAbout is a callable that may be unset; calling it empty would throw, so the command
         // beeps instead.
         if (!w.ShowAbout) return Beep();
         w.ShowAbout(w);
       }},
      {"mnuPopupServerStart", -1, "", [](frmMain& w) { w.StartStopCommand(kStart, nullptr); }},
      {"mnuPopupServerStop", -1, "", [](frmMain& w) { w.StartStopCommand(kStop, "WANT_STOP_SERVER"); }},
      {"mnuPopupDeviceStart", -1, "", [](frmMain& w) { w.StartStopCommand(kStart, nullptr); }},
      {"mnuPopupDeviceStop", -1, "", [](frmMain& w) { w.StartStopCommand(kStop, "WANT_STOP_DEVICE"); }},
      {"mnuPopupDeviceTerminate", -1, "",
       [](frmMain& w) { w.StartStopCommand(kTerminate, "WANT_TERMINATE_DEVICE"); }},
      {"mnuPopupProcessStart", -1, "", [](frmMain& w) { w.StartStopCommand(kStart, nullptr); }},
      {"mnuPopupProcessStop", -1, "", [](frmMain& w) { w.StartStopCommand(kStop, "WANT_STOP_PROCESS"); }},
      {"mnuPopupLCRReload", -1, "", [](frmMain& w) { w.ReloadLeastCostRouting(); }},
      // The popups' items run the File menu's commands.
      {"mnuPopup1New", -1, "", file_new},
      {"mnuPopup3New", -1, "", file_new},
      {"mnuPopupServerNew", -1, "", file_new},
      {"mnuPopupDeviceNew", -1, "", file_new},
      {"mnuRateNew", -1, "", file_new},
      {"mnuDestsNew", -1, "", file_new},
      {"mnuZoneNew", -1, "", file_new},
      {"mnuPopupLCRNew", -1, "", file_new},
      {"mnuPopup2Properties", -1, "", properties},
      {"mnuPopupProcessProperties", -1, "", properties},
      {"mnuPopup3Properties", -1, "", properties},
      {"mnuPopupServerProperties", -1, "", properties},
      {"mnuPopupDeviceProperties", -1, "", properties},
      {"mnuRateProperties", -1, "", properties},
      {"mnuDestsProperties", -1, "", properties},
      {"mnuZoneProperties", -1, "", properties},
      {"mnuPopup3Delete", -1, "", file_delete},
      {"mnuPopupServerDelete", -1, "", file_delete},
      {"mnuPopupDeviceDelete", -1, "", file_delete},
      {"mnuRateDel", -1, "", file_delete},
      {"mnuDestsDelete", -1, "", file_delete},
      {"mnuZoneDelete", -1, "", file_delete},
      {"mnuPopup3Cut", -1, "", cut},
      {"mnuPopupServerCut", -1, "", cut},
      {"mnuPopupDeviceCut", -1, "", cut},
      {"mnuPopup3Copy", -1, "", copy},
      {"mnuPopupServerCopy", -1, "", copy},
      {"mnuPopupDeviceCopy", -1, "", copy},
      {"mnuPopup3Paste", -1, "", paste},
      {"mnuPopupServerPaste", -1, "", paste},
      {"mnuPopupDevicePaste", -1, "", paste},
      {"mnuRateHelp", -1, "", nothing},
      {"mnuDestsHelp", -1, "", nothing},
      {"mnuZoneHelp", -1, "", nothing},
  };
  return commands;
}

// Name and index must both match: "mnuListViewMode" with 2 runs SetViewMode(2), while with -1 it
// finds nothing and beeps.
void frmMain::RunCommand(const std::string& name, int index) {
  for (const Command& command : Commands())
    if (name == command.menu && index == command.index) return command.run(*this);
  Beep();
}

// Unlike RunCommand, an unknown key is ignored without a beep.
void frmMain::OnToolbarButton(const std::string& key) {
  for (const Command& command : Commands())
    if (*command.button && key == command.button) return command.run(*this);
}

// The item's check mark is the state, and the bar follows it. With the mark set, the bar is hidden
// and then the mark removed; the bar must be set first, because the flip changes what Checked
// returns.
void frmMain::ToggleBar(const std::string& item_name, Control& bar) {
  Menu& item = MenuItem(item_name);
  bar.Visible(!item.Checked());
  item.Checked(!item.Checked());
  // Lays the window out again with the splitter where it is, so that the other controls take up or
  // give back the bar's space.
  SizeControls(static_cast<float>(imgSplitter->Left()));
}

void frmMain::ShowNoHelp() {
  MsgBox("Unable to display Help Contents. There is no Help associated with this project.", vbInformation, Caption());
}

// Goes to the parent of the selected node; with no selection or at a root node it does nothing.
void frmMain::GoBack() {
  Node* node = tvTreeView->SelectedItem();
  if (!node || !node->Parent()) return;
  tvTreeView->SelectedItem(node->Parent());
  // Called directly so that the parent is handled as if the user had clicked it, beyond merely
  // being selected.
  OnNodeClick(*node->Parent());
}

// The dialog answers through the global gParameters: a first entry with key "Refresh" and value -1
// means the options were saved. An empty list or any other first entry counts as not saved.
void frmMain::RunOptions() {
  if (!ShowOptions) return Beep();
  RunTrapped([&] {
    Step([&] { ShowOptions(*this); });
    // Saved options may change the severity the event list shows.
    const bool saved = !gParameters.empty() && gParameters[0].Key == "Refresh" && Val(gParameters[0].Value) == -1;
    // Read after the dialog has closed, so it is the selection of that moment. Only an Events list
    // is loaded again, and ListViewSetColumns brings both its columns and its first batch of rows.
    Node* node = tvTreeView->SelectedItem();
    if (saved && node && node->Image() == "Events") Step([&] { ListViewSetColumns(node->Key(), node->Image()); });
  });
  // Outside the trapped block, so an answer is also dropped after a reported failure and cannot be
  // taken for that of a later dialog.
  gParameters.clear();
}

// Runs each time the Help menu opens and fits the About caption to the logo the root object
// reports. If the logo cannot be read, the error is cleared and the caption stays as it was.
void frmMain::OnHelpOpened() {
  std::string logo;
  if (!Trap([&] { logo = TextProperty(&Root(), &IAdministrator::get_LogoID); })) {
    Err().Clear();
    return;
  }
  // The comparison is exact; any other text, an empty one included, leaves the caption unchanged.
  if (logo == "zentra") MenuItem("mnuHelpAbout").Caption(Label("About MORVELIN Administrator..."));
  else if (logo == "vendrin") MenuItem("mnuHelpAbout").Caption(Label("About Vendrin Administrator..."));
}

// Opens the popup that kTreePopups gives for the selected node's kind. Nothing opens without a
// selected node.
void frmMain::OpenTreePopup() {
  Node* node = tvTreeView->SelectedItem();
  if (!node || !node->Selected()) return;
  for (const KindPopup& row : kTreePopups) {
    if (node->Image() != row.kind) continue;
    // Done before PopupMenu, so that the items already fit the node when the menu appears.
    if (row.start) SetStartStopItems(MenuItem(row.start), MenuItem(row.stop));
    PopupMenu(MenuItem(row.popup));
    return;
  }
}

}  // namespace zt::admin::gui
