// The kit's three customisation dialogs, from its own resources through
// the dialect's modal loop: the options, inserting a button of a category
// into a toolbar, and making, renaming, deleting, showing and hiding
// toolbars.
#include <algorithm>

#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/toolbars/kit_internal.h"

namespace zt::ui {
namespace atc {
namespace {

constexpr int kOptionsDialog = 100, kInsertDialog = 101, kToolbarsDialog = 102;
constexpr int kTooltips = 1001, kStatusTexts = 1002;
constexpr int kCategory = 1011, kButton = 1013, kTarget = 1015;
constexpr int kToolbar = 1021, kName = 1023, kNew = 1024, kRename = 1025, kDelete = 1026, kShowHide = 1027;
constexpr DWORD kTooltipBit = 0x10, kStatusBit = 0x20;

// The system the open dialog works on (the dialogs are modal, one at a time).
long g_system = 0;

// Names a toolbar by its dock and index. It holds only until a toolbar is added to or removed from
// that dock, so the list of places has to be made again after such a change.
struct Place {
  Dock* dock;
  size_t index;
  Toolbar& Bar() const { return dock->toolbars[index]; }
};

// Flattens the docks into one list, hidden toolbars included. The combo boxes are filled in this
// order, so a selected index is an index into this list: with docks of 2 and 3 toolbars, selection
// 3 is the second toolbar of the second dock.
std::vector<Place> Toolbars(System& system) {
  std::vector<Place> out;
  for (long d : system.docks)
    if (Dock* dock = DockOf(d))
      for (size_t i = 0; i < dock->toolbars.size(); ++i) out.push_back(Place{dock, i});
  return out;
}

void Fill(HWND dialog, int id, const std::vector<std::string>& items, int select) {
  SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items)
    SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // A caller without a selection passes -1, which becomes the first entry; an empty list gets no
  // selection.
  if (!items.empty()) SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(std::max(select, 0)), 0);
}

int Selected(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }

// A button without a text is listed by its number.
std::string ButtonName(UINT id) {
  std::string text = Text(id, 1);
  return text.empty() ? std::to_string(id) : text;
}

INT_PTR OptionsProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  Kit& kit = State();
  if (msg == WM_INITDIALOG) {
    CheckDlgButton(dialog, kTooltips, kit.options & kTooltipBit ? 1 : 0);
    CheckDlgButton(dialog, kStatusTexts, kit.options & kStatusBit ? 1 : 0);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (LOWORD(wparam) == IDOK) {
    // Only these two bits are rewritten, so the other options in the word survive. Cancel skips
    // this block and changes nothing.
    kit.options &= ~(kTooltipBit | kStatusBit);
    if (IsDlgButtonChecked(dialog, kTooltips)) kit.options |= kTooltipBit;
    if (IsDlgButtonChecked(dialog, kStatusTexts)) kit.options |= kStatusBit;
  }
  if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
  return TRUE;
}

// Reads the selected category, so that list must be filled first; without a selection the button
// list becomes empty. The names keep the order of the category's ids, because InsertProc uses the
// selected index on those ids.
void FillButtons(HWND dialog, System& system) {
  const int category = Selected(dialog, kCategory);
  std::vector<std::string> names;
  if (category >= 0 && static_cast<size_t>(category) < system.category_order.size())
    for (UINT id : system.categories[system.category_order[static_cast<size_t>(category)]]) names.push_back(ButtonName(id));
  Fill(dialog, kButton, names, 0);
}

void FillToolbars(HWND dialog, int id, System& system, int select, bool marks) {
  std::vector<std::string> names;
  for (const Place& p : Toolbars(system)) {
    const Toolbar& bar = p.Bar();
    names.push_back(bar.name + (marks && bar.hidden ? " (aus)" : ""));
  }
  Fill(dialog, id, names, select);
}

INT_PTR InsertProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  // Looked up by handle at every message, so no pointer to the system is kept between messages.
  System* system = SystemOf(g_system);
  if (!system) return FALSE;
  if (msg == WM_INITDIALOG) {
    std::vector<std::string> categories;
    for (UINT id : system->category_order) categories.push_back(Text(id, 3));
    Fill(dialog, kCategory, categories, 0);
    FillButtons(dialog, *system);
    FillToolbars(dialog, kTarget, *system, 0, false);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  // The high word of wparam is the notification code: only a changed selection refills the
  // buttons.
  if (LOWORD(wparam) == kCategory && HIWORD(wparam) == CBN_SELCHANGE) {
    FillButtons(dialog, *system);
    return TRUE;
  }
  if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
  if (LOWORD(wparam) != IDOK) return TRUE;
  const int category = Selected(dialog, kCategory), button = Selected(dialog, kButton), target = Selected(dialog, kTarget);
  const std::vector<Place> toolbars = Toolbars(*system);
  // OK without a complete choice, such as a category that has no buttons, leaves the dialog open.
  if (category < 0 || button < 0 || target < 0 || static_cast<size_t>(target) >= toolbars.size()) return TRUE;
  const std::vector<UINT>& ids = system->categories[system->category_order[static_cast<size_t>(category)]];
  if (static_cast<size_t>(button) >= ids.size()) return TRUE;
  const Place& place = toolbars[static_cast<size_t>(target)];
  if (place.Bar().items.size() < kMaxToolbarItems) place.Bar().items.push_back(ids[static_cast<size_t>(button)]);
  Changed(*place.dock);
  EndDialog(dialog, IDOK);
  return TRUE;
}

// A name a toolbar may take: not empty, short enough for the layout, no
// field separator of the layout, and no other toolbar's.
bool Acceptable(System& system, const std::string& name) {
  if (name.empty() || name.size() > kMaxToolbarName || name.find(';') != std::string::npos) return false;
  for (const Place& p : Toolbars(system))
    if (p.Bar().name == name) return false;
  return true;
}

INT_PTR ToolbarsProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  System* system = SystemOf(g_system);
  if (!system) return FALSE;
  if (msg == WM_INITDIALOG) {
    FillToolbars(dialog, kToolbar, *system, 0, true);
    return TRUE;
  }
  // A button click has notification code 0. Other codes, from typing in the name field or picking
  // in the list, must not run a command.
  if (msg != WM_COMMAND || HIWORD(wparam) != 0) return FALSE;
  const int command = LOWORD(wparam);
  if (command == IDOK || command == IDCANCEL) {
    EndDialog(dialog, command);
    return TRUE;
  }
  char buffer[256] = {};
  GetDlgItemText(dialog, kName, buffer, sizeof buffer);
  const std::string name = buffer;
  std::vector<Place> toolbars = Toolbars(*system);
  const int at = Selected(dialog, kToolbar);
  const bool chosen = at >= 0 && static_cast<size_t>(at) < toolbars.size();
  const Place* place = chosen ? &toolbars[static_cast<size_t>(at)] : nullptr;
  // The entry to select after the refill: the same one by default, the new toolbar after New, the
  // first after Delete.
  int select = at;
  if (command == kNew && Acceptable(*system, name) && toolbars.size() < kMaxToolbars && !system->docks.empty()) {
    Dock* dock = DockOf(system->docks.front());
    if (!dock) return TRUE;
    Toolbar bar;
    bar.name = name;
    bar.style = 0x11;
    dock->toolbars.push_back(bar);
    Changed(*dock);
    // The list made before the insertion is out of date. The new toolbar is found by its name,
    // which Acceptable has just shown to be unique: with docks of 2 and 3 toolbars it joins the
    // first dock and gets index 2, not 5.
    const std::vector<Place> now = Toolbars(*system);
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i].Bar().name == name) select = static_cast<int>(i);
  } else if (command == kRename && chosen && Acceptable(*system, name)) {
    // No call to Changed is needed, since a dock neither draws the names nor sizes itself by them.
    place->Bar().name = name;
  } else if (command == kDelete && chosen) {
    // After the erase the index in place belongs to the next toolbar or to none, so only its dock
    // is used from here on.
    place->dock->toolbars.erase(place->dock->toolbars.begin() + static_cast<long>(place->index));
    Changed(*place->dock);
    select = 0;
  } else if (command == kShowHide && chosen) {
    place->Bar().hidden = !place->Bar().hidden;
    Changed(*place->dock);
  } else {
    // A command that was refused or is unknown leaves the list and its selection as they are.
    return TRUE;
  }
  FillToolbars(dialog, kToolbar, *system, select, true);
  return TRUE;
}

// The dialog procedures learn their system through g_system, which is set for the time of the
// modal loop and then put back. A system of 0 is let through for the options dialog, which needs
// none. Only IDOK gives TRUE; a cancel or a dialog that could not be created gives FALSE.
BOOL Show(HWND frame, long system, int template_id, DLGPROC proc) {
  if (!State().started || (system && !SystemOf(system))) return FALSE;
  const long before = g_system;
  g_system = system;
  const INT_PTR result = DialogBoxParam(ThisModule(), template_id, frame, proc, 0);
  g_system = before;
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace
}  // namespace atc

BOOL ATC_ShowOptionsDialog(HWND frame) { return atc::Show(frame, 0, atc::kOptionsDialog, &atc::OptionsProc); }
// This dialog and the next refuse a system of 0 themselves, because Show accepts it.
BOOL ATC_ShowInsertItemDialog(HWND frame, long system) {
  return system ? atc::Show(frame, system, atc::kInsertDialog, &atc::InsertProc) : FALSE;
}
BOOL ATC_ShowToolbarsDialog(HWND frame, long system) {
  return system ? atc::Show(frame, system, atc::kToolbarsDialog, &atc::ToolbarsProc) : FALSE;
}

}  // namespace zt::ui
