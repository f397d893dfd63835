// The frame of one fill: the busy pointer, the list unsorted, the dispatch
// by the node's kind.
#include "admin/gui/listview/list_fill.h"

#include "admin/gui/listview/list_rows.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/list_view.h"

namespace zt::admin::gui {
namespace {

struct KindRows {
  const char* kind;
  void (*fill)(ListFill& fill);
};
// The kinds are compared exactly.
constexpr KindRows kKindRows[] = {
    {"Administrator", FillOverview},
    {"Servers", FillServers},
    {"Gateways", FillGatewayAddresses},
    {"Gateway", FillGatewayUsers},
    {"Groups", FillGroups},
    {"Routes", FillRoutes},
    {"NumberMappings", FillNumberMappings},
    {"LCR", FillZones},
    {"Zone", FillZoneParts},
    {"Rates", FillRates},
    {"Destinations", FillDestinations},
    {"Events", FillEvents},
    {"Processes", FillProcesses},
    {"Server", FillServerParts},
    {"Users", FillUsers},
    {"Printers", FillPrinters},
    {"Printer", FillPrinter},
    {"Devices", FillDevices},
    {"Device", FillDevice},
};

}  // namespace

void FillList(const ListFillTarget& target, const std::string& kind, std::int32_t items_to_load) {
  zt::ui::Screen().MousePointer(zt::ui::vbHourglass);
  RunTrapped([&] {
    ListFill fill(target, items_to_load);
    Step([&] { target.list.Sorted(false); });
    const std::string copied = kind;
    for (const KindRows& rows : kKindRows)
      if (copied == rows.kind) return rows.fill(fill);
    // A kind without rows: an empty list, and nothing to ask for again.
    Step([&] { target.list.Clear(); });
    fill.SetEnd(kNoMoreItems);
  });
  zt::ui::Screen().MousePointer(zt::ui::vbDefault);
}

}  // namespace zt::admin::gui
