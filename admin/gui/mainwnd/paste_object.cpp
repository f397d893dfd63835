// PasteObject: a user, printer, device or gateway user carried to another
// server or gateway address, by the kinds table; the source removed where
// the kind moves, the new object created under the same key from the
// source's settings, and the tree rebuilt.
#include <string>
#include <vector>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/mainwnd/model_lookup.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

enum class Carried { kUser, kPrinter, kDevice, kGatewayUser };

// Which object a target node takes, and whether a copy moves it too: the
// master keys printers and devices by name alone, so a second one of the
// name cannot exist beside the source.
struct PasteKind {
  const char* targets[2];
  const char* object;
  Carried carried;
  bool always_moves;
};
constexpr PasteKind kPasteKinds[] = {
    {{"Users", nullptr}, "User", Carried::kUser, false},
    {{"Printers", "Printer"}, "Printer", Carried::kPrinter, true},
    {{"Devices", "Device"}, "Device", Carried::kDevice, true},
    {{"Gateway", nullptr}, "GatewayUser", Carried::kGatewayUser, false},
};

const PasteKind* KindOfTarget(const std::string& kind) {
  for (const PasteKind& row : kPasteKinds)
    for (const char* target : row.targets)
      if (target && kind == target) return &row;
  return nullptr;
}

// The paste found no source or target: it ends with no change and no
// rebuild of the tree.
struct Ended {};

template <class T>
void RequireStored(const ComPtr<T>& object) {
  if (!IsStored(object)) throw Ended{};
}

ComPtr<IServer> ServerOrEnd(const std::string& host) {
  ComPtr<IServer> server;
  Step([&] { server = StoredServer(host); });
  if (!server) throw Ended{};
  return server;
}

ComPtr<IGatewayAddress> KnownAddress(const std::string& address) {
  auto addresses = Collection(gAdministrator.Get(), &IAdministrator::get_GatewayAddresses);
  auto found = ItemByKey(addresses.Get(), &IGatewayAddresses::get_Item, address);
  if (!found) throw Ended{};
  return found;
}

// The source object in its server's or address's collection, and the
// collection of the target's: what a paste carries between.
template <class Owner, class Items, class Item>
struct Ends {
  ComPtr<Owner> from_owner, to_owner;
  ComPtr<Items> from, to;
  ComPtr<Item> object;
};

template <class Owner, class Items, class Item>
Ends<Owner, Items, Item> FindEnds(ComPtr<Owner> (*owner_of)(const std::string&), HRESULT (Owner::*collection)(Items**),
                                  const frmMain::ObjectItem& source, const frmMain::ObjectItem& target) {
  Ends<Owner, Items, Item> ends;
  ends.from_owner = owner_of(source.tag);
  ends.from = Collection(ends.from_owner.Get(), collection);
  ends.object = ItemByKey(ends.from.Get(), &Items::get_Item, source.text);
  RequireStored(ends.object);
  ends.to_owner = owner_of(target.tag);
  ends.to = Collection(ends.to_owner.Get(), collection);
  return ends;
}

bool IsRemoteServer(IServer* server) {
  LONG remote = 0;
  Step([&] { CheckHresult(server->get_IsRemote(&remote)); });
  return remote != 0;
}

// The steps of one carried kind. `Create` makes the object of `from`'s key
// in a collection with `from`'s settings and adds it; false when the
// collection already holds one of the key. It is also how a source whose
// new copy failed is put back on its own server or address.
template <class Item, class Items>
struct Carrier {
  HRESULT (Items::*item_of)(BSTR, Item**);
  HRESULT (Item::*key_of)(BSTR*);
  bool (frmMain::*copy)(Item*, Item*);
};

