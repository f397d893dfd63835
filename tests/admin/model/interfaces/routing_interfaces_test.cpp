// The least-cost routing and gateway interfaces as the administration
// program binds to them: every member in its slot, with its DISPID, kind and
// hidden flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"

namespace {

// "kind name dispid", with " hidden" for members the type library hides.
template <class I>
std::vector<std::string> Slots() {
  // The rows follow the member table, so row i describes member i. Comparing whole lists thus
  // checks the order as well as the content, and a member added, dropped or moved fails the test.
  const zt::com::InterfaceInfo& info = zt::com::InterfaceTraits<I>::Info();
  std::vector<std::string> rows;
  for (size_t i = 0; i < info.count; ++i) {
    const zt::com::DispatchMember& m = info.members[i];
    // Whatever is not a method, propget or propput is shown as "putref", the form that sets an
    // object reference.
    const char* kind = m.kind == zt::com::MemberKind::method    ? "method"
                       : m.kind == zt::com::MemberKind::propget ? "get"
                       : m.kind == zt::com::MemberKind::propput ? "put"
                                                                : "putref";
    // A row reads like "get _NewEnum -4 hidden"; the last word appears only when the hidden bit is
    // set among the flags.
    rows.push_back(std::string(kind) + " " + m.name + " " + std::to_string(m.id) +
                   ((m.flags & zt::com::kMemberHidden) ? " hidden" : ""));
  }
  return rows;
}

using Rows = std::vector<std::string>;

// Slot and DISPID are independent: callers bound to the vtable rely on the order, callers through
// Invoke on the number. The getter and setter of one property share a DISPID, as with IsLocal and
// its 4, but take two slots.
TEST(RoutingInterfaces, LeastCostRoutingMembersKeepTheirSlotsAndDispids) {
  EXPECT_EQ(Slots<ILCR>(), (Rows{"method Create 1 hidden", "method GetZones 2 hidden", "get Zones 3", "method Save 4",
                                 "method UpdateServers 5"}));
  EXPECT_EQ(Slots<IZones>(), (Rows{"get _NewEnum -4 hidden", "method Create 1 hidden", "method GetZones 2 hidden",
                                   "get Item 3", "method Add 4", "method Remove 5", "get CreateView 6"}));
  // PrimaryServer, SecondaryServer and Daemon take objects, so their setters are "putref" where
  // the plain values have "put".
  EXPECT_EQ(Slots<IZone>(),
            (Rows{"method Create 1 hidden", "method GetZone 2 hidden", "get Index 3", "get IsLocal 4", "put IsLocal 4",
                  "get PrimaryServer 5", "putref PrimaryServer 5", "get SecondaryServer 6", "putref SecondaryServer 6",
                  "get Comment 7", "put Comment 7", "get Destinations 8", "get Rates 9", "get IsNew 10",
                  "get IsDaemon 11", "put IsDaemon 11", "get Daemon 12", "putref Daemon 12"}));
  EXPECT_EQ(Slots<IZonesView>(), (Rows{"get _NewEnum -4 hidden", "method Create 1 hidden", "method Clone 2 hidden",
                                       "get GetFirst 3", "get GetLast 4", "get GetNext 5", "get GetPrevious 6"}));
  EXPECT_EQ(Slots<IRates>(), (Rows{"get _NewEnum -4 hidden", "method Create 1 hidden", "get Item 2", "method Add 3",
                                   "method Remove 4", "get Count 5", "get CreateView 6"}));
  // The list for IRate is built in steps because its days and times repeat one pattern. The order
  // of the pushes is the slot order and must stay as it is.
  Rows rate = {"method Create 1 hidden", "get Index 2", "put Index 2 hidden"};
  int id = 3;
  for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}) {
    rate.push_back(std::string("get ") + day + " " + std::to_string(id));
    // The id rises only after the setter, so both rows of a day carry the same number: Mon has 3
    // and Sun has 9, which leaves id at 10.
    rate.push_back(std::string("put ") + day + " " + std::to_string(id++));
  }
  id = 11;  // 10 is not used
  for (const char* time : {"StartHour", "StartMinute", "StopHour", "StopMinute"}) {
    rate.push_back(std::string("get ") + time + " " + std::to_string(id));
    // StartHour gets 11 and StopMinute 14, so the hidden GetRate follows at 15 and IsNew at 16.
    rate.push_back(std::string("put ") + time + " " + std::to_string(id++));
  }
  rate.push_back("method GetRate 15 hidden");
  rate.push_back("get IsNew 16");
  EXPECT_EQ(Slots<IRate>(), rate);
  // The hidden Clone comes last with DISPID 6, while in IZonesView it sits in the third slot with
  // 2. The views look alike but cannot share one list.
  EXPECT_EQ(Slots<IRatesView>(), (Rows{"get _NewEnum -4 hidden", "method Create 1 hidden", "get GetFirst 2",
                                       "get GetLast 3", "get GetNext 4", "get GetPrevious 5", "method Clone 6 hidden"}));
  // The numbers jump from 5 to 7 here, whereas CreateView of IRates has 6.
  EXPECT_EQ(Slots<IDestinations>(), (Rows{"get _NewEnum -4 hidden", "method Create 1 hidden", "get Item 2",
                                          "method Add 3", "method Remove 4", "get Count 5", "get CreateView 7"}));
  EXPECT_EQ(Slots<IDestination>(),
            (Rows{"method Create 1 hidden", "method GetDest 2 hidden", "get Index 3", "put Index 3 hidden",
                  "get Type 4", "put Type 4", "get Prefix 5", "put Prefix 5", "get Comment 6", "put Comment 6",
                  "get External 7", "put External 7", "get IsNew 8"}));
  // _NewEnum is visible in this view, unlike in the zone and rate views above.
  EXPECT_EQ(Slots<IDestinationsView>(), (Rows{"get _NewEnum -4", "method Create 1 hidden", "get GetFirst 2",
                                              "get GetLast 3", "get GetNext 4", "get GetPrevious 5",
                                              "method Clone 6 hidden"}));
}

