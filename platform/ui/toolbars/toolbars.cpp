// The kit's calls over its state: start and end, systems, buttons,
// categories, docks, toolbars and button states.
#include <QBuffer>
#include <algorithm>
#include <cstring>

#include "platform/ui/dialog/modules.h"
#include "platform/ui/toolbars/kit_internal.h"

namespace zt::ui {
namespace atc {

// Keeps one process-wide kit and lets callers reach it through numeric ids, which are looked up
// again on each call, so an unknown or removed id ends in FALSE or 0. The calls build on one
// another: initialise, install a system for a frame, define its buttons, then make docks and
// append toolbars, since categories and toolbars drop ids that are not yet buttons. A changed
// button state repaints the docks of its system. Removing a system takes its docks along, and
// terminating removes every system.
Kit& State() {
  static Kit kit;
  return kit;
}

System* SystemOf(long system) {
  auto it = State().systems.find(system);
  return it == State().systems.end() ? nullptr : &it->second;
}

Dock* DockOf(long dock) {
  auto it = State().docks.find(dock);
  return it == State().docks.end() ? nullptr : &it->second;
}

Button* ButtonOf(System& system, UINT id) {
  // 0 marks a separator in item lists, so it never names a button.
  if (id == 0) return nullptr;
  for (Button& b : system.buttons)
    if (b.id == id) return &b;
  return nullptr;
}

std::string Text(UINT id, int kind) {
  Kit& kit = State();
  if (!kit.text) return {};
  char buffer[256] = {};
  const int n = kit.text(id, kind, buffer, sizeof buffer);
  if (n <= 0) return {};
  // The returned count is capped at 255 and the text ends at its first zero, so a count of 300
  // still reads inside the buffer.
  return std::string(buffer, strnlen(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1)));
}

void Repaint(System& system) {
  for (long d : system.docks)
    if (Dock* dock = DockOf(d)) Changed(*dock);
}

}  // namespace atc

using namespace atc;

BOOL ATC_Initialize(HINSTANCE resources, ATCTextCallback text) {
  Kit& kit = State();
  kit.started = true;
  kit.resources = resources;
  kit.text = text;
  return TRUE;
}

BOOL ATC_DefineMessages(UINT, UINT) { return State().started ? TRUE : FALSE; }

BOOL ATC_DefineOptions(DWORD options) {
  if (!State().started) return FALSE;
  State().options = options;
  return TRUE;
}

long ATC_InstallSystem(HWND frame) {
  Kit& kit = State();
  if (!kit.started || !frame || !IsWindow(frame)) return 0;
  // Systems and docks draw from one counter that starts at 1, so they never share an id and 0 is
  // free to mean failure.
  const long id = kit.next++;
  System& s = kit.systems[id];
  s.id = id;
  s.frame = frame;
  return id;
}