template <class Item, class Items>
bool CreateCopy(frmMain& window, const Carrier<Item, Items>& carrier, Items* items, Item* from) {
  const std::string key = StepValue<std::string>([&] { return TextProperty(from, carrier.key_of); });
  auto made = ItemByKey(items, carrier.item_of, key);
  if (!made || !IsNewObject(made.Get())) return false;
  (window.*carrier.copy)(from, made.Get());
  Step([&] { CheckHresult(items->Add(made.Get())); });
  return true;
}

// Moves or copies a user, printer or gateway user. A move whose target
// already holds the key is refused before the source is touched (for
// printers the name is free once the source is gone: the master keys them
// by name alone). A failed or refused creation after the removal puts the
// source back from the object read before it. False when the paste ended
// early (no rebuild).
template <class Item, class Items>
bool Carry(frmMain& window, const Carrier<Item, Items>& carrier, Items* source_items, const ComPtr<Item>& source,
           Items* target_items, bool moves, bool target_known_before) {
  bool removed = false, created = false;
  const bool ran = RunTrapped([&] {
    if (target_known_before) {
      const std::string key = StepValue<std::string>([&] { return TextProperty(source.Get(), carrier.key_of); });
      auto existing = ItemByKey(target_items, carrier.item_of, key);
      if (existing && !IsNewObject(existing.Get())) {
        Beep();
        return;
      }
    }
    if (moves) {
      Step([&] { CheckHresult(source_items->Remove(source.Get())); });
      removed = true;
    }
    created = CreateCopy(window, carrier, target_items, source.Get());
    if (!created) Beep();
  });
  if (removed && !created) RunTrapped([&] { CreateCopy(window, carrier, source_items, source.Get()); });
  return ran;
}

const Carrier<IUser, IUsers> kUserCarrier{&IUsers::get_Item, &IUser::get_UserName, &frmMain::CopyUserProperties};
const Carrier<IPrinter, IPrinters> kPrinterCarrier{&IPrinters::get_Item, &IPrinter::get_PrinterName,
                                                   &frmMain::CopyPrinterProperties};
const Carrier<IGatewayUser, IGatewayUsers> kGatewayUserCarrier{
    &IGatewayUsers::get_Item, &IGatewayUser::get_MailAddress, &frmMain::CopyGatewayUserProperties};

// The line devices 2 to MaxLines of a device that does not control all its
// lines, by line number; an unconfigured line stays empty.
struct Lines {
  bool all = true;
  std::vector<ComPtr<IDevice>> devices;
};

Lines LineDevices(IDevice* device) {
  Lines lines;
  LONG all_lines = 0;
  Step([&] { CheckHresult(device->get_ControlsAllLines(&all_lines)); });
  lines.all = all_lines != 0;
  if (lines.all) return lines;
  SHORT max_lines = 0;
  Step([&] { CheckHresult(device->get_MaxLines(&max_lines)); });
  if (max_lines > 0) lines.devices.resize(max_lines + 1);
  for (SHORT line = 2; line <= max_lines; ++line) {
    ComPtr<IDevice> line_device;
    Step([&] { CheckHresult(device->get_Devices(line, line_device.Put())); });
    if (line_device && !IsNewObject(line_device.Get())) lines.devices[line] = line_device;
  }
  return lines;
}