// The same kind of check for the gateway interfaces, where likeness between classes is just as
// misleading: _NewEnum is the last slot of IGatewayAddresses but the first of IGatewayUsers, and
// is hidden only in the latter.
TEST(RoutingInterfaces, GatewayMembersKeepTheirSlotsAndDispids) {
  EXPECT_EQ(Slots<IGatewayAddresses>(),
            (Rows{"method Create 1 hidden", "get Item 2", "get CreateView 3", "get _NewEnum -4"}));
  EXPECT_EQ(Slots<IGatewayAddress>(),
            (Rows{"method Create 1 hidden", "get Address 2", "get Comment 3", "get GatewayUsers 4"}));
  EXPECT_EQ(Slots<IGatewayAddressesView>(),
            (Rows{"get _NewEnum -4", "method Clone 1 hidden", "method Create 2 hidden", "get GetFirst 3",
                  "get GetLast 4", "get GetNext 5", "get GetPrevious 6"}));
  EXPECT_EQ(Slots<IGatewayUsers>(), (Rows{"get _NewEnum -4 hidden", "method Create 1 hidden", "method Add 2",
                                          "get Item 3", "method Remove 4", "get CreateView 5"}));
  // MailAddress has a getter and no setter, while MatchExtension can be changed. Load, Save and
  // Delete are hidden members of the user itself.
  EXPECT_EQ(Slots<IGatewayUser>(),
            (Rows{"method Load 1 hidden", "method Save 2 hidden", "method Delete 3 hidden", "get MailAddress 4",
                  "get MatchExtension 5", "put MatchExtension 5", "get IsNew 6"}));
  // Create comes before Clone here, with 1 and 2; IGatewayAddressesView has the two the other way
  // round.
  EXPECT_EQ(Slots<IGatewayUsersView>(),
            (Rows{"get _NewEnum -4 hidden", "method Create 1 hidden", "method Clone 2 hidden", "get GetFirst 3",
                  "get GetLast 4", "get GetNext 5", "get GetPrevious 6"}));
}

}  // namespace
