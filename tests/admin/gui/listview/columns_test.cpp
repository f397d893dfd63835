// The list's columns for each node kind: headers, alignments and widths
// from their width entries, widths shared between kinds, and the widths a
// person drags kept in their entries when the view is left and at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/shell/column_widths.h"
#include "admin/gui/shell/labels.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::lvwColumnCenter;
using zt::ui::lvwColumnLeft;
using zt::ui::lvwColumnRight;

// Follows a width on its way: from its entry into a column, changed there by a drag, back into the
// entry when another node's view replaces this one, and into the settings at exit. ColumnWidthOf
// reads the entry while the program runs; Stored reads the settings, so the tests call it only
// after Restart(). Drags count in pixels and columns in twips, 15 to the pixel.
class ColumnsTest : public ListViewTest {
 protected:
  // "label@alignment:width" of each header.
  std::vector<std::string> Headers() const {
    std::vector<std::string> headers;
    for (int i = 1; i <= List().ColumnCount(); ++i) {
      const zt::ui::ColumnHeader& column = List().Column(i);
      headers.push_back(column.Text() + "@" + std::to_string(column.Alignment()) + ":" +
                        std::to_string(static_cast<int>(column.Width())));
    }
    return headers;
  }
  // The list shows widths in whole pixels of 15 twips.
  static int Shown(int twips) { return twips / 15 * 15; }
  // Builds the expected string in the form Headers() gives, from the label's key and the entry's
  // width. The width is rounded down to whole pixels: 2000 twips are 133 pixels and show as 1995,
  // 500 show as 495, while 3000 stays 3000.
  static std::string Header(const char* label, int alignment, int width) {
    return Label(label) + "@" + std::to_string(alignment) + ":" + std::to_string(Shown(width));
  }
  // A person drags the right edge of the column's title (1-based).
  void Widen(int column, int pixels) { zt::ui::testing::DragColumnEdge(List().hWnd(), column - 1, pixels); }
  static std::string Stored(const char* section, const char* key) {
    return GetRegSetting(kCompany, ProductTitle(), section, key, "<none>");
  }
};

// The columns stand in the order shown, left to right, as Headers() lists them; each label is the
// key passed to Label(), not the text on screen.
struct ColumnsCase {
  std::string node;
  std::vector<std::tuple<const char*, int, int>> columns;  // label, alignment, default width
};

