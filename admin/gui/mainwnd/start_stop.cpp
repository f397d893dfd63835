// Start, stop and terminate of the selected server, device or process, the
// Start and Stop items of a process's popup, and the least-cost-routing
// reload of every server.
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/interfaces/process_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/ansi.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// The error of a server the installation does not have.
constexpr long kServerNotExist = 91;

// The server of the host; a host the installation no longer has (the
// object model then gives a new server) fails the look-up.
ComPtr<IServer> ServerOf(const std::string& host) {
  ComPtr<IServers> servers;
  Step([&] { CheckHresult(gAdministrator->get_Servers(servers.Put())); });
  ComPtr<IServer> server;
  Step([&] {
    OwnedBstr key(zt::com::AnsiToBstr(host));
    CheckHresult(servers->get_Item(key.b, server.Put()));
    LONG is_new = 0;
    CheckHresult(server->get_IsNew(&is_new));
    if (is_new) throw VbError(kServerNotExist, Label("ServerNotExist"), App().Title);
  });
  return server;
}

// The process of the server in that slot: by its Slot, not by its place in
// the collection, since slots need not run 0, 1, 2, ... Error 9 when the
// server has none in the slot.
ComPtr<IProcess> ProcessInSlot(const std::string& host, const std::string& slot_text) {
  ComPtr<IServer> server = ServerOf(host);
  ComPtr<IProcesses> processes;
  Step([&] { CheckHresult(server->get_Processes(processes.Put())); });
  const long slot = static_cast<long>(Val(slot_text));
  ComPtr<IProcess> found;
  Step([&] {
    LONG count = 0;
    CheckHresult(processes->get_Count(&count));
    for (LONG i = 1; i <= count && !found; ++i) {
      ComPtr<IProcess> process;
      CheckHresult(processes->get_Item(i, process.Put()));
      SHORT its_slot = 0;
      CheckHresult(process->get_Slot(&its_slot));
      if (its_slot == slot) found = process;
    }
    if (!found) RaiseError(9);
  });
  return found;
}

ComPtr<IDevice> DeviceOf(const std::string& host, const std::string& name) {
  ComPtr<IServer> server = ServerOf(host);
  ComPtr<IDevices> devices;
  Step([&] { CheckHresult(server->get_Devices(devices.Put())); });
  ComPtr<IDevice> device;
  Step([&] {
    OwnedBstr key(zt::com::AnsiToBstr(name));
    CheckHresult(devices->get_Item(key.b, device.Put()));
  });
  return device;
}

}  // namespace

void frmMain::StartStopSelected(int action) {
  SelectedItem item;
  if (!SelectedObject(item)) return;
  Screen().MousePointer(vbHourglass);
  RunTrapped([&] {
    if (item.kind == "Server") {
      ComPtr<IServer> server = ServerOf(item.tag);
      if (action == kStart) Step([&] { CheckHresult(server->Start()); });
      if (action == kStop) Step([&] { CheckHresult(server->Stop()); });
    } else if (item.kind == "Process") {
      if (action == kTerminate) return;
      ComPtr<IProcess> process = ProcessInSlot(item.tag, item.text);
      Step([&] { CheckHresult(action == kStart ? process->Start() : process->Stop()); });
    } else if (item.kind == "Device") {
      ComPtr<IDevice> device = DeviceOf(item.tag, item.text);
      Step([&] {
        CheckHresult(action == kStart ? device->Start() : action == kStop ? device->Stop() : device->Terminate());
      });
    } else {
      Beep();
    }
  });
  Screen().MousePointer(vbDefault);
}

void frmMain::StartStopCommand(int action, const char* question) {
  if (question) {
    std::string text;
    if (!RunTrapped([&] { Step([&] { text = Label(question); }); })) return;
    if (MsgBox(text, vbYesNo, App().Title) != vbYes) return;
  }
  StartStopSelected(action);
  RefreshTree();
}

void frmMain::ReloadLeastCostRouting() {
  RunTrapped([&] {
    ComPtr<ILCR> lcr;
    Step([&] { CheckHresult(gAdministrator->get_LCR(lcr.Put())); });
    if (lcr) Step([&] { CheckHresult(lcr->UpdateServers()); });
  });
}

void frmMain::SetStartStopItems(Menu& start_item, Menu& stop_item) {
  SelectedItem item;
  if (!SelectedObject(item)) return;
  const std::string& kind = item.kind;
  if (kind == "Zone" || kind == "Rate" || kind == "Destination") return;
  if (kind != "Server" && kind != "Device" && kind != "Process") return Beep();
  RunTrapped([&] {
    if (kind == "Server") {
      ServerOf(item.tag);
    } else if (kind == "Device") {
      DeviceOf(item.tag, item.text);
    } else {
      ComPtr<IProcess> process = ProcessInSlot(item.tag, item.text);
      LONG status = 0;
      Step([&] { CheckHresult(process->get_Status(&status)); });
      stop_item.Enabled(status == -1);
      start_item.Enabled(status != -1);
    }
  });
}

}  // namespace zt::admin::gui
