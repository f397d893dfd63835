// The object model's least-cost routing classes over real RPC: a logged-on
// root, the master's configuration values seeded and read directly, and the
// master's ordered log of puts and deletes.
#ifndef ZT_TESTS_ADMIN_MODEL_LCR_LCR_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_LCR_LCR_FIXTURE_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "admin/model/interfaces/lcr_interfaces.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {

// Puts configuration values straight into the test server, walks the object model down from a
// logged-on root, and turns zones into short strings that tests compare. Seed has to run before
// the first Lcr call on a root, because the table is read then and the root goes on handing out
// the same one. The walking helpers record a failed call without ending the test, so a pointer
// they return can be null.
class LcrTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    root_ = LoggedOnRoot();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use root_ without
    // checking it.
    ASSERT_TRUE(root_);
  }

  // Merges into what the host already holds: keys not named here stay, so a test that repeats a
  // scenario clears the config first.
  void Seed(const std::map<std::string, std::string>& values) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      for (const auto& [key, value] : values) h.config[key] = value;
    });
  }
  std::map<std::string, std::string> Stored() {
    return server().ReadHost<std::map<std::string, std::string>>(zttest::kHost,
                                                                 [](zttest::HostState& h) { return h.config; });
  }
  std::string StoredValue(const std::string& key) {
    auto values = Stored();
    auto it = values.find(key);
    return it == values.end() ? "<none>" : it->second;
  }
  // Called between loading and Save, so that Log afterwards holds just what that save sent.
  void ClearLog() {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.log.clear(); });
  }
  std::vector<std::string> Log() {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost,
                                                       [](zttest::HostState& h) { return h.admin.log; });
  }

  ComPtr<ILCR> Lcr(IAdministrator* root = nullptr) {
    ComPtr<ILCR> lcr;
    EXPECT_EQ((root ? root : root_.Get())->get_LCR(lcr.Put()), S_OK) << TakeError().description;
    return lcr;
  }
  static ComPtr<IZones> ZonesOf(ILCR* lcr) {
    ComPtr<IZones> zones;
    EXPECT_EQ(lcr->get_Zones(zones.Put()), S_OK) << TakeError().description;
    return zones;
  }
  // Besides 0 to 99, -3 is Reject, -4 is Illegal and -1 asks for a new zone. A number not in use
  // still gives a zone, with IsNew set.
  static ComPtr<IZone> ZoneOf(IZones* zones, SHORT number) {
    ComPtr<IZone> zone;
    EXPECT_EQ(zones->get_Item(number, zone.Put()), S_OK) << TakeError().description;
    return zone;
  }
  static ComPtr<IDestinations> DestinationsOf(IZone* zone) {
    ComPtr<IDestinations> dests;
    EXPECT_EQ(zone->get_Destinations(dests.Put()), S_OK);
    return dests;
  }
  static ComPtr<IRates> RatesOf(IZone* zone) {
    ComPtr<IRates> rates;
    EXPECT_EQ(zone->get_Rates(rates.Put()), S_OK);
    return rates;
  }
  static std::string CommentOf(IZone* zone) {
    Bstr comment;
    EXPECT_EQ(zone->get_Comment(comment.Out()), S_OK);
    return comment.Text();
  }
  template <class I>
  static LONG Flag(I* object, HRESULT (I::*get)(LONG*)) {
    // Starts at a value that is neither TRUE nor FALSE, so a getter that writes nothing cannot
    // pass for either.
    LONG value = -1;
    EXPECT_EQ((object->*get)(&value), S_OK);
    return value;
  }
  template <class I>
  static INT CountOf(I* collection) {
    INT count = -1;
    EXPECT_EQ(collection->get_Count(&count), S_OK);
    return count;
  }
  // "TYPE:A/N PREFIX (COMMENT)" of each destination of a zone.
  static std::vector<std::string> DestinationTexts(IZone* zone) {
    std::vector<std::string> out;
    ComPtr<IDestinations> dests = DestinationsOf(zone);
    for (INT i = 0; i < CountOf(dests.Get()); ++i) {
      ComPtr<IDestination> d;
      EXPECT_EQ(dests->get_Item(i, d.Put()), S_OK);
      Bstr type, prefix, comment;
      LONG external = 0;
      d->get_Type(type.Out());
      d->get_Prefix(prefix.Out());
      d->get_Comment(comment.Out());
      d->get_External(&external);
      out.push_back(type.Text() + ":" + (external ? "A" : "N") + prefix.Text() + " (" + comment.Text() + ")");
    }
    return out;
  }
  // "days,HHMM-HHMM" of each rate of a zone, days as digits 1 (Monday) to 7.
  static std::vector<std::string> RateTexts(IZone* zone) {
    std::vector<std::string> out;
    ComPtr<IRates> rates = RatesOf(zone);
    if (!rates) return out;
    for (INT i = 0; i < CountOf(rates.Get()); ++i) {
      ComPtr<IRate> r;
      EXPECT_EQ(rates->get_Item(i, r.Put()), S_OK);
      out.push_back(RateText(r.Get()));
    }
    return out;
  }
  static std::string RateText(IRate* r) {
    using Get = HRESULT (IRate::*)(LONG*);
    // Monday comes first so that the index gives the digit: Saturday is index 5 and prints as '6'.
    const Get days[] = {&IRate::get_Mon, &IRate::get_Tue, &IRate::get_Wed, &IRate::get_Thu,
                        &IRate::get_Fri, &IRate::get_Sat, &IRate::get_Sun};
    std::string text;
    for (int d = 0; d < 7; ++d)
      if (Flag(r, days[d])) text += static_cast<char>('1' + d);
    SHORT sh = 0, sm = 0, eh = 0, em = 0;
    r->get_StartHour(&sh);
    r->get_StartMinute(&sm);
    r->get_StopHour(&eh);
    r->get_StopMinute(&em);
    // Large enough even for out-of-range values: four SHORTs of up to six characters, two
    // separators and the terminator make 27.
    char times[32];
    std::snprintf(times, sizeof times, ",%02d%02d-%02d%02d", sh, sm, eh, em);
    return text + times;
  }

  ComPtr<IAdministrator> root_;
};

// The worked example of the table: Reject with a premium SMS prefix, a
// local zone 0, a routed zone 2 with two rates.
inline const std::map<std::string, std::string> kExampleStore = {
    {"DEST0", "PAGER:A0190,-3"}, {"DESTC0", "premium"}, {"ROUTEC0", "Local"},
    {"DEST1", "FAX:N0,0"},       {"DESTC1", "national"}, {"ROUTE2", "srvb"},
    {"ROUTE2A", "srvc"},         {"ROUTEC2", "Branch"},  {"DEST2", "FAX:A0049,2"},
    {"DESTC2", "Germany"},       {"RATE2a0", "12345,1800-2400"}, {"RATE2a1", "67,0000-2400"},
};

}  // namespace zt::admin::testing

#endif
