// The rows of a server node (one per part of the server the tree shows
// below it), of its users, printers and devices in batches, and of a
// single printer or device. Each row of an object of the tree carries the
// Key of that object's node.
#include <string>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/labels.h"
#include "admin/model/interfaces/device_type_interfaces.h"

namespace zt::admin::gui {
namespace {

using zt::com::ComPtr;

// The parts of a server, in their order, each shown while its flag is set
// (or, for the host's own programs, while the server is reachable).
struct ServerPart {
  const char* kind;
  HRESULT (IServer::*flag)(LONG*);
  bool shown_when_set;
};
constexpr ServerPart kServerParts[] = {
    {"Users", &IServer::get_IsUserServer, true},
    {"Printers", &IServer::get_IsPrinterServer, true},
    {"Devices", &IServer::get_IsDeviceServer, true},
    {"Processes", &IServer::get_IsOffline, false},
    {"Events", &IServer::get_IsOffline, false},
};

ListRow PrinterRow(IPrinter* printer, const std::string& host) {
  const std::string name = TextProperty(printer, &IPrinter::get_PrinterName);
  return {host + "Printers" + name,
          name,
          {TextProperty(printer, &IPrinter::get_Comment), PrinterTypeLabel(Value<SHORT>(printer, &IPrinter::get_PrinterType))},
          HostNameOf(Object<IServer>(printer, &IPrinter::get_Server).Get()),
          "Printer"};
}

ListRow DeviceRow(IDevice* device, const std::string& host) {
  const std::string name = TextProperty(device, &IDevice::get_DeviceName);
  ComPtr<IDeviceType> type = Object<IDeviceType>(device, &IDevice::get_DeviceType);
  return {host + "Devices" + name,
          name,
          {TextProperty(device, &IDevice::get_Comment),
           type ? TextProperty(type.Get(), &IDeviceType::get_Comment) : Label("<not found>")},
          HostNameOf(Object<IServer>(device, &IDevice::get_Server).Get()),
          "Device"};
}

// The selected printer or device of the server's collection: its one row,
// and nothing more to come either way.
template <class Collection, class Item>
void FillSingle(ListFill& fill, HRESULT (IServer::*collection_of)(Collection**),
                ListRow (*row_of)(Item*, const std::string&)) {
  ComPtr<IServer> server = fill.FindServer(2);
  if (!server) return;
  const std::string name = fill.NodeText(0);
  ComPtr<Item> item;
  Step([&] {
    item.Reset();
    ComPtr<Collection> collection = Object<Collection>(server.Get(), collection_of);
    OwnedBstr key(BstrFromUtf8(name));
    zt::ui::CheckHresult(collection->get_Item(key.b, item.Put()));
    if (item && Value<LONG>(item.Get(), &Item::get_IsNew) != 0) item.Reset();
  });
  if (item) Step([&] { AppendRow(fill.List(), row_of(item.Get(), HostNameOf(server.Get()))); });
  fill.SetEnd(kNoMoreItems);
}

// The server's users, printers or devices in batches from the kind's kept
// view.
template <class Collection, class View, class Item>
void FillMembers(ListFill& fill, ComPtr<View>& kept, HRESULT (IServer::*collection_of)(Collection**),
                 const std::function<ListRow(Item*, const std::string&)>& row_of) {
  ComPtr<IServer> server = fill.FindServer(1);
  if (!server) return;
  const std::string host = StepValue<std::string>([&] { return HostNameOf(server.Get()); });
  FillBatch<View, Item>(
      fill, kept,
      [&] { return Object<View>(Object<Collection>(server.Get(), collection_of).Get(), &Collection::get_CreateView); },
      &View::get_GetFirst, &View::get_GetNext, [&](Item* item) {
        AppendRow(fill.List(), row_of(item, host));
        return true;
      });
}

ListRow UserRow(IUser* user, const std::string& host) {
  const std::string name = TextProperty(user, &IUser::get_UserName);
  return {host + "Users" + name,
          name,
          {TextProperty(user, &IUser::get_Comment)},
          HostNameOf(Object<IServer>(user, &IUser::get_Server).Get()),
          "User"};
}

}  // namespace

void FillServerParts(ListFill& fill) {
  ComPtr<IServer> server = fill.FindServer(0);
  if (!server) return;
  const std::string host = StepValue<std::string>([&] { return HostNameOf(server.Get()); });
  for (const ServerPart& part : kServerParts) {
    const bool set = StepValue<bool>([&] { return Value<LONG>(server.Get(), part.flag) != 0; });
    if (set != part.shown_when_set) continue;
    Step([&] { AppendRow(fill.List(), {host + part.kind, Label(part.kind), {}, host, part.kind}); });
  }
  fill.SetEnd(kNoMoreItems);
}

void FillUsers(ListFill& fill) { FillMembers<IUsers, IUsersView, IUser>(fill, gUsersView, &IServer::get_Users, UserRow); }
void FillPrinters(ListFill& fill) {
  FillMembers<IPrinters, IPrintersView, IPrinter>(fill, gPrintersView, &IServer::get_Printers, PrinterRow);
}
void FillDevices(ListFill& fill) {
  FillMembers<IDevices, IDevicesView, IDevice>(fill, gDevicesView, &IServer::get_Devices, DeviceRow);
}
void FillPrinter(ListFill& fill) { FillSingle<IPrinters, IPrinter>(fill, &IServer::get_Printers, PrinterRow); }
void FillDevice(ListFill& fill) { FillSingle<IDevices, IDevice>(fill, &IServer::get_Devices, DeviceRow); }

}  // namespace zt::admin::gui
