// Rates and destinations of a zone: copies by position, their checks, Add
// and Remove on the zone's arrays, stale positions and the store's limits.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/admin/model/lcr/lcr_fixture.h"

namespace zt::admin::testing {
namespace {

// Checks that rates and destinations are handed out as copies that reach their zone through Add
// and reach the server through Save. Load seeds the server and must come first in each test, since
// it fills lcr_ and zones_. RateAt and DestAt then fetch a copy by position, or a new record for
// -1. Where the stored form matters, a test saves and then reads the server's values or logs on a
// second root, which loads a table of its own.
class RecordsTest : public LcrTest {
 protected:
  // Load() takes the worked example, while Load({}) seeds nothing and so gives a table without
  // stored zones.
  void Load(const std::map<std::string, std::string>& store = kExampleStore) {
    Seed(store);
    lcr_ = Lcr();
    ASSERT_TRUE(lcr_);
    zones_ = ZonesOf(lcr_.Get());
  }
  ComPtr<IRate> RateAt(IRates* rates, INT i) {
    ComPtr<IRate> rate;
    EXPECT_EQ(rates->get_Item(i, rate.Put()), S_OK);
    return rate;
  }
  ComPtr<IDestination> DestAt(IDestinations* dests, INT i) {
    ComPtr<IDestination> d;
    EXPECT_EQ(dests->get_Item(i, d.Put()), S_OK);
    return d;
  }
  static INT IndexOf(IRate* rate) {
    // Not a position any test here expects, so a getter that leaves it unset is noticed.
    INT i = -100;
    EXPECT_EQ(rate->get_Index(&i), S_OK);
    return i;
  }