// The device of `from`'s name in the collection, whether new or not, with
// `from`'s settings and those of its collected lines, added; a device with
// lines is added once more, which saves them.
void CreateDevice(frmMain& window, IDevices* devices, IDevice* from, const Lines& lines) {
  const std::string name = StepValue<std::string>([&] { return TextProperty(from, &IDevice::get_DeviceName); });
  auto made = ItemByKey(devices, &IDevices::get_Item, name);
  if (!made) RaiseError(vbErrObjectNotSet);
  window.CopyDeviceProperties(from, made.Get());
  // A device that controls all its lines keeps how many it uses, as one
  // with line devices keeps them; a refusal leaves the new device's own.
  if (lines.all) {
    SHORT configured = 0;
    if (SUCCEEDED(from->get_ConfiguredLines(&configured))) made->put_ConfiguredLines(configured);
  }
  Step([&] { CheckHresult(devices->Add(made.Get())); });
  if (lines.all) return;
  SHORT max_lines = 0;
  Step([&] { CheckHresult(made->get_MaxLines(&max_lines)); });
  for (SHORT line = 2; line <= max_lines && line < static_cast<SHORT>(lines.devices.size()); ++line) {
    if (!lines.devices[line]) continue;
    ComPtr<IDevice> line_device;
    Step([&] { CheckHresult(made->get_Devices(line, line_device.Put())); });
    if (!line_device) continue;
    window.CopyDeviceProperties(lines.devices[line].Get(), line_device.Get());
    Step([&] { CheckHresult(made->putref_Devices(line, line_device.Get())); });
  }
  Step([&] { CheckHresult(devices->Add(made.Get())); });
}

bool CarryDevice(frmMain& window, IDevices* source_devices, const ComPtr<IDevice>& source, IDevices* target_devices) {
  Lines lines;
  bool removed = false, created = false;
  const bool ran = RunTrapped([&] {
    lines = LineDevices(source.Get());
    Step([&] { CheckHresult(source_devices->Remove(source.Get())); });
    removed = true;
    CreateDevice(window, target_devices, source.Get(), lines);
    created = true;
  });
  if (removed && !created) RunTrapped([&] { CreateDevice(window, source_devices, source.Get(), lines); });
  return ran;
}

}  // namespace

std::string frmMain::FittingKind(const std::string& target_kind) {
  const PasteKind* kind = KindOfTarget(target_kind);
  return kind ? kind->object : "";
}

void frmMain::PasteObject(const ObjectItem& source, const ObjectItem& target, bool cut) {
  if (source.text == target.text) return;
  const PasteKind* kind = KindOfTarget(target.kind);
  if (!kind || source.kind != kind->object) return;
  // The object's own server or address: a move there would only delete it
  // and make it again from what the copy carries.
  if (source.tag == target.tag) return Beep();
  const bool moves = cut || kind->always_moves;
  bool finish = false;
  RunTrapped([&] {
    try {
      switch (kind->carried) {
        case Carried::kUser: {
          auto ends = FindEnds<IServer, IUsers, IUser>(ServerOrEnd, &IServer::get_Users, source, target);
          if (!IsRemoteServer(ends.from_owner.Get()) && IsRemoteServer(ends.to_owner.Get()) &&
              MsgBox(Label("UserFromLocalToRemote"), vbYesNo + vbExclamation + vbDefaultButton2, Caption()) == vbNo)
            return;
          finish = Carry(*this, kUserCarrier, ends.from.Get(), ends.object, ends.to.Get(), moves, true);
          break;
        }
        case Carried::kPrinter: {
          auto ends = FindEnds<IServer, IPrinters, IPrinter>(ServerOrEnd, &IServer::get_Printers, source, target);
          finish = Carry(*this, kPrinterCarrier, ends.from.Get(), ends.object, ends.to.Get(), moves, false);
          break;
        }
        case Carried::kDevice: {
          auto ends = FindEnds<IServer, IDevices, IDevice>(ServerOrEnd, &IServer::get_Devices, source, target);
          finish = CarryDevice(*this, ends.from.Get(), ends.object, ends.to.Get());
          break;
        }
        case Carried::kGatewayUser: {
          auto ends = FindEnds<IGatewayAddress, IGatewayUsers, IGatewayUser>(KnownAddress, &IGatewayAddress::get_GatewayUsers,
                                                                              source, target);
          finish = Carry(*this, kGatewayUserCarrier, ends.from.Get(), ends.object, ends.to.Get(), moves, true);
          break;
        }
      }
    } catch (const Ended&) {
    }
  });
  if (!finish) return;
  gServersViewValid = false;
  RefreshTree();
}

}  // namespace zt::admin::gui
