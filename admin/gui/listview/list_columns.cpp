/*
 * Maps each node kind to its list columns and carries their widths between the list and the stored
 * width entries. Setting up columns finds the kind in one table and reads each width from its
 * entry; saving walks the same table by column position and writes the widths back. A save
 * therefore has to run while the list still shows the columns of the kind it is given. Both also
 * reset the global views that the row fills go on from, so changing columns affects where the next
 * batch starts.
 */
#include "admin/gui/listview/list_columns.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/shell/column_widths.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/list_view.h"

namespace zt::admin::gui {
namespace {

using zt::ui::ListView;

// A column passed without alignment takes the list's own (left).
constexpr int kNoAlignment = -1;
constexpr int L = zt::ui::lvwColumnLeft;
constexpr int R = zt::ui::lvwColumnRight;
constexpr int C = zt::ui::lvwColumnCenter;

// The label goes through Label() before it is shown, while section and key together pick the width
// entry and are used as they stand.
struct Column {
  const char* label;
  int alignment;
  const char* section;
  const char* key;  // the width entry's key, not always the label
};

// Kinds listed together, such as "Printers" and "Printer", share their columns and so their stored
// widths: a width saved under one is used for the other.
struct KindColumns {
  std::initializer_list<const char*> kinds;
  std::initializer_list<Column> columns;
};

// The columns stand in the order in which the row functions give their texts, so moving one here
// would put its header over another column's values. For "Servers" the name comes first, then the
// comment and the four yes/no columns, as in ServerRow. The table is static because ColumnsOf
// returns pointers into it.
const std::initializer_list<KindColumns>& Table() {
  static const std::initializer_list<KindColumns> table = {
      {{"Administrator", "Server", "Zone"}, {{"Name", kNoAlignment, "AdmView", "Name"}}},
      {{"Groups"},
       {{"GroupName", L, "GroupView", "GroupName"}, {"GroupComment", L, "GroupView", "GroupComment"}}},
      {{"Routes"},
       {{"RouteName", L, "RouteView", "RouteName"},
        {"RouteComment", L, "RouteView", "RouteComment"},
        {"RouteMatchExtension", L, "RouteView", "RouteMatchExtension"},
        {"RouteMatchTSI", L, "RouteView", "RouteMatchTSI"}}},
      {{"LCR"},
       {{"Comment", L, "ZoneView", "ZoneComment"},
        {"IsLocal", L, "ZoneView", "IsLocal"},
        {"PrimaryHost", L, "ZoneView", "PrimaryHost"},
        {"SecondaryHost", L, "ZoneView", "Secondary"},
        {"IsDaemon", L, "ZoneView", "IsDaemon"},
        {"Daemon", L, "ZoneView", "Daemon"}}},
      {{"Rates"},
       {{"Days", L, "RateView", "RateDays"},
        {"Rate Start", L, "RateView", "RateStart"},
        {"Rate Stop", L, "RateView", "RateStop"}}},
      {{"Destinations"},
       {{"Dest Prefix", L, "DestView", "DestPrefix"},
        {"Dest Type", L, "DestView", "DestType"},
        {"Dest External", L, "DestView", "Destext"},
        {"Dests", L, "DestView", "DestName"}}},
      {{"NumberMappings"},
       {{"NumberMappingsMatch", L, "NumberMappingsView", "NumberMappingsMatch"},
        {"NumberMappingsReplace", L, "NumberMappingsView", "NumberMappingsReplace"}}},
      {{"Gateways"},
       {{"GatewayName", L, "GatewayView", "GatewayName"}, {"GatewayComment", L, "GatewayView", "GatewayComment"}}},
      {{"Gateway"}, {{"MailAddress", L, "GatewayView", "MailAddress"}, {"Extension", L, "GatewayView", "Extension"}}},
      {{"Servers"},
       {{"ServerName", L, "ServerView", "ServerName"},
        {"ServerComment", L, "ServerView", "ServerComment"},
        {"ServerRemote", C, "ServerView", "ServerRemote"},
        {"ServerUser", C, "ServerView", "ServerUser"},
        {"ServerPrinter", C, "ServerView", "ServerPrinter"},
        {"ServerDevice", C, "ServerView", "ServerDevice"}}},
      {{"Users"}, {{"UserName", L, "UserView", "UserName"}, {"UserComment", L, "UserView", "UserComment"}}},
      {{"Printers", "Printer"},
       {{"PrinterName", L, "PrinterView", "PrinterName"},
        {"PrinterComment", L, "PrinterView", "PrinterComment"},
        {"PrinterType", L, "PrinterView", "PrinterType"}}},
      {{"Devices", "Device"},
       {{"DeviceName", L, "DeviceView", "DeviceName"},
        {"DeviceComment", L, "DeviceView", "DeviceComment"},
        {"DeviceTypeComment", L, "DeviceView", "DeviceTypeComment"}}},
      {{"Processes"},
       {{"ProcessSlot", L, "ProcessView", "ProcessSlot"},
        {"ProcessID", R, "ProcessView", "ProcessID"},
        {"ProcessDirectory", L, "ProcessView", "ProcessDirectory"},
        {"ProcessCommand", L, "ProcessView", "ProcessCommand"},
        {"ProcessStatus", L, "ProcessView", "ProcessStatus"}}},
      {{"Events"},
       {{"EventTime", L, "EventView", "EventTime"},
        {"EventSeverity", L, "EventView", "EventSeverity"},
        {"EventOriginatorID", L, "EventView", "EventOriginatorID"},
        {"EventMessageText", L, "EventView", "EventMessageText"},
        {"EventMessageClass", L, "EventView", "EventMessageClass"},
        {"EventOriginatorType", L, "EventView", "EventOriginatorType"}}},
  };
  return table;
}

// Compares exactly, case included, and gives null for a kind in no entry, which both callers check
// before they use the columns.
const KindColumns* ColumnsOf(const std::string& kind) {
  for (const KindColumns& entry : Table())
    for (const char* name : entry.kinds)
      if (kind == name) return &entry;
  return nullptr;
}

// The view a kind keeps between its batches, dropped when its columns are
// set up. "Zone" shows the zone's parts and keeps none.
struct CachedView {
  const char* kind;
  void (*release)();
};
// Groups, routes, number mappings, gateway addresses and servers are left out: their views go by
// validity flags and are walked from the first object at every fill. The lambdas capture nothing,
// so they convert to plain function pointers.
constexpr CachedView kCachedViews[] = {
    {"LCR", [] { gZonesView.Reset(); }},
    {"Rates", [] { gRatesView.Reset(); }},
    {"Destinations", [] { gDestinationsView.Reset(); }},
    {"Gateway", [] { gGatewayUsersView.Reset(); }},
    {"Users", [] { gUsersView.Reset(); }},
    {"Printers", [] { gPrintersView.Reset(); }},
    {"Printer", [] { gPrintersView.Reset(); }},
    {"Devices", [] { gDevicesView.Reset(); }},
    {"Device", [] { gDevicesView.Reset(); }},
    {"Processes", [] { gProcessesView.Reset(); }},
    {"Events", [] { gEventsView.Reset(); }},
};

void ReleaseCachedView(const std::string& kind) {
  for (const CachedView& view : kCachedViews)
    if (kind == view.kind) view.release();
}

}  // namespace

// The negated comparison is also true for a NaN, so 40000 and a NaN both give 32767, and neither
// reaches the cast; -3 gives 0.
std::int16_t StoredColumnWidth(float twips) {
  constexpr float kLargest = std::numeric_limits<std::int16_t>::max();
  // A width beyond its entry would fail the save of every width after it.
  if (!(twips < kLargest)) return std::numeric_limits<std::int16_t>::max();
  if (twips < 0) return 0;
  // In the default rounding mode 1440.5 gives 1440 and 1441.5 gives 1442. The width is below 32767
  // here, so the rounded value still fits 16 bits.
  return static_cast<std::int16_t>(std::nearbyint(twips));
}

void SetListColumns(ListView& list, const std::string& kind) {
  list.ClearColumns();
  list.Clear();
  SetKindColumns(list, kind);
  // The rows are gone by now, and a view kept from before would go on from its old place: after 50
  // loaded rows, the next batch would begin with the 51st object.
  ReleaseCachedView(kind);
}

void SetKindColumns(ListView& list, const std::string& kind) {
  list.ClearColumns();
  if (const KindColumns* entry = ColumnsOf(kind)) {
    for (const Column& column : entry->columns) {
      // This is the entry SaveListColumns writes, so a width saved when the kind was left comes
      // back here.
      const float width = ColumnWidthOf(column.section, column.key);
      if (column.alignment == kNoAlignment) list.AddColumn(-1, {}, Label(column.label), width);
      else list.AddColumn(-1, {}, Label(column.label), width, column.alignment);
    }
  }
}

// Widths are matched by position, not by label. Called after the list has changed to another
// kind's columns, it would store those widths under this kind's entries.
void SaveListColumns(const ListView& list, const std::string& kind) {
  const KindColumns* entry = ColumnsOf(kind);
  if (!entry) return;
  // The list counts its columns from 1: for "Rates", column 3 is "Rate Stop" and its width goes to
  // the "RateStop" entry.
  int index = 1;
  for (const Column& column : entry->columns)
    ColumnWidthOf(column.section, column.key) = StoredColumnWidth(list.Column(index++).Width());
  // Left, these views are made anew when they are shown again.
  if (kind == "Rates") gRatesView.Reset();
  else if (kind == "Destinations") gDestinationsView.Reset();
  else if (kind == "LCR") gZonesView.Reset();
}

}  // namespace zt::admin::gui
