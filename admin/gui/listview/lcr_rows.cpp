// The rows of least-cost routing: the zones in batches, a zone's two parts,
// and a zone's rates and destinations in batches.
#include <array>
#include <charconv>
#include <string>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/listview/list_rows.h"
#include "admin/gui/listview/rate_texts.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

using zt::com::ComPtr;

// The zone a zone node's Key ("zone" and the index) names; raises a type
// mismatch for a Key without a number and an overflow beyond 16 bits, as
// the conversion to an integer does.
SHORT ZoneIndexOf(const std::string& key) {
  const std::string digits = key.size() > 4 ? key.substr(4) : std::string();
  long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size())
    zt::ui::RaiseError(13);
  if (error == std::errc::result_out_of_range || value < -32768 || value > 32767) zt::ui::RaiseError(6);
  return static_cast<SHORT>(value);
}

// The zone of the node levels_up above the selected one; null, and the
// list ended, when there is none (a zone that has gone can add no row).
ComPtr<IZone> FindZone(ListFill& fill, int levels_up) {
  const std::string key = fill.NodeKey(levels_up);
  ComPtr<IZone> zone;
  bool found = false;
  Step([&] {
    zone.Reset();
    const SHORT index = ZoneIndexOf(key);
    ComPtr<IZones> zones = LcrZones();
    if (zones) zt::ui::CheckHresult(zones->get_Item(index, zone.Put()));
    found = true;
  });
  if (found && !zone) fill.SetEnd(kNoMoreItems);
  return zone;
}

std::string ServerColumn(IServer* server) {
  if (!server) return Label("(None)");
  return ServerDisplayText(TextProperty(server, &IServer::get_Comment), HostNameOf(server));
}

ListRow ZoneRow(IZone* zone) {
  const std::string index = std::to_string(Value<SHORT>(zone, &IZone::get_Index));
  ComPtr<IUser> daemon = Object<IUser>(zone, &IZone::get_Daemon);
  return {"zone" + index,
          TextProperty(zone, &IZone::get_Comment),
          {YesNoLabel(Value<LONG>(zone, &IZone::get_IsLocal)),
           ServerColumn(Object<IServer>(zone, &IZone::get_PrimaryServer).Get()),
           ServerColumn(Object<IServer>(zone, &IZone::get_SecondaryServer).Get()),
           YesNoLabel(Value<LONG>(zone, &IZone::get_IsDaemon)), UserDisplayText(daemon.Get())},
          index,
          "Zone"};
}

ListRow RateRow(IRate* rate, const std::string& zone_index) {
  using Day = HRESULT (IRate::*)(LONG*);
  static constexpr Day kDays[] = {&IRate::get_Mon, &IRate::get_Tue, &IRate::get_Wed, &IRate::get_Thu,
                                  &IRate::get_Fri, &IRate::get_Sat, &IRate::get_Sun};
  std::array<bool, 7> days{};
  for (int d = 0; d < 7; ++d) days[d] = Value<LONG>(rate, kDays[d]) != 0;
  return {"Rate" + std::to_string(Value<INT>(rate, &IRate::get_Index)),
          RateDaysText(days),
          {RateTimeText(Value<SHORT>(rate, &IRate::get_StartHour), Value<SHORT>(rate, &IRate::get_StartMinute), false),
           RateTimeText(Value<SHORT>(rate, &IRate::get_StopHour), Value<SHORT>(rate, &IRate::get_StopMinute), true)},
          zone_index,
          "Rate"};
}

ListRow DestinationRow(IDestination* destination, const std::string& zone_index) {
  return {"Destination" + std::to_string(Value<INT>(destination, &IDestination::get_Index)),
          TextProperty(destination, &IDestination::get_Prefix),
          {TextProperty(destination, &IDestination::get_Type),
           YesNoLabel(Value<LONG>(destination, &IDestination::get_External)),
           TextProperty(destination, &IDestination::get_Comment)},
          zone_index,
          "Destination"};
}

// The rates or destinations of the zone above the selected node, in
// batches from the kind's kept view; the zone is looked up at every call.
template <class Collection, class View, class Item>
void FillZoneMembers(ListFill& fill, ComPtr<View>& kept, HRESULT (IZone::*collection_of)(Collection**),
                     ListRow (*row_of)(Item*, const std::string&)) {
  ComPtr<IZone> zone = FindZone(fill, 1);
  if (!zone) return;
  ComPtr<Collection> collection;
  std::string index;
  Step([&] {
    collection = Object<Collection>(zone.Get(), collection_of);
    index = std::to_string(Value<SHORT>(zone.Get(), &IZone::get_Index));
  });
  if (!collection) return fill.SetEnd(kNoMoreItems);
  FillBatch<View, Item>(
      fill, kept, [&] { return Object<View>(collection.Get(), &Collection::get_CreateView); }, &View::get_GetFirst,
      &View::get_GetNext, [&](Item* item) {
        AppendRow(fill.List(), row_of(item, index));
        return true;
      });
}

}  // namespace

ComPtr<IZones> LcrZones() {
  ComPtr<ILCR> lcr = Object<ILCR>(&Root(), &IAdministrator::get_LCR);
  return lcr ? Object<IZones>(lcr.Get(), &ILCR::get_Zones) : ComPtr<IZones>();
}

void FillZones(ListFill& fill) {
  ComPtr<IZones> zones;
  Step([&] { zones = LcrZones(); });
  if (!zones) return fill.SetEnd(kNoMoreItems);
  FillBatch<IZonesView, IZone>(
      fill, gZonesView, [&] { return Object<IZonesView>(zones.Get(), &IZones::get_CreateView); },
      &IZonesView::get_GetFirst, &IZonesView::get_GetNext, [&](IZone* zone) {
        AppendRow(fill.List(), ZoneRow(zone));
        return true;
      });
}

void FillZoneParts(ListFill& fill) {
  ComPtr<IZone> zone = FindZone(fill, 0);
  if (!zone) return;
  const std::string index = StepValue<std::string>([&] { return std::to_string(Value<SHORT>(zone.Get(), &IZone::get_Index)); });
  for (const char* part : {"Rates", "Destinations"})
    Step([&] { AppendRow(fill.List(), {part + index, Label(part), {}, index, part}); });
  fill.SetEnd(kNoMoreItems);
}

void FillRates(ListFill& fill) {
  FillZoneMembers<IRates, IRatesView, IRate>(fill, gRatesView, &IZone::get_Rates, RateRow);
}

void FillDestinations(ListFill& fill) {
  FillZoneMembers<IDestinations, IDestinationsView, IDestination>(fill, gDestinationsView, &IZone::get_Destinations,
                                                                   DestinationRow);
}

}  // namespace zt::admin::gui