BOOL ATC_DefineButtonBitmap(long system, int bitmap_id) {
  System* s = SystemOf(system);
  if (!s) return FALSE;
  const std::string bytes = LoadBitmapBytesOf(State().resources, bitmap_id);
  QImage image;
  if (bytes.empty() ||
      !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    return FALSE;
  s->images = image.convertToFormat(QImage::Format_ARGB32);
  return TRUE;
}

BOOL ATC_DefineButtons(long system, const UINT* ids, int count) {
  System* s = SystemOf(system);
  if (!s || !ids || count <= 0 || !s->buttons.empty()) return FALSE;
  // The image is the index in ids, not in buttons: {143, 0, 119} gives 119 cell 2 although it is
  // the second button.
  for (int i = 0; i < count; ++i)
    if (ids[i] != 0 && !ButtonOf(*s, ids[i])) s->buttons.push_back(Button{ids[i], i, 0, true, false, false});
  return s->buttons.empty() ? FALSE : TRUE;
}

BOOL ATC_DefineCategoryOrder(long system, const UINT* ids, int count) {
  System* s = SystemOf(system);
  if (!s || !ids || count <= 0) return FALSE;
  s->category_order.assign(ids, ids + count);
  return TRUE;
}

BOOL ATC_DefineCategory(long system, UINT category, const UINT* ids, int count) {
  System* s = SystemOf(system);
  if (!s || !ids || count < 0) return FALSE;
  // A category that the order does not name yet goes to its end.
  if (std::find(s->category_order.begin(), s->category_order.end(), category) == s->category_order.end())
    s->category_order.push_back(category);
  std::vector<UINT>& buttons = s->categories[category];
  buttons.clear();
  for (int i = 0; i < count; ++i)
    if (ButtonOf(*s, ids[i]) && std::find(buttons.begin(), buttons.end(), ids[i]) == buttons.end())
      buttons.push_back(ids[i]);
  return TRUE;
}

BOOL ATC_SetButtonStyle(long system, UINT id, DWORD style) {
  System* s = SystemOf(system);
  Button* b = s ? ButtonOf(*s, id) : nullptr;
  if (!b) return FALSE;
  b->style = style;
  return TRUE;
}

long ATC_CreateDock(long system, HWND parent, int side) {
  System* s = SystemOf(system);
  if (!s || !parent || !IsWindow(parent) || side < ATC_DOCK_TOP || side > ATC_DOCK_RIGHT) return 0;
  Kit& kit = State();
  const long id = kit.next++;
  // The record enters the map first, so the widget is made for a dock at its lasting address; on
  // failure it is taken out again, before the system has listed it.
  Dock& dock = kit.docks[id];
  dock.id = id;
  dock.system = system;
  dock.side = side;
  dock.parent = parent;
  if (!MakeDockWidget(dock)) {
    kit.docks.erase(id);
    return 0;
  }
  s->docks.push_back(id);
  return id;
}

BOOL ATC_AppendToolbar(const char* name, DWORD style, int a, int b, int c, int d, long dock, const UINT* ids,
                       int count) {
  Dock* k = DockOf(dock);
  System* s = k ? SystemOf(k->system) : nullptr;
  if (!s || !name || !ids || count <= 0) return FALSE;
  Toolbar bar;
  bar.name = std::string(name).substr(0, kMaxToolbarName);
  // A ';' separates the fields of a layout string, so one in the name would make the string fail
  // to parse.
  std::replace(bar.name.begin(), bar.name.end(), ';', ',');
  bar.style = style;
  const int place[4] = {a, b, c, d};
  // Parse accepts 0 to 99999 only, so -5 is kept as 0.
  for (int i = 0; i < 4; ++i) bar.place[i] = std::clamp(place[i], 0, 99999);
  for (int i = 0; i < count && bar.items.size() < kMaxToolbarItems; ++i)
    if (ids[i] == 0 || ButtonOf(*s, ids[i])) bar.items.push_back(ids[i]);
  size_t toolbars = 0;
  for (long other : s->docks)
    if (Dock* o = DockOf(other)) toolbars += o->toolbars.size();
  // Tested ahead of the limit: a program that appends its usual toolbars after a restore gets TRUE
  // and no duplicate. The name is compared after its cut and ';' change, the form a layout holds.
  if (s->restored.count(bar.name)) return TRUE;  // the saved layout has it
  if (toolbars >= kMaxToolbars) return FALSE;
  k->toolbars.push_back(std::move(bar));
  Changed(*k);
  return TRUE;
}

namespace {

BOOL SetState(long system, UINT id, bool Button::*field, BOOL on) {
  System* s = SystemOf(system);
  Button* b = s ? ButtonOf(*s, id) : nullptr;
  if (!b) return FALSE;
  // Setting the same state again costs no repaint; any non-zero BOOL counts as on.
  if (b->*field != (on != FALSE)) {
    b->*field = on != FALSE;
    Repaint(*s);
  }
  return TRUE;
}

}  // namespace

BOOL ATC_EnableButton(long system, UINT id, BOOL enable) { return SetState(system, id, &Button::enabled, enable); }
BOOL ATC_CheckButton(long system, UINT id, BOOL check) { return SetState(system, id, &Button::checked, check); }
BOOL ATC_PressButton(long system, UINT id, BOOL press) { return SetState(system, id, &Button::pressed, press); }

namespace {

BOOL GetState(long system, UINT id, bool Button::*field) {
  System* s = SystemOf(system);
  Button* b = s ? ButtonOf(*s, id) : nullptr;
  return b && b->*field ? TRUE : FALSE;
}

}  // namespace

BOOL ATC_IsButtonPressed(long system, UINT id) { return GetState(system, id, &Button::pressed); }
BOOL ATC_IsButtonEnabled(long system, UINT id) { return GetState(system, id, &Button::enabled); }

namespace {

// Both item calls below read this list, so count and indexes agree; hidden toolbars are left out
// too.
std::vector<UINT> DockButtons(const Dock& dock) {
  std::vector<UINT> out;
  for (const Toolbar& bar : dock.toolbars)
    for (UINT id : bar.hidden ? std::vector<UINT>{} : bar.items)
      if (id != 0) out.push_back(id);
  return out;
}

}  // namespace

int ATC_GetItemCount(long dock) {
  Dock* d = DockOf(dock);
  return d ? static_cast<int>(DockButtons(*d).size()) : 0;
}

UINT ATC_GetItemCmdIDViaIndex(long dock, int index) {
  Dock* d = DockOf(dock);
  if (!d || index < 0) return 0;
  const std::vector<UINT> ids = DockButtons(*d);
  return static_cast<size_t>(index) < ids.size() ? ids[static_cast<size_t>(index)] : 0;
}

BOOL ATC_RemoveSystem(long system) {
  Kit& kit = State();
  System* s = SystemOf(system);
  if (!s) return FALSE;
  for (long d : s->docks) {
    // The QPointer reads null once Qt has destroyed the widget, for example along with its parent,
    // so it is not deleted twice.
    if (Dock* dock = DockOf(d); dock && dock->widget) delete dock->widget.data();
    kit.docks.erase(d);
  }
  // Comes last because the loop above walks a list inside this record.
  kit.systems.erase(system);
  return TRUE;
}

BOOL ATC_Terminate() {
  Kit& kit = State();
  if (!kit.started) return FALSE;
  // The ids are copied first because ATC_RemoveSystem erases from the map being walked.
  std::vector<long> systems;
  for (const auto& [id, s] : kit.systems) systems.push_back(id);
  for (long id : systems) ATC_RemoveSystem(id);
  ATC_FreeLayoutStrings();
  // The id counter is not reset, so a new start does not hand out old ids again.
  kit.started = false;
  kit.text = nullptr;
  kit.resources = nullptr;
  return TRUE;
}

}  // namespace zt::ui
