/*
 * Keeps one table of list column widths for the whole process, built from the defaults on first
 * use and changed in place afterwards. Lookup and reset both reach it through the same
 * function-local static, so a reference from the lookup shows a later reset. Such a reference
 * holds only while no rows are added to or removed from the vector.
 */
#include "admin/gui/shell/column_widths.h"

#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

// The returned rows keep bare pointers to the section and key; these are string literals, so they
// outlive the local array.
std::vector<ColumnWidth> Defaults() {
  const struct {
    const char* section;
    const char* key;
    std::int16_t width;
  } rows[] = {
      {"AdmView", "Name", 3000},
      {"GroupView", "GroupName", 2000},
      {"GroupView", "GroupComment", 3000},
      {"RouteView", "RouteName", 2000},
      {"RouteView", "RouteComment", 3000},
      {"RouteView", "RouteMatchExtension", 1500},
      {"RouteView", "RouteMatchTSI", 2000},
      {"NumberMappingsView", "NumberMappingsMatch", 2000},
      {"NumberMappingsView", "NumberMappingsReplace", 2000},
      {"ServerView", "ServerName", 1500},
      {"ServerView", "ServerComment", 2500},
      {"ServerView", "ServerRemote", 1200},
      {"ServerView", "ServerUser", 1200},
      {"ServerView", "ServerPrinter", 1200},
      {"ServerView", "ServerDevice", 1200},
      {"UserView", "UserName", 2500},
      {"UserView", "UserComment", 3500},
      {"UserView", "MemberName", 1850},
      {"PrinterView", "PrinterName", 2500},
      {"PrinterView", "PrinterComment", 3000},
      {"PrinterView", "PrinterType", 2500},
      {"DeviceView", "DeviceName", 2500},
      {"DeviceView", "DeviceComment", 2500},
      {"DeviceView", "DeviceTypeComment", 3500},
      {"ProcessView", "ProcessSlot", 1500},
      {"ProcessView", "ProcessID", 500},
      {"ProcessView", "ProcessDirectory", 2000},
      {"ProcessView", "ProcessCommand", 2000},
      {"ProcessView", "ProcessStatus", 1000},
      {"EventView", "EventTime", 1600},
      {"EventView", "EventSeverity", 800},
      {"EventView", "EventOriginatorID", 800},
      {"EventView", "EventOriginatorType", 2000},
      {"EventView", "EventMessageClass", 1500},
      {"EventView", "EventMessageText", 3000},
      {"GatewayView", "GatewayName", 2500},
      {"GatewayView", "GatewayComment", 2000},
      {"GatewayView", "MailAddress", 2500},
      {"GatewayView", "Extension", 2000},
      {"RateView", "RateDays", 3000},
      {"RateView", "RateStart", 2500},
      {"RateView", "RateStop", 2500},
      {"DestView", "DestName", 2500},
      {"DestView", "DestType", 2000},
      {"DestView", "Destext", 1000},
      {"DestView", "DestPrefix", 2000},
      {"ZoneView", "ZoneComment", 1500},
      {"ZoneView", "IsLocal", 500},
      {"ZoneView", "PrimaryHost", 1500},
      {"ZoneView", "Secondary", 1500},
      {"ZoneView", "IsDaemon", 500},
      {"ZoneView", "Daemon", 1500},
  };
  std::vector<ColumnWidth> table;
  // The width goes in twice, as default and as current: "AdmView"/"Name" starts with 3000 and
  // 3000, so a reset before any change alters nothing.
  for (const auto& row : rows) table.push_back({row.section, row.key, row.width, row.width});
  return table;
}

}  // namespace

std::vector<ColumnWidth>& ColumnWidths() {
  static std::vector<ColumnWidth> table = Defaults();
  return table;
}

std::int16_t& ColumnWidthOf(const std::string& section, const std::string& key) {
  // Section and key must both match exactly, case included; the comparison is of text, not of
  // pointers.
  for (ColumnWidth& column : ColumnWidths())
    if (section == column.section && key == column.key) return column.width;
  // There is no width to refer to here, so the function depends on RaiseError not returning.
  zt::ui::RaiseError(5);
}

void ResetColumnWidths() {
  // Only the current width is overwritten, so a column widened from 3000 to 4200 goes back to 3000
  // and the row order stays.
  for (ColumnWidth& column : ColumnWidths()) column.width = column.default_width;
}

}  // namespace zt::admin::gui
