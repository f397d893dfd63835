/*
 * Turns the menu templates of a module's resources into trees of items and answers questions about
 * them through raw handles. Loading builds a whole tree and records its root and its popups in
 * registries; look-ups check the handle there before touching it, so a stale one is refused
 * instead of read. The queries and state changes that name an item share one search, by position
 * or by command id. Destroying a root removes the whole tree from the registries and then frees
 * it.
 */
#include "platform/ui/dialog/menus.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/modules.h"

namespace zt::ui {

// A menu owns its popups through its items, so deleting the root frees the whole tree. A popup's
// handle is borrowed and goes stale with its root.
struct HMENU__ {
  struct Item {
    std::string text;
    UINT id = 0;
    UINT state = 0;
    std::unique_ptr<HMENU__> popup;
  };
  std::vector<Item> items;
};

namespace {

// Only the roots are handles a caller frees; popups are reached through them.
std::unordered_set<HMENU>& Roots() {
  static auto* roots = new std::unordered_set<HMENU>;
  return *roots;
}
// Holds popups as well as roots, so a popup's handle can be used in look-ups although DestroyMenu
// refuses it.
std::unordered_set<HMENU>& AllMenus() {
  static auto* all = new std::unordered_set<HMENU>;
  return *all;
}

std::unique_ptr<HMENU__> Build(const std::vector<res::MenuItemTemplate>& items) {
  auto menu = std::make_unique<HMENU__>();
  AllMenus().insert(menu.get());
  for (const res::MenuItemTemplate& t : items) {
    HMENU__::Item item;
    item.text = t.text;
    item.id = static_cast<UINT>(t.id);
    if (t.separator) item.state |= MF_SEPARATOR;
    if (t.checked) item.state |= MF_CHECKED;
    if (t.grayed) item.state |= MF_GRAYED;
    if (t.popup) {
      item.state |= MF_POPUP;
      // The popup lives on the heap, so its registered address stays the same while the items
      // vector grows and moves its entries.
      item.popup = Build(t.items);
    }
    menu->items.push_back(std::move(item));
  }
  return menu;
}

// Has to run before the delete, because it walks the items to reach the popups.
void Forget(HMENU menu) {
  AllMenus().erase(menu);
  for (auto& item : menu->items)
    if (item.popup) Forget(item.popup.get());
}

bool Live(HMENU menu) { return menu && AllMenus().count(menu); }

HMENU__::Item* Find(HMENU menu, UINT item, UINT flags) {
  if (!Live(menu)) return nullptr;
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  // By command id the search goes depth first through the popups and the first match wins. Popup
  // entries and separators are passed over, so their ids never match. By position only the given
  // menu itself is searched.
  for (auto& entry : menu->items) {
    if (!(entry.state & (MF_POPUP | MF_SEPARATOR)) && entry.id == item) return &entry;
    if (entry.popup)
      if (HMENU__::Item* deeper = Find(entry.popup.get(), item, flags)) return deeper;
  }
  return nullptr;
}

}  // namespace

HMENU LoadMenu(HINSTANCE module, int menu_id) {
  const res::ResourceFile* file = ModuleResources(module);
  if (!file) return nullptr;
  auto it = file->menus.find(menu_id);
  if (it == file->menus.end()) return nullptr;
  HMENU menu = Build(it->second.items).release();
  Roots().insert(menu);
  return menu;
}

BOOL DestroyMenu(HMENU menu) {
  // Erasing doubles as the test: a popup, a null handle or a menu already destroyed is not among
  // the roots, and nothing is freed.
  if (!Roots().erase(menu)) return FALSE;
  Forget(menu);
  delete menu;
  return TRUE;
}

int GetMenuItemCount(HMENU menu) { return Live(menu) ? static_cast<int>(menu->items.size()) : -1; }

HMENU GetSubMenu(HMENU menu, int position) {
  HMENU__::Item* item = position < 0 ? nullptr : Find(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->popup.get() : nullptr;
}

UINT GetMenuItemID(HMENU menu, int position) {
  HMENU__::Item* item = position < 0 ? nullptr : Find(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!item || item->popup) return static_cast<UINT>(-1);
  return item->id;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  if (buffer && size > 0) buffer[0] = '\0';
  HMENU__::Item* found = Find(menu, item, flags);
  return found ? CopyText(found->text, buffer, size) : 0;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  HMENU__::Item* found = Find(menu, item, flags);
  return found ? found->state : static_cast<UINT>(-1);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  HMENU__::Item* found = Find(menu, item, check & MF_BYPOSITION);
  if (!found) return static_cast<DWORD>(-1);
  const DWORD before = found->state & MF_CHECKED;
  // Only the check bit changes: state 0x0009 with check 0 becomes 0x0001, and 0x0008 is returned.
  found->state = (found->state & ~MF_CHECKED) | (check & MF_CHECKED);
  return before;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  HMENU__::Item* found = Find(menu, item, enable & MF_BYPOSITION);
  if (!found) return static_cast<BOOL>(-1);
  const BOOL before = static_cast<BOOL>(found->state & MF_GRAYED);
  found->state = (found->state & ~MF_GRAYED) | (enable & MF_GRAYED);
  return before;
}

}  // namespace zt::ui
