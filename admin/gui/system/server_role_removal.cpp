#include "admin/gui/system/server_role_removal.h"

#include <vector>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/com_error.h"

namespace zt::admin::gui {
namespace {

using zt::com::ComPtr;
using zt::ui::CheckHresult;

// The collection's objects are all listed before the first removal: a view
// that reads in pages would skip the ones that move up into the page it has
// read while they are removed.
template <class Collection, class View, class Item>
bool RemoveAll(IServer* server, HRESULT (IServer::*collection_of)(Collection**)) {
  return RunTrapped([&] {
    ComPtr<Collection> collection;
    Step([&] { collection = Object<Collection>(server, collection_of); });
    std::vector<ComPtr<Item>> items;
    Step([&] {
      items.clear();
      ComPtr<View> view = Object<View>(collection.Get(), &Collection::get_CreateView);
      for (ComPtr<Item> item = Object<Item>(view.Get(), &View::get_GetFirst); item;
           item = Object<Item>(view.Get(), &View::get_GetNext))
        items.push_back(item);
    });
    for (const ComPtr<Item>& item : items) Step([&] { CheckHresult(collection->Remove(item.Get())); });
  });
}

}  // namespace

bool RemoveAllUsers(IServer* server) {
  return RemoveAll<IUsers, IUsersView, IUser>(server, &IServer::get_Users);
}

bool RemoveAllPrinters(IServer* server) {
  return RemoveAll<IPrinters, IPrintersView, IPrinter>(server, &IServer::get_Printers);
}

bool RemoveAllDevices(IServer* server) {
  return RemoveAll<IDevices, IDevicesView, IDevice>(server, &IServer::get_Devices);
}

}  // namespace zt::admin::gui