  ComPtr<ILCR> lcr_;
  ComPtr<IZones> zones_;
};

TEST_F(RecordsTest, ANewRateStartsEmptyAndTakesTheNextPositionOnAdd) {
  Load();
  ComPtr<IRates> rates = RatesOf(ZoneOf(zones_.Get(), 2).Get());
  ComPtr<IRate> rate = RateAt(rates.Get(), -1);
  EXPECT_EQ(Flag(rate.Get(), &IRate::get_IsNew), TRUE);
  EXPECT_EQ(RateText(rate.Get()), ",0000-0000");
  ASSERT_EQ(rate->put_Mon(TRUE), S_OK);
  EXPECT_EQ(CountOf(rates.Get()), 2);  // nothing reaches the zone before Add
  ASSERT_EQ(rates->Add(rate.Get()), S_OK);
  EXPECT_EQ(CountOf(rates.Get()), 3);
  // Zone 2 starts with rates at 0 and 1, so the new one lands at 2. Add writes that position back
  // into the copy, which is why the next Add replaces instead of appending.
  EXPECT_EQ(IndexOf(rate.Get()), 2);
  EXPECT_EQ(Flag(rate.Get(), &IRate::get_IsNew), FALSE);
  // Added again, it replaces its own record.
  ASSERT_EQ(rate->put_Tue(TRUE), S_OK);
  ASSERT_EQ(rates->Add(rate.Get()), S_OK);
  EXPECT_EQ(CountOf(rates.Get()), 3);
  EXPECT_EQ(RateText(RateAt(rates.Get(), 2).Get()), "12,0000-0000");
}

TEST_F(RecordsTest, PositionsOutsideTheArrayAreRefused) {
  Load();
  ComPtr<IRates> rates = RatesOf(ZoneOf(zones_.Get(), 2).Get());
  ComPtr<IDestinations> dests = DestinationsOf(ZoneOf(zones_.Get(), 2).Get());
  // 2 is one past the last rate. Of the negative positions, -1 alone has a meaning, so -2 is
  // refused instead of giving a new record.
  for (INT bad : {INT{2}, INT{-2}, INT{1000}}) {
    SCOPED_TRACE(bad);
    ComPtr<IRate> rate;
    EXPECT_EQ(rates->get_Item(bad, rate.Put()), E_INVALIDARG);
    ComPtr<IDestination> d;
    // Zone 2 has a single destination, so its first position outside the array is 1, not 2.
    EXPECT_EQ(dests->get_Item(bad == 2 ? 1 : bad, d.Put()), E_INVALIDARG);
  }
  EXPECT_EQ(rates->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(dests->Remove(nullptr), E_INVALIDARG);
}

// The cases run in order on one rate, so whether a value is accepted depends on the rows before
// it.
struct TimeCase {
  DISPID property;  // 11 StartHour, 12 StartMinute, 13 StopHour, 14 StopMinute
  LONG value;
  HRESULT hr;
};

TEST_F(RecordsTest, TimesAreCheckedAsTheyAreSet) {
  Load();
  ComPtr<IRate> rate = RateAt(RatesOf(ZoneOf(zones_.Get(), 2).Get()).Get(), -1);
  // Hour 24 is valid as a stop hour only, and only with minute 0. The last rows test this from
  // both sides: minute 30 is refused while the hour is 24, then hour 24 is refused while the
  // minute is 30.
  const TimeCase cases[] = {
      {11, 24, E_INVALIDARG}, {11, 23, S_OK}, {11, -1, E_INVALIDARG}, {12, 60, E_INVALIDARG},
      {12, 59, S_OK},         {13, -1, E_INVALIDARG}, {13, 25, E_INVALIDARG}, {13, 24, S_OK},
      {14, 30, E_INVALIDARG},  // not while the stop hour is 24
      {14, 0, S_OK},          {13, 12, S_OK}, {14, 30, S_OK}, {13, 24, E_INVALIDARG},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Setting by DISPID lets one table drive all four setters.
    EXPECT_EQ(Invoke(rate.Get(), cases[i].property, DISPATCH_PROPERTYPUT, {Long(cases[i].value)}), cases[i].hr);
  }
  // Refused values leave the field alone: the start keeps 23 and 59, the stop keeps 12 and 30.
  EXPECT_EQ(RateText(rate.Get()), ",2359-1230");
}

TEST_F(RecordsTest, ARateChangesTheZoneOnlyThroughAdd) {
  Load();
  ComPtr<IZone> zone = ZoneOf(zones_.Get(), 2);
  ComPtr<IRates> rates = RatesOf(zone.Get());
  ComPtr<IRate> first = RateAt(rates.Get(), 0);
  ASSERT_EQ(first->put_Mon(FALSE), S_OK);
  // The copy has lost its Monday, but the zone still shows the old record until Add puts the copy
  // back at position 0.
  EXPECT_EQ(RateTexts(zone.Get())[0], "12345,1800-2400");
  ASSERT_EQ(rates->Add(first.Get()), S_OK);
  EXPECT_EQ(RateTexts(zone.Get())[0], "2345,1800-2400");
}

TEST_F(RecordsTest, AfterRemoveTheCopiesBehindItAreStale) {
  Load();
  ComPtr<IRates> rates = RatesOf(ZoneOf(zones_.Get(), 2).Get());
  // A third rate is needed so that position 1 is still occupied after the removal. The stale copy
  // of the second rate then points at a real record, the added one, and a mere range check would
  // let it through.
  ComPtr<IRate> added = RateAt(rates.Get(), -1);
  ASSERT_EQ(added->put_Wed(TRUE), S_OK);
  ASSERT_EQ(rates->Add(added.Get()), S_OK);
  ComPtr<IRate> first = RateAt(rates.Get(), 0);
  ComPtr<IRate> second = RateAt(rates.Get(), 1);
  ASSERT_EQ(rates->Remove(first.Get()), S_OK);
  EXPECT_EQ(CountOf(rates.Get()), 2);
  EXPECT_EQ(RateText(RateAt(rates.Get(), 0).Get()), "67,0000-2400");  // the former second
  // The second's position moved: its copy would overwrite the added rate.
  ASSERT_EQ(second->put_Mon(TRUE), S_OK);
  EXPECT_EQ(rates->Add(second.Get()), E_INVALIDARG);
  EXPECT_EQ(rates->Remove(second.Get()), E_INVALIDARG);
  EXPECT_EQ(rates->Remove(first.Get()), E_INVALIDARG);  // already gone
  EXPECT_EQ(RateTexts(ZoneOf(zones_.Get(), 2).Get()), (std::vector<std::string>{"67,0000-2400", "3,0000-0000"}));
  // A copy of another zone's rate does not stand for this zone's.
  Seed({{"RATE0a0", "1,0800-1700"}});
  // Taken after the removal, so it is current, and the last Add of this test accepts it.
  ComPtr<IRate> fresh = RateAt(rates.Get(), 0);
  ComPtr<IRates> other = RatesOf(ZoneOf(zones_.Get(), 0).Get());
  // A new rate has no position yet, so another zone's collection can take it even though zone 2
  // handed it out.
  ComPtr<IRate> mine = RateAt(rates.Get(), -1);
  ASSERT_EQ(other->Add(mine.Get()), S_OK);
  // Position 0 exists in both zones, so the number alone could not show that this copy belongs
  // elsewhere.
  EXPECT_EQ(rates->Add(RateAt(other.Get(), 0).Get()), E_INVALIDARG);
  EXPECT_EQ(rates->Add(fresh.Get()), S_OK);
}

TEST_F(RecordsTest, TheRatesViewWalksInArrayOrderAndRestarts) {
  Load();
  ComPtr<IRates> rates = RatesOf(ZoneOf(zones_.Get(), 2).Get());
  ComPtr<IRatesView> view;
  ASSERT_EQ(rates->get_CreateView(view.Put()), S_OK);
  std::vector<std::string> walked;
  ComPtr<IRate> rate;
  // The end of the walk shows as a null pointer, not as an error code.
  for (view->get_GetFirst(rate.Put()); rate; view->get_GetNext(rate.Put())) walked.push_back(RateText(rate.Get()));
  EXPECT_EQ(walked, (std::vector<std::string>{"12345,1800-2400", "67,0000-2400"}));
  // A rate added meanwhile is reachable from where the view stands.
  ComPtr<IRate> added = RateAt(rates.Get(), -1);
  ASSERT_EQ(rates->Add(added.Get()), S_OK);
  // The walk above ran off the end after position 1, yet the view is not finished for good: the
  // next step finds the rate now at position 2.
  ASSERT_EQ(view->get_GetNext(rate.Put()), S_OK);
  ASSERT_TRUE(rate);
  EXPECT_EQ(IndexOf(rate.Get()), 2);
  ASSERT_EQ(view->get_GetFirst(rate.Put()), S_OK);
  EXPECT_EQ(IndexOf(rate.Get()), 0);
}

TEST_F(RecordsTest, ANewDestinationIsAnExternalFaxNumber) {
  Load();
  ComPtr<IDestinations> dests = DestinationsOf(ZoneOf(zones_.Get(), 2).Get());
  ComPtr<IDestination> d = DestAt(dests.Get(), -1);
  EXPECT_EQ(Flag(d.Get(), &IDestination::get_IsNew), TRUE);
  Bstr type, prefix;
  ASSERT_EQ(d->get_Type(type.Out()), S_OK);
  ASSERT_EQ(d->get_Prefix(prefix.Out()), S_OK);
  EXPECT_EQ(type.Text(), "FAX");
  EXPECT_EQ(prefix.Text(), "");
  EXPECT_EQ(Flag(d.Get(), &IDestination::get_External), TRUE);
  // Fourteen characters are cut to the first ten without an error. Ten is also the longest type
  // that ParseDestination accepts, so the value can be read back.
  ASSERT_EQ(d->put_Type(Bstr("TELEFAX-GROUP3")), S_OK);
  ASSERT_EQ(d->get_Type(type.Out()), S_OK);
  EXPECT_EQ(type.Text(), "TELEFAX-GR");
  ASSERT_EQ(dests->Add(d.Get()), S_OK);
  INT index = -1;
  ASSERT_EQ(d->get_Index(&index), S_OK);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(Flag(d.Get(), &IDestination::get_IsNew), FALSE);
}

TEST_F(RecordsTest, SeparatorsOfTheStoredFormatAreRefusedInDestinationFields) {
  Load();
  ComPtr<IDestinations> dests = DestinationsOf(ZoneOf(zones_.Get(), 2).Get());
  ComPtr<IDestination> d = DestAt(dests.Get(), 0);
  // Stored as "FAX:2:A0049,2", the type would end at the first colon, leaving '2' where A or N
  // must stand.
  EXPECT_EQ(d->put_Type(Bstr("FAX:2")), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The address type may not contain ':'");
  // Stored as "FAX:A00,49,2", this would read back as prefix 00 in zone 49.
  EXPECT_EQ(d->put_Prefix(Bstr("00,49")), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The prefix may not contain ','");
  // What the format allows elsewhere stays allowed.
  EXPECT_EQ(d->put_Type(Bstr("X,Y")), S_OK);
  EXPECT_EQ(d->put_Prefix(Bstr("00:49")), S_OK);
  // The comment is stored under a key of its own, so neither separator can upset the parsing.
  EXPECT_EQ(d->put_Comment(Bstr("a, b: c")), S_OK);
  ASSERT_EQ(dests->Add(d.Get()), S_OK);
  ASSERT_EQ(lcr_->Save(), S_OK);
  // A second root reads the server's values afresh. Asking the first one again would show the
  // table still in memory.
  ComPtr<IAdministrator> again = LoggedOnRoot();
  EXPECT_EQ(DestinationTexts(ZoneOf(ZonesOf(Lcr(again.Get()).Get()).Get(), 2).Get()),
            std::vector<std::string>{"X,Y:A00:49 (a, b: c)"});
}

TEST_F(RecordsTest, ADestinationOfRejectIsSavedWithItsZone) {
  Load({});
  ComPtr<IDestinations> dests = DestinationsOf(ZoneOf(zones_.Get(), -3).Get());
  ComPtr<IDestination> d = DestAt(dests.Get(), -1);
  ASSERT_EQ(d->put_Type(Bstr("sms")), S_OK);
  ASSERT_EQ(d->put_Prefix(Bstr("0900")), S_OK);
  ASSERT_EQ(dests->Add(d.Get()), S_OK);
  ASSERT_EQ(lcr_->Save(), S_OK);
  // The type is matched without regard to case and stored as PAGER. Reject holds the only
  // destination, so it gets number 0.
  EXPECT_EQ(StoredValue("DEST0"), "PAGER:A0900,-3");
  EXPECT_EQ(StoredValue("DESTC0"), "");
}

TEST_F(RecordsTest, AnEmptyDestinationsViewGivesNothing) {
  Load({});
  ComPtr<IDestinationsView> view;
  ASSERT_EQ(DestinationsOf(ZoneOf(zones_.Get(), 4).Get())->get_CreateView(view.Put()), S_OK);
  using Move = HRESULT (IDestinationsView::*)(IDestination**);
  // All four moves share one signature, and each must succeed with a null result on an empty
  // array.
  for (Move move : {&IDestinationsView::get_GetFirst, &IDestinationsView::get_GetLast,
                    &IDestinationsView::get_GetNext, &IDestinationsView::get_GetPrevious}) {
    ComPtr<IDestination> d;
    EXPECT_EQ((view.Get()->*move)(d.Put()), S_OK);
    EXPECT_FALSE(d);
  }
}

TEST_F(RecordsTest, NoMoreDestinationsThanLoadingReadsBack) {
  std::map<std::string, std::string> store;
  // Keys DEST0 to DEST999 fill the table exactly to its limit, which counts the destinations of
  // the whole table; here they all sit in zone 1.
  for (int d = 0; d < 1000; ++d) store["DEST" + std::to_string(d)] = "FAX:A" + std::to_string(d) + ",1";
  Load(store);
  ComPtr<IDestinations> dests = DestinationsOf(ZoneOf(zones_.Get(), 1).Get());
  EXPECT_EQ(CountOf(dests.Get()), 1000);
  ComPtr<IDestination> extra = DestAt(dests.Get(), -1);
  EXPECT_EQ(dests->Add(extra.Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The table can hold at most 1000 destinations");
  EXPECT_EQ(CountOf(dests.Get()), 1000);
  ASSERT_EQ(dests->Remove(DestAt(dests.Get(), 0).Get()), S_OK);
  // The refused Add left the copy new and without a position, so it can be added once a place is
  // free.
  EXPECT_EQ(dests->Add(extra.Get()), S_OK);
}

TEST_F(RecordsTest, ARateWhoseKeyWouldNotFitIsRefused) {
  std::map<std::string, std::string> store = {{"ROUTEC10", "Ten"}};
  // With a two-digit zone, RATE10a999 is the longest key that fits in ten characters. Save also
  // deletes the key one past the last rate, so positions stop at 998, which makes 999 rates.
  for (int r = 0; r < 999; ++r) store["RATE10a" + std::to_string(r)] = "1,0800-1700";
  Load(store);
  ComPtr<IRates> rates = RatesOf(ZoneOf(zones_.Get(), 10).Get());
  EXPECT_EQ(CountOf(rates.Get()), 999);
  ComPtr<IRate> extra = RateAt(rates.Get(), -1);
  EXPECT_EQ(rates->Add(extra.Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "Zone 10 can hold at most 999 rates");
  ClearLog();
  ASSERT_EQ(lcr_->Save(), S_OK);
  // Never a cut key: the delete past the last rate names RATE10a999 itself.
  std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "vovor del_config RATE10a999"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "vovor put_config RATE10a100") - log.begin() <
                std::find(log.begin(), log.end(), "vovor put_config RATE10a101") - log.begin(),
            true);
}

}  // namespace
}  // namespace zt::admin::testing
