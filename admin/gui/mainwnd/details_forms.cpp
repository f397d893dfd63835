// The request each details form reads from gParameters, how each is shown,
// and what its reply makes the main window do.
#include <utility>
#include <vector>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using Request = std::vector<ParameterPair>;

enum class Shown { kModal, kAdministrator, kViewer };

// One row of the request table: the two kind words, the form, the request
// of each mode (host and name trimmed), and the flag a saving reply clears.
struct DetailsKind {
  const char* words[2];
  const char* form;
  Shown shown;
  Request (*request)(int mode, const std::string& host, const std::string& name);
  bool* stale_flag;
};

// Element 0 names the mode: the kind's key for an object, "New" for a new one.
std::string ModeKey(int mode, const char* key) { return mode == 1 ? key : "New"; }

Request ViewerRequest(int, const std::string& host, const std::string&) { return {{"HostName", host}}; }

// Tested in this order; the first row with the kind wins.
const DetailsKind kDetailsKinds[] = {
    {{"Administrator", "Administrator"}, "frmAdministratorDetails", Shown::kAdministrator, nullptr, nullptr},
    {{"Group", "Groups"}, "frmGroupDetails", Shown::kModal,
     [](int mode, const std::string&, const std::string& name) { return Request{{ModeKey(mode, "GroupName"), name}}; },
     &gGroupsViewValid},
    {{"Routes", "Route"}, "frmRouteDetails", Shown::kModal,
     [](int mode, const std::string&, const std::string& name) { return Request{{ModeKey(mode, "RouteName"), name}}; },
     &gRoutesViewValid},
    {{"Rate", "Rates"}, "frmRateDetails", Shown::kModal,
     [](int mode, const std::string& host, const std::string& name) {
       return Request{{ModeKey(mode, "RateModify"), host},
                      {"ZoneIndex", host},
                      mode == 1 ? ParameterPair{"RateIndex", name} : ParameterPair{}};
     },
     nullptr},
    {{"Destination", "Destinations"}, "frmDestination", Shown::kModal,
     [](int mode, const std::string& host, const std::string& name) {
       return Request{{ModeKey(mode, "DestinationModify"), host},
                      {"ZoneIndex", host},
                      mode == 1 ? ParameterPair{"DestIndex", name} : ParameterPair{}};
     },
     nullptr},
    {{"LCR", "Zone"}, "frmZoneDetails", Shown::kModal,
     [](int mode, const std::string& host, const std::string& name) {
       return mode == 1 ? Request{{"ZoneModify", host}, {"ZoneIndex", name}}
                        : Request{{"New", "NewZone"}, {"ZoneIndex", ""}};
     },
     nullptr},
    {{"NumberMappings", "NumberMapping"}, "frmNumberMappingsDetails", Shown::kModal,
     [](int mode, const std::string&, const std::string& name) { return Request{{ModeKey(mode, "NumMapMatch"), name}}; },
     &gNumberMappingsViewValid},
    {{"GatewayUser", "Gateway"}, "frmGatewayUser", Shown::kModal,
     [](int mode, const std::string& host, const std::string& name) {
       return Request{{ModeKey(mode, "GatewayUser"), name}, {"GatewayAddress", host}};
     },
     &gGatewayAddressesViewValid},
    {{"Server", "Servers"}, "frmServerDetails", Shown::kModal,
     [](int mode, const std::string&, const std::string& name) { return Request{{ModeKey(mode, "HostName"), name}}; },
     &gServersViewValid},
    {{"User", "Users"}, "frmUserDetails", Shown::kModal,
     [](int mode, const std::string& host, const std::string& name) {
       return Request{{ModeKey(mode, "UserName"), name}, {"HostName", host}};
     },
     nullptr},
    {{"Printer", "Printers"}, "frmPrinterDetails", Shown::kModal,
     [](int mode, const std::string& host, const std::string& name) {
       return Request{{ModeKey(mode, "PrinterName"), name}, {"HostName", host}};
     },
     nullptr},
    {{"Device", "Devices"}, "frmDeviceDetails", Shown::kModal,
     [](int mode, const std::string& host, const std::string& name) {
       return Request{{ModeKey(mode, "DeviceName"), name}, {"HostName", host}};
     },
     nullptr},
    {{"Process", "Processes"}, "frmProcesses", Shown::kViewer, ViewerRequest, nullptr},
    {{"Event", "Events"}, "frmEvents", Shown::kViewer, ViewerRequest, nullptr},
};

const DetailsKind* KindRow(const std::string& kind) {
  for (const DetailsKind& row : kDetailsKinds)
    if (kind == row.words[0] || kind == row.words[1]) return &row;
  return nullptr;
}

}  // namespace

void frmMain::ShowDetailsForm(int mode, const std::string& host, const std::string& name,
                              const std::string& kind) {
  const DetailsKind* row = KindRow(kind);
  if (!row) return;
  auto form = DetailsForms.find(row->form);
  if (form == DetailsForms.end()) return;
  const DetailsForm& details = form->second;
  switch (row->shown) {
    case Shown::kViewer: {
      if (!details.make) return;
      gParameters = row->request(mode, Trim(host), Trim(name));
      // A new instance each time, so that several can be open; it reads its
      // request in its load, inside the show, and lives on by itself.
      std::unique_ptr<Form> viewer = details.make();
      if (!viewer) {
        gParameters.clear();
        return;
      }
      Form& shown = *viewer;
      const bool completed = RunTrapped([&] { Step([&] { shown.Show(vbModeless, nullptr); }); });
      AdoptForm(std::move(viewer));
      if (completed) gParameters.clear();
      return;
    }
    case Shown::kAdministrator:
      // No request; its reply stays until the next request replaces it.
      if (details.show) RunTrapped([&] { Step([&] { details.show(*this); }); });
      return;
    case Shown::kModal:
      break;
  }
  if (!details.show) return;
  if (mode == 1 || mode == 2) gParameters = row->request(mode, Trim(host), Trim(name));
  const bool completed = RunTrapped([&] {
    Step([&] { details.show(*this); });
    bool saved = false;
    Step([&] {
      // A form that wrote no reply leaves no element 0.
      if (gParameters.empty()) RaiseError(9);
      saved = gParameters[0].Key == "Refresh" && gParameters[0].Value == "-1";
    });
    if (!saved) return;
    if (row->stale_flag) *row->stale_flag = false;
    RefreshTree();
  });
  if (completed) gParameters.clear();
}

}  // namespace zt::admin::gui
