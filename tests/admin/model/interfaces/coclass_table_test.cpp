/*
 * Checks the table that describes the model's COM classes: its names and ids, which classes may be
 * aggregated, the refusal texts and the ProgIDs. The first tests walk the whole table or look
 * entries up by class id, name or enum value. The later ones find a class by name and compare the
 * text derived from its entry with a literal. Clients depend on these values, so the tests spell
 * them out instead of computing them.
 */
#include "admin/model/interfaces/coclass_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zt::admin {
namespace {

// insert reports false in its second value when the text is already in the set, so a duplicate is
// caught at the class that repeats it. Class ids and interface ids are checked in separate sets. A
// class added to the table must also raise the count of 52.
TEST(CoClassTable, HoldsEveryClassOnceWithDistinctIds) {
  std::set<std::string> names, clsids, iids;
  for (const CoClassInfo& info : CoClasses()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_TRUE(clsids.insert(zt::com::GuidToText(info.clsid)).second) << info.name;
    EXPECT_TRUE(iids.insert(zt::com::GuidToText(info.iid)).second) << info.name;
    EXPECT_EQ(std::string(info.interface_name), std::string("I") + info.name);
  }
  EXPECT_EQ(CoClasses().size(), 52u);
}

TEST(CoClassTable, FindsClassesByClsidAndName) {
  const CoClassInfo* groups = FindCoClass(CLSID_Groups);
  ASSERT_NE(groups, nullptr);
  EXPECT_STREQ(groups->name, "Groups");
  EXPECT_EQ(zt::com::GuidToText(groups->clsid), "{14F11284-F2E5-11D1-929F-00609786487D}");
  EXPECT_EQ(zt::com::GuidToText(IID_IGroups), "{14F11283-F2E5-11D1-929F-00609786487D}");
  // Pointers are compared, not contents: the lookups by id, name and enum value must lead to the
  // same table entry.
  EXPECT_EQ(FindCoClassByName("Groups"), groups);
  EXPECT_EQ(&CoClassOf(CoClassId::Groups), groups);
  EXPECT_STREQ(CoClassOf(CoClassId::UserConfigsView).name, "UserConfigsView");
  // An interface id is not a class id. The two for Groups differ in a single digit, 83 against 84,
  // so a mix-up is easy to overlook.
  EXPECT_EQ(FindCoClass(IID_IGroups), nullptr);
  EXPECT_EQ(FindCoClassByName("Nothing"), nullptr);
}

// The whole set is compared, so the test fails both when a class loses the flag and when another
// gains it.
TEST(CoClassTable, OnlyFiveClassesMayBeAggregated) {
  std::set<std::string> aggregatable;
  for (const CoClassInfo& info : CoClasses())
    if (info.aggregatable) aggregatable.insert(info.name);
  EXPECT_EQ(aggregatable, (std::set<std::string>{"Administrator", "Destination", "Destinations",
                                                 "DestinationsView", "ServersView"}));
}

struct RefusalCase {
  const char* cls;
  const char* message;
};

// Runs once for each case, so a wrong text is reported under the name of its class.
class RefusalMessages : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalMessages, NameTheMemberThatHandsTheObjectOut) {
  const CoClassInfo* info = FindCoClassByName(GetParam().cls);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(RefusalMessage(*info), GetParam().message);
}

// The wordings do not follow one pattern: some say "valid", some leave out "object", and the last
// word is "property" or "method". They are therefore listed literally. The class name becomes part
// of the test name, so it must be unique here and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Wordings, RefusalMessages,
    ::testing::Values(
        RefusalCase{"Group", "The only way to get a Group object is the\r\nAdministrator.Groups property"},
        RefusalCase{"GroupsView", "The only way to get a GroupsView object is the\r\nGroups.CreateView property"},
        RefusalCase{"DeviceTypes",
                    "The only way to get a valid DeviceTypes object is the\r\nAdministrator.DeviceTypes property"},
        RefusalCase{"Events", "The only way to get a events object is the\r\nServer.Events property"},
        RefusalCase{"Event", "The only way to get a valid Event object is the\r\nServer.Events property"},
        RefusalCase{"EventsView",
                    "The only way to get a valid EventsView method is the\r\nEvents.CreateView property"},
        RefusalCase{"NumberMappings",
                    "The only way to get a NumberMappings object is the\r\nAdministrator.NumberMappings method"},
        RefusalCase{"NumberMapping",
                    "The only way to get a NumberMapping is the\r\nAdministrator.NumberMappings property"},
        RefusalCase{"GatewayUser", "The only way to get a GatewayUser object is the\r\nGatewayUsers.Item property"},
        RefusalCase{"Administrator", ""}, RefusalCase{"LCR", ""}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.cls); });

struct ProgIdCase {
  const char* cls;
  const char* versioned;
  const char* independent;
};

// The root uses the prefix "Zentra" and the others shown use "ZentraAX". The versioned form adds
// ".1" to the independent one.
TEST(CoClassTable, ProgIdsCarryTheLibraryNameExceptForTheRoot) {
  const ProgIdCase cases[] = {
      {"Administrator", "Zentra.Administrator.1", "Zentra.Administrator"},
      {"Servers", "ZentraAX.Servers.1", "ZentraAX.Servers"},
      {"UserConfigsView", "ZentraAX.UserConfigsView.1", "ZentraAX.UserConfigsView"},
  };
  for (const ProgIdCase& c : cases) {
    const CoClassInfo* info = FindCoClassByName(c.cls);
    ASSERT_NE(info, nullptr) << c.cls;
    EXPECT_EQ(VersionedProgId(*info), c.versioned);
    EXPECT_EQ(IndependentProgId(*info), c.independent);
  }
}

}  // namespace
}  // namespace zt::admin
