// What the row kinds of the list share: one call's state, the server of the
// selected node, a row appended whole, and the batch loop over a kept view.
#ifndef ZT_ADMIN_GUI_LISTVIEW_LIST_ROWS_H
#define ZT_ADMIN_GUI_LISTVIEW_LIST_ROWS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "admin/gui/listview/list_fill.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/model/interfaces/event_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/interfaces/process_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/com_error.h"

namespace zt::admin::gui {

// The loader control's EndItems: more to come, or nothing more.
inline constexpr LONG kMoreItems = 0;
inline constexpr LONG kNoMoreItems = -1;

// One call of the fill, run inside the program's error trap.
class ListFill {
 public:
  ListFill(const ListFillTarget& target, std::int32_t items_to_load) : target_(target), items_(items_to_load) {}

  zt::ui::ListView& List() const { return target_.list; }
  zt::ui::StatusBar& Status() const { return target_.status; }
  // Rows this call may add; 0 for all that remain.
  std::int32_t ItemsToLoad() const { return items_; }
  void SetEnd(LONG end_items);

  // The text of the selected node, of its parent (1) or of its parent's
  // parent (2); "" when there is no such node.
  std::string NodeText(int levels_up) const;
  // The Key of that node; "" when there is none.
  std::string NodeKey(int levels_up) const;
  // The installation's server named by that node's text; null when there is
  // none or it is new: nothing can ever be added then, so the loader control
  // is told the list has ended.
  zt::com::ComPtr<IServer> FindServer(int levels_up);

 private:
  const ListFillTarget& target_;
  std::int32_t items_;
};

// A row as the list shows it; kind is its SmallIcon and Icon key.
struct ListRow {
  std::string key;
  std::string text;
  std::vector<std::string> sub_items;
  std::string tag;
  std::string kind;
};
// Appends the row complete; a Key in use raises 35602 and leaves no row.
void AppendRow(zt::ui::ListView& list, const ListRow& row);

// The rows of an event and of a process as every list of them shows them,
// with the tag given; errors go to the caller.
ListRow EventRow(IEvent* event, const std::string& tag);
ListRow ProcessRow(IProcess* process, const std::string& tag);

std::string HostNameOf(IServer* server);
// The installation's server object of the host, stored or new (IsNew);
// errors go to the caller.
zt::com::ComPtr<IServer> ServerItem(const std::string& host);
// The installation's server of the host; null when there is none or it is
// new. Errors go to the caller.
zt::com::ComPtr<IServer> StoredServer(const std::string& host);
// The root's one least-cost-routing table's zones; null when the root has
// no table. Errors go to the caller.
zt::com::ComPtr<IZones> LcrZones();

// The batch loop of a kind with a kept view: opens the view when none is
// kept (telling the loader control that rows will come), takes its first
// object, else the object after the last one shown, and appends rows until
// ItemsToLoad of them are added or the view is exhausted (then the control
// is told so). A row that add_row passes over (it returns false) does not
// count. Every move and every row is a step of its own: Retry after a
// failure goes on where the list stopped. A fill is anything with
// ItemsToLoad() and SetEnd(end_items), so forms with their own lists use the
// loop too.
template <class View, class Item, class Fill>
void FillBatch(Fill& fill, zt::com::ComPtr<View>& kept, const std::function<zt::com::ComPtr<View>()>& open,
               HRESULT (View::*first)(Item**), HRESULT (View::*next)(Item**),
               const std::function<bool(Item*)>& add_row) {
  const bool opening = !kept;
  if (opening) {
    fill.SetEnd(kMoreItems);
    Step([&] { kept = open(); });
  }
  zt::com::ComPtr<Item> item;
  Step([&] { item = Object<Item>(kept.Get(), opening ? first : next); });
  // Counted in 32 bits: End appends every remaining row in one call.
  std::int32_t added = 0;
  if (!item) fill.SetEnd(kNoMoreItems);
  while (item) {
    if (StepValue<bool>([&] { return add_row(item.Get()); })) ++added;
    if (fill.ItemsToLoad() != 0 && added >= fill.ItemsToLoad()) break;
    Step([&] { item = Object<Item>(kept.Get(), next); });
    if (!item) fill.SetEnd(kNoMoreItems);
  }
}

// The rows of each kind.
void FillEvents(ListFill& fill);
void FillProcesses(ListFill& fill);
void FillServerParts(ListFill& fill);
void FillUsers(ListFill& fill);
void FillPrinters(ListFill& fill);
void FillPrinter(ListFill& fill);
void FillDevices(ListFill& fill);
void FillDevice(ListFill& fill);
void FillOverview(ListFill& fill);
void FillServers(ListFill& fill);
void FillGatewayAddresses(ListFill& fill);
void FillGatewayUsers(ListFill& fill);
void FillGroups(ListFill& fill);
void FillRoutes(ListFill& fill);
void FillNumberMappings(ListFill& fill);
void FillZones(ListFill& fill);
void FillZoneParts(ListFill& fill);
void FillRates(ListFill& fill);
void FillDestinations(ListFill& fill);

}  // namespace zt::admin::gui

#endif
