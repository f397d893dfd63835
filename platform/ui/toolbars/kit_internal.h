// The kit's state, shared by its own files: systems with their buttons and
// categories, docks with their toolbars.
#ifndef ZT_PLATFORM_UI_TOOLBARS_KIT_INTERNAL_H
#define ZT_PLATFORM_UI_TOOLBARS_KIT_INTERNAL_H
#pragma GCC visibility push(default)

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/toolbars/toolbars.h"

namespace zt::ui::atc {



struct Button {
  UINT id = 0;
  int image = 0;  // the cell in the bitmap
  DWORD style = 0;
  bool enabled = true;
  bool checked = false;
  bool pressed = false;
};

struct Toolbar {
  std::string name;
  DWORD style = 0;
  int place[4] = {};
  std::vector<UINT> items;  // 0: a separator
  bool hidden = false;      // kept in its dock, not shown
};

struct Dock {
  long id = 0;
  long system = 0;
  int side = ATC_DOCK_TOP;
  HWND parent = nullptr;
  std::vector<Toolbar> toolbars;
  QPointer<QWidget> widget;
};

struct System {
  long id = 0;
  HWND frame = nullptr;
  QImage images;
  std::vector<Button> buttons;
  std::vector<UINT> category_order;
  std::map<UINT, std::vector<UINT>> categories;
  std::vector<long> docks;
  // The names of the toolbars a restored layout brought: appending one of
  // them again keeps the restored one.
  std::set<std::string> restored;
};

struct Kit {
  bool started = false;
  HINSTANCE resources = nullptr;
  ATCTextCallback text = nullptr;
  DWORD options = 48;
  long next = 1;
  std::map<long, System> systems;
  std::map<long, Dock> docks;
};

Kit& State();
System* SystemOf(long system);
Dock* DockOf(long dock);
Button* ButtonOf(System& system, UINT id);
// The callback's text, empty when there is none.
std::string Text(UINT id, int kind);
// The dock's widget shows its toolbars again and tells its parent its size.
void Changed(Dock& dock);
void Repaint(System& system);
// Makes the dock's widget in its parent's window.
bool MakeDockWidget(Dock& dock);
// The limits that keep one layout string within 254 characters.
inline constexpr size_t kMaxToolbarItems = 80;
inline constexpr size_t kMaxToolbarName = 40;
inline constexpr size_t kMaxToolbars = 32;

}  // namespace zt::ui::atc

#pragma GCC visibility pop
#endif