TEST_F(ColumnsTest, EveryKindShowsItsColumnsAtTheirDefaultWidthsOnANewUsersFirstStart) {
  constexpr int L = lvwColumnLeft, R = lvwColumnRight, C = lvwColumnCenter;
  const std::string host = zttest::kHost;
  // Seeded before the window opens, because two of the cases click the tree nodes of this printer
  // and this device.
  SeedPrinter("lp1", host);
  SeedDevice("fax1", host, false);
  const ColumnsCase cases[] = {
      {"Administrator", {{"Name", L, 3000}}},
      {"Groups", {{"GroupName", L, 2000}, {"GroupComment", L, 3000}}},
      {"Routes",
       {{"RouteName", L, 2000}, {"RouteComment", L, 3000}, {"RouteMatchExtension", L, 1500}, {"RouteMatchTSI", L, 2000}}},
      {"LCR",
       {{"Comment", L, 1500},
        {"IsLocal", L, 500},
        {"PrimaryHost", L, 1500},
        {"SecondaryHost", L, 1500},
        {"IsDaemon", L, 500},
        {"Daemon", L, 1500}}},
      {"zone-4", {{"Name", L, 3000}}},
      {"Rates-4", {{"Days", L, 3000}, {"Rate Start", L, 2500}, {"Rate Stop", L, 2500}}},
      {"Destinations-4", {{"Dest Prefix", L, 2000}, {"Dest Type", L, 2000}, {"Dest External", L, 1000}, {"Dests", L, 2500}}},
      {"NumberMappings", {{"NumberMappingsMatch", L, 2000}, {"NumberMappingsReplace", L, 2000}}},
      {"Gateways", {{"GatewayName", L, 2500}, {"GatewayComment", L, 2000}}},
      {"Servers",
       {{"ServerName", L, 1500},
        {"ServerComment", L, 2500},
        {"ServerRemote", C, 1200},
        {"ServerUser", C, 1200},
        {"ServerPrinter", C, 1200},
        {"ServerDevice", C, 1200}}},
      {host, {{"Name", L, 3000}}},
      {host + "Users", {{"UserName", L, 2500}, {"UserComment", L, 3500}}},
      {host + "Printers", {{"PrinterName", L, 2500}, {"PrinterComment", L, 3000}, {"PrinterType", L, 2500}}},
      {host + "Printerslp1", {{"PrinterName", L, 2500}, {"PrinterComment", L, 3000}, {"PrinterType", L, 2500}}},
      {host + "Devices", {{"DeviceName", L, 2500}, {"DeviceComment", L, 2500}, {"DeviceTypeComment", L, 3500}}},
      {host + "Devicesfax1", {{"DeviceName", L, 2500}, {"DeviceComment", L, 2500}, {"DeviceTypeComment", L, 3500}}},
      {host + "Processes",
       {{"ProcessSlot", L, 1500},
        {"ProcessID", R, 500},
        {"ProcessDirectory", L, 2000},
        {"ProcessCommand", L, 2000},
        {"ProcessStatus", L, 1000}}},
      {host + "Events",
       {{"EventTime", L, 1600},
        {"EventSeverity", L, 800},
        {"EventOriginatorID", L, 800},
        {"EventMessageText", L, 3000},
        {"EventMessageClass", L, 1500},
        {"EventOriginatorType", L, 2000}}},
  };
  // One window serves all cases. Nothing is dragged, so changing views leaves the widths at their
  // defaults.
  Open();
  for (const ColumnsCase& c : cases) {
    SCOPED_TRACE(c.node);
    ClickNode(c.node);
    std::vector<std::string> expected;
    for (const auto& [label, alignment, width] : c.columns) expected.push_back(Header(label, alignment, width));
    EXPECT_EQ(Headers(), expected);
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(ColumnsTest, TheNameWidthIsOneForTheAdministratorServerAndZoneViews) {
  frmMain& w = OpenAt(zttest::kHost);
  (void)w;
  const int before = static_cast<int>(List().Column(1).Width());
  Widen(1, 40);
  // 40 pixels of 15 twips are 600 twips: the default 3000 becomes 3600.
  EXPECT_EQ(static_cast<int>(List().Column(1).Width()), before + 600);
  // The first click leaves the server's view and so keeps the new width; each view after it then
  // has to read that same entry.
  for (const char* node : {"Administrator", "zone-4", zttest::kSecondHost}) {
    SCOPED_TRACE(node);
    ClickNode(node);
    EXPECT_EQ(static_cast<int>(List().Column(1).Width()), before + 600);
  }
  EXPECT_EQ(ColumnWidthOf("AdmView", "Name"), before + 600);
}

TEST_F(ColumnsTest, PrintersAndAPrinterShareTheirWidthsAsDevicesAndADeviceDo) {
  SeedPrinter("lp1", zttest::kHost);
  SeedDevice("fax1", zttest::kHost, false);
  const std::string host = zttest::kHost;
  // The second pair runs the other way, from the single device to the list of devices, so sharing
  // is seen in both directions.
  const std::pair<std::string, std::string> pairs[] = {{host + "Printers", host + "Printerslp1"},
                                                       {host + "Devicesfax1", host + "Devices"}};
  Open();
  for (const auto& [from, to] : pairs) {
    SCOPED_TRACE(from);
    ClickNode(from);
    Widen(3, 20);
    // Read before the view is left, as the next click replaces these columns.
    const float widened = List().Column(3).Width();
    ClickNode(to);
    EXPECT_EQ(List().Column(3).Width(), widened);
  }
}

// The entries follow the column order. Their keys can differ from the labels: the column labelled
// SecondaryHost is kept under "Secondary", and "Dest External" under "Destext".
struct LeftViewCase {
  const char* node;
  std::vector<std::pair<const char*, const char*>> entries;  // section and key of each column
};

TEST_F(ColumnsTest, LeavingAViewKeepsEachColumnsWidthInItsOwnEntry) {
  const LeftViewCase cases[] = {
      {"Destinations-4",
       {{"DestView", "DestPrefix"}, {"DestView", "DestType"}, {"DestView", "Destext"}, {"DestView", "DestName"}}},
      {"LCR",
       {{"ZoneView", "ZoneComment"},
        {"ZoneView", "IsLocal"},
        {"ZoneView", "PrimaryHost"},
        {"ZoneView", "Secondary"},
        {"ZoneView", "IsDaemon"},
        {"ZoneView", "Daemon"}}},
      {"Rates-4", {{"RateView", "RateDays"}, {"RateView", "RateStart"}, {"RateView", "RateStop"}}},
  };
  Open();
  for (const LeftViewCase& c : cases) {
    SCOPED_TRACE(c.node);
    ClickNode(c.node);
    // Each column a different amount wider, right to left so that the
    // edges stay where the drag expects them.
    std::vector<int> widths;
    // The differing amounts reveal a width kept in a neighbour's entry: PrimaryHost and
    // SecondaryHost both start at 1500 and end at 1950 and 2100 twips.
    for (int i = static_cast<int>(c.entries.size()); i >= 1; --i) Widen(i, 10 * i);
    for (int i = 1; i <= static_cast<int>(c.entries.size()); ++i)
      widths.push_back(static_cast<int>(List().Column(i).Width()));
    // Changing to another view is what keeps the widths; the entries are read only once the list
    // is known to show Groups.
    ClickNode("Groups");
    EXPECT_EQ(window_->ShownKey(), "Groups");
    for (size_t i = 0; i < c.entries.size(); ++i)
      EXPECT_EQ(ColumnWidthOf(c.entries[i].first, c.entries[i].second), widths[i]) << c.entries[i].second;
  }
}

TEST_F(ColumnsTest, AWidthBeyondItsEntryIsHeldAtItsLargestAndTheOtherWidthsStillReachTheSettings) {
  frmMain& w = OpenAt(std::string(zttest::kHost) + "Users");
  (void)w;
  // Done before column 1 is dragged, which moves this column's right edge about 2,500 pixels
  // further right.
  Widen(2, 20);
  const int comment = static_cast<int>(List().Column(2).Width());
  // 40,000 twips: 2,667 pixels at 15 twips a pixel.
  Widen(1, (40000 - 2500) / 15 + 1);
  // The column itself may grow past the limit: 2490 twips shown plus 2,501 pixels make 40005. Only
  // the entry is held, at 32767, the largest signed 16-bit value.
  EXPECT_GT(List().Column(1).Width(), 32767.0f);
  // The exit writes the entries to the settings, where Stored finds them.
  Restart();
  EXPECT_EQ(Stored("UserView", "UserName"), "32767");
  EXPECT_EQ(Stored("UserView", "UserComment"), std::to_string(comment));
  // The LCR view was not opened here, so its entry still has the default; the exit writes entries
  // of views never shown as well.
  EXPECT_EQ(Stored("ZoneView", "Daemon"), "1500") << "entries after it are written too";
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(ColumnsTest, ATreeRefreshRebuildsTheColumnsFromTheEntriesWithoutKeepingNewWidths) {
  frmMain& w = OpenAt(std::string(zttest::kHost) + "Users");
  Widen(2, 30);
  w.RefreshTree();
  // The 30 pixels (450 twips) are dropped: the column is back at 3495, where leaving the view by a
  // click would have kept 3945.
  EXPECT_EQ(static_cast<int>(List().Column(2).Width()), Shown(3500));
  ClickNode(std::string(zttest::kHost) + "Users");
  EXPECT_EQ(static_cast<int>(List().Column(2).Width()), Shown(3500)) << "selecting the shown node again does nothing";
}

}  // namespace
}  // namespace zt::admin::gui::testing

namespace zt::admin::gui::testing {
namespace {

TEST_F(ColumnsTest, AtExitTheWidthsOfTheColumnsOnScreenAreKeptWhereverTheSelectionMoved) {
  const std::string host = zttest::kHost;
  OpenAt(host);
  Widen(1, 20);
  const int widened = static_cast<int>(List().Column(1).Width());
  // The tree's selection moves to the server's users without their list
  // being shown (on a display the tree's keys can do so); the list still
  // shows the server's parts.
  window_->tvTreeView->SelectedItem(&window_->tvTreeView->Item(host + "Users"));
  // The test rests on this: selection and shown list must differ here, or the exit could go by
  // either one with the same result.
  ASSERT_EQ(window_->ShownKey(), host);
  Restart();
  EXPECT_EQ(Boxes().Pending(), 0u);
  // The dragged width, 3000 + 300 = 3300, goes to the entry of the list on screen, not to one of
  // the selected Users node.
  EXPECT_EQ(Stored("AdmView", "Name"), std::to_string(widened));
  // Exactly 3500, not the 3495 a shown column would give back, so this entry was not taken from
  // the list.
  EXPECT_EQ(Stored("UserView", "UserComment"), "3500");
}

}  // namespace
}  // namespace zt::admin::gui::testing
