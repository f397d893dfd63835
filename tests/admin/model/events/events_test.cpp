// Events, Event and EventsView over real RPC to each host's lambda, used
// through their interfaces only: the log is read by record number as the
// view moves, so records written meanwhile are reached.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "admin/model/interfaces/event_interfaces.h"
#include "tests/admin/model/servers/lambda_seeds.h"
#include "tests/admin/model/servers/servers_fixture.h"
#include "tests/platform/base/scoped_env.h"

namespace zt::admin::testing {
namespace {

// Tests mask a result with these bits and compare, which accepts any socket error in the low part.
constexpr HRESULT kRpcBits = static_cast<HRESULT>(0x81000000u);

class EventsTest : public ServersTest {
 protected:
  void SetUp() override {
    ServersTest::SetUp();
    SeedRoles(zttest::kHost, Roles{true, false, false});
    SeedRoles(zttest::kSecondHost, Roles{false, true, false});
  }

  // Writes an event into a host's log, as a server program would.
  static void Write(const std::string& host, const std::string& text, int32_t time = 0,
                    const std::string& originator = "alpha") {
    SeedEvents(server(), host, {{text, time, 0, originator}});
  }

  // Gives null when the host has no item or the getter fails. The failed expectation does not stop
  // the calling test, so a test that goes on to use the pointer relies on success.
  ComPtr<IEvents> EventsOf(const std::string& host) {
    ComPtr<IServer> item = Item(host);
    ComPtr<IEvents> events;
    if (item) {
      EXPECT_EQ(item->get_Events(events.Put()), S_OK) << TakeError().description;
    }
    return events;
  }
  static ComPtr<IEventsView> ViewOf(IEvents* events) {
    ComPtr<IEventsView> view;
    EXPECT_EQ(events->get_CreateView(view.Put()), S_OK) << TakeError().description;
    return view;
  }
  // The text of the event a move gave, or "null".
  static std::string Move(IEventsView* view, HRESULT (IEventsView::*move)(IEvent**)) {
    // An end of the log is S_OK with a null event, not an error code, so "null" here means the
    // move itself succeeded.
    ComPtr<IEvent> event;
    EXPECT_EQ((view->*move)(event.Put()), S_OK) << TakeError().description;
    return event ? TextOf(event.Get()) : "null";
  }
  static std::string TextOf(IEvent* event) {
    Bstr text;
    EXPECT_EQ(event->get_MessageText(text.Out()), S_OK);
    return text.Text();
  }
  static LONG Count(IEvents* events) {
    // Starts at -1, which no log can have as its count, so an out value left unwritten shows up in
    // the comparison.
    LONG count = -1;
    EXPECT_EQ(events->get_Count(&count), S_OK) << TakeError().description;
    return count;
  }
};

TEST_F(EventsTest, AnEmptyLogHasNoEntries) {
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  ASSERT_TRUE(events);
  EXPECT_EQ(Count(events.Get()), 0);
  ComPtr<IEvent> event;
  EXPECT_EQ(events->get_Item(1, event.Put()), E_INVALIDARG);
  // The upper bound in the text is the current count, which makes the range of an empty log read
  // 1..0.
  EXPECT_EQ(TakeError().description, "The valid range for the Event index is 1..0");
  ComPtr<IEventsView> view = ViewOf(events.Get());
  for (auto move : {&IEventsView::get_GetFirst, &IEventsView::get_GetLast, &IEventsView::get_GetNext,
                    &IEventsView::get_GetPrevious})
    EXPECT_EQ(Move(view.Get(), move), "null");
}

TEST_F(EventsTest, ItemIsOneBasedAndRefusesIndicesOutsideTheLog) {
  for (const char* text : {"one", "two", "three"}) Write(zttest::kSecondHost, text);
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  // One below the range, one above it and a negative value; with three records only 1 to 3 are
  // valid.
  for (LONG index : {0, 4, -1}) {
    SCOPED_TRACE(index);
    ComPtr<IEvent> event;
    EXPECT_EQ(events->get_Item(index, event.Put()), E_INVALIDARG);
    EXPECT_EQ(TakeError().description, "The valid range for the Event index is 1..3");
    EXPECT_FALSE(event);
  }
  ComPtr<IEvent> event;
  ASSERT_EQ(events->get_Item(3, event.Put()), S_OK);
  EXPECT_EQ(TextOf(event.Get()), "three");
}

TEST_F(EventsTest, TheViewWalksTheLogAndReachesRecordsWrittenMeanwhile) {
  for (const char* text : {"one", "two", "three"}) Write(zttest::kSecondHost, text);
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  ComPtr<IEventsView> view = ViewOf(events.Get());
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetFirst), "one");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "two");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "three");
  // The view last counted three records and stands on the third. At that edge GetNext counts
  // again, finds four and can go on. The null after it leaves the cursor on record 4, which is why
  // GetPrevious then gives "three".
  Write(zttest::kSecondHost, "four");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "four");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "null");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetPrevious), "three");
}

TEST_F(EventsTest, PastTheEndTheCursorStaysOnTheLastRecord) {
  for (const char* text : {"one", "two", "three"}) Write(zttest::kSecondHost, text);
  // The collection is a temporary and is released at the end of this statement, so the view has to
  // keep what it needs to read the log.
  ComPtr<IEventsView> view = ViewOf(EventsOf(zttest::kSecondHost).Get());
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetFirst), "one");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "two");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "three");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "null");
  // Had the failed GetNext moved the cursor behind the log, this would give "three" again. It
  // stayed on record 3, so the one before it is "two".
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetPrevious), "two");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetLast), "three");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetPrevious), "two");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetPrevious), "one");
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetPrevious), "null");
}

// Each record shown costs Item's two calls; the view itself counts again
// before GetFirst and GetLast, and before GetNext only at the end of what it
// counted last; GetPrevious never.
TEST_F(EventsTest, TheViewReadsTheCountOnlyWhereItMustDecide) {
  for (const char* text : {"one", "two", "three"}) Write(zttest::kSecondHost, text);
  ComPtr<IEventsView> view = ViewOf(EventsOf(zttest::kSecondHost).Get());
  // GetFirst costs two counts, the view's own and the one Item makes to check the index, then one
  // record. GetNext inside the known range costs only Item's pair. GetNext on record 3 counts
  // once, still finds three and reads no record.
  const struct {
    HRESULT (IEventsView::*move)(IEvent**);
    int counts;   // l_get_nr_recs_1
    int records;  // l_get_rec_1
  } steps[] = {
      {&IEventsView::get_GetFirst, 2, 1},    {&IEventsView::get_GetNext, 1, 1},
      {&IEventsView::get_GetNext, 1, 1},     {&IEventsView::get_GetNext, 1, 0},
      {&IEventsView::get_GetPrevious, 1, 1}, {&IEventsView::get_GetLast, 2, 1},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Totals are taken before each step and subtracted after it, so calls made by earlier steps or
    // by the set-up do not matter.
    const int counts = Calls("lambda", 3, zttest::kSecondHost);
    const int records = Calls("lambda", 4, zttest::kSecondHost);
    Move(view.Get(), steps[i].move);
    EXPECT_EQ(Calls("lambda", 3, zttest::kSecondHost) - counts, steps[i].counts);
    EXPECT_EQ(Calls("lambda", 4, zttest::kSecondHost) - records, steps[i].records);
  }
}

TEST_F(EventsTest, EachServerReadsItsOwnHostsLog) {
  Write(zttest::kHost, "on the master");
  Write(zttest::kSecondHost, "on the second host");
  Write(zttest::kSecondHost, "again on the second host");
  ComPtr<IEvents> first = EventsOf(zttest::kHost);
  ComPtr<IEvents> second = EventsOf(zttest::kSecondHost);
  // The logs differ in length as well as in text, so a collection bound to the wrong host fails on
  // the count already.
  EXPECT_EQ(Count(first.Get()), 1);
  EXPECT_EQ(Count(second.Get()), 2);
  EXPECT_EQ(Move(ViewOf(first.Get()).Get(), &IEventsView::get_GetLast), "on the master");
  EXPECT_EQ(Move(ViewOf(second.Get()).Get(), &IEventsView::get_GetLast), "again on the second host");
}

TEST_F(EventsTest, AnEventShowsItsRecordsFields) {
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) {
    // The record is put straight into the host's state so its fields can hold raw values that a
    // normal write would not give.
    ts_l_event_rec r{};
    std::memcpy(r.originator_id, "ABCDEFGHIJK", 11);  // the whole width, no terminator
    // Every byte is filled, so the text has no terminator either and the reader must stop at the
    // field's width, 121 characters.
    std::memset(r.message_text, 'm', sizeof r.message_text);
    r.originator_type = 0x10005;        // only the low 16 bits count
    // Cut to a SHORT this leaves 3, ztSVT_ERROR; in the same way 0x10005 above leaves 5,
    // ztOCT_VOVOR.
    r.severity = static_cast<int>(0xFFFF0003u);
    r.message_class = 0x2 | 0x8 | 0x400;  // passed on unchecked
    r.value1 = 7;
    h.admin.lambda.events.push_back(r);
  });
  ComPtr<IEvent> event;
  ASSERT_EQ(EventsOf(zttest::kSecondHost)->get_Item(1, event.Put()), S_OK) << TakeError().description;
  Bstr id, text;
  ASSERT_EQ(event->get_OriginatorID(id.Out()), S_OK);
  EXPECT_EQ(id.Text(), "ABCDEFGHIJK");
  ASSERT_EQ(event->get_MessageText(text.Out()), S_OK);
  EXPECT_EQ(text.Text(), std::string(121, 'm'));
  SHORT type = -1, severity = -1;
  LONG message_class = -1;
  ASSERT_EQ(event->get_OriginatorType(&type), S_OK);
  ASSERT_EQ(event->get_Severity(&severity), S_OK);
  ASSERT_EQ(event->get_MessageClass(&message_class), S_OK);
  EXPECT_EQ(type, ztOCT_VOVOR);
  EXPECT_EQ(severity, ztSVT_ERROR);
  // Bits 0x2 and 0x8 are the two named classes; 0x400 must still be there, which shows that the
  // value is not masked.
  EXPECT_EQ(message_class, ztMC_RPC | ztMC_SERVER | 0x400);
}

// Sets TZ for one test and restores it.
class TimeZone {
 public:
  // The C library keeps the zone it has read, so tzset is needed after each change of TZ.
  explicit TimeZone(const char* tz) : tz_(std::in_place, "TZ", tz) { tzset(); }
  ~TimeZone() {
    // The variable has to be restored before tzset runs. A plain member would be destroyed only
    // after this body, and tzset would read the test's zone once more. That is what the optional
    // is for.
    tz_.reset();
    tzset();
  }

 private:
  std::optional<ScopedEnv> tz_;
};

TEST_F(EventsTest, TimesAreLocalAutomationDatesOfTheTimeZone) {
  // The rule is spelled out in POSIX form, so no zone database is needed: one hour east of UTC,
  // and two from the last Sunday in March to the last Sunday in October.
  TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const struct {
    int32_t time;
    DATE local;
  } cases[] = {
      {0, 25569.0 + 1.0 / 24},                         // 1970-01-01 01:00 CET
      {1782900000, 25569.0 + 1782900000 / 86400.0 + 2.0 / 24},  // a summer day, CEST
      {-86400, 25568.0 + 1.0 / 24},                    // the day before 1970
  };
  // Written in table order, so case i is record i + 1.
  for (const auto& c : cases) Write(zttest::kSecondHost, "timed", c.time);
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  for (LONG i = 0; i < static_cast<LONG>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].time);
    ComPtr<IEvent> event;
    ASSERT_EQ(events->get_Item(i + 1, event.Put()), S_OK);
    DATE date = 0;
    ASSERT_EQ(event->get_Time(&date), S_OK);
    // Half a second of tolerance absorbs the rounding of the day fractions but would not hide a
    // wrong hour.
    EXPECT_NEAR(date, cases[i].local, 0.5 / 86400);
  }
}

TEST_F(EventsTest, ACountWithoutAnAnswerFailsAndTheNextConnectsAfresh) {
  Write(zttest::kSecondHost, "one");
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  server().SetFault("lambda", 3, zttest::Fault::Drop().Times(1));
  LONG count = -1;
  const HRESULT hr = events->get_Count(&count);
  EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
  // rfind with position 0 compares only the start of the text. What follows the procedure name
  // depends on how the call failed and is left open.
  EXPECT_EQ(TakeError().description.rfind("The RPC call failed.\r\nl_get_nr_recs_1", 0), 0u);
  EXPECT_EQ(Count(events.Get()), 1);
}

TEST_F(EventsTest, ARecordWithoutAnAnswerFailsTheItemAndTheMove) {
  Write(zttest::kSecondHost, "one");
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  ComPtr<IEventsView> view = ViewOf(events.Get());
  // Two faults for two calls: the collection's get_Item uses up the first and the view's GetFirst
  // the second. The last GetFirst then reaches the record.
  server().SetFault("lambda", 4, zttest::Fault::ProcUnavailable().Times(2));
  ComPtr<IEvent> event;
  HRESULT hr = events->get_Item(1, event.Put());
  EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
  EXPECT_EQ(TakeError().description.rfind("The RPC call failed.\r\nl_get_rec_1", 0), 0u);
  hr = view->get_GetFirst(event.Put());
  EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
  EXPECT_FALSE(event);
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetFirst), "one");
}

// A record whose connection the server closed fails; the next call, by the
// collection or by its view, connects afresh instead of failing on the
// closed connection.
TEST_F(EventsTest, AfterADroppedConnectionTheNextCallConnectsAfresh) {
  for (const char* text : {"one", "two"}) Write(zttest::kSecondHost, text);
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  ComPtr<IEventsView> view = ViewOf(events.Get());
  // The first round loses the connection through the collection, the second through the view.
  // After each, both objects are used again, so neither may hold on to the dead connection
  // whichever of them met the failure.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    server().SetFault("lambda", 4, zttest::Fault::Drop().Times(1));
    ComPtr<IEvent> event;
    const HRESULT hr = round == 0 ? events->get_Item(1, event.Put()) : view->get_GetLast(event.Put());
    EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
    EXPECT_EQ(TakeError().description.rfind("The RPC call failed.\r\nl_get_rec_1", 0), 0u);
    EXPECT_EQ(Count(events.Get()), 2);
    EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetFirst), "one");
    EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetNext), "two");
  }
}

TEST_F(EventsTest, AMoveWhoseRecordFailsLeavesTheViewWhereItStood) {
  for (const char* text : {"one", "two", "three"}) Write(zttest::kSecondHost, text);
  ComPtr<IEventsView> view = ViewOf(EventsOf(zttest::kSecondHost).Get());
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetLast), "three");
  // The view stands on record 3 and the fault hits the read of record 2. If the cursor moved
  // before the read had succeeded, the repeated call would skip to "one".
  server().SetFault("lambda", 4, zttest::Fault::ProcUnavailable().Times(1));
  ComPtr<IEvent> event;
  const HRESULT hr = view->get_GetPrevious(event.Put());
  EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
  TakeError();
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetPrevious), "two") << "asked again, the same move";
  EXPECT_EQ(Move(view.Get(), &IEventsView::get_GetPrevious), "one");
}

TEST_F(EventsTest, AHostWhoseLambdaDoesNotAnswerGivesNoCollection) {
  SeedRoles(zttest::kOfflineHost, Roles{false, false, true});
  ComPtr<IServer> item = Item(zttest::kOfflineHost);
  // The second attempt shows that a failed connection leaves no half-made collection behind to be
  // returned later.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ComPtr<IEvents> events;
    const HRESULT hr = item->get_Events(events.Put());
    EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
    EXPECT_EQ(TakeError().description, "The server can not be contacted");
    EXPECT_FALSE(events);
  }
}

TEST_F(EventsTest, TheEnumeratorWalksTheLogFromRecordOne) {
  for (const char* text : {"one", "two", "three"}) Write(zttest::kSecondHost, text);
  ComPtr<IUnknown> unknown;
  // The collection is released after this statement, so the enumerator must be able to read the
  // log without it.
  ASSERT_EQ(EventsOf(zttest::kSecondHost)->get__NewEnum(unknown.Put()), S_OK);
  ComPtr<IEnumVARIANT> e;
  ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, e.PutVoid()), S_OK);
  VARIANT items[5];
  ULONG fetched = 0;
  // Five are asked for and three exist: Next fills what it can, reports 3 and returns S_FALSE.
  // Only those three variants hold values and may be looked at or cleared.
  ASSERT_EQ(e->Next(5, items, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 3u);
  std::vector<std::string> texts;
  for (ULONG i = 0; i < fetched; ++i) {
    ComPtr<IEvent> event;
    ASSERT_EQ(items[i].vt, VT_DISPATCH);
    ASSERT_EQ(items[i].pdispVal->QueryInterface(IID_IEvent, event.PutVoid()), S_OK);
    texts.push_back(TextOf(event.Get()));
    // Releases the reference held by the variant. The event has its own from QueryInterface and
    // lives to the end of the loop body.
    VariantClear(&items[i]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(EventsTest, CountAndItemAnswerThroughDispatch) {
  Write(zttest::kSecondHost, "one");
  Write(zttest::kSecondHost, "two");
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  VARIANT count;
  VariantInit(&count);
  // DISPID 1 is the count and 2 the item. On the event below, 5 is the message text.
  ASSERT_EQ(Invoke(events.Get(), 1, DISPATCH_PROPERTYGET, {}, &count), S_OK);
  EXPECT_EQ(count.vt, VT_I4);
  EXPECT_EQ(count.lVal, 2);
  VARIANT item;
  VariantInit(&item);
  ASSERT_EQ(Invoke(events.Get(), 2, DISPATCH_PROPERTYGET, {Long(2)}, &item), S_OK);
  ASSERT_EQ(item.vt, VT_DISPATCH);
  VARIANT text;
  VariantInit(&text);
  ASSERT_EQ(Invoke(item.pdispVal, 5, DISPATCH_PROPERTYGET, {}, &text), S_OK);
  ASSERT_EQ(text.vt, VT_BSTR);
  EXPECT_EQ(zt::com::BstrToAnsi(text.bstrVal), "two");
  VariantClear(&text);
  VariantClear(&item);
  EXCEPINFO excep{};
  // Through Invoke a failing getter answers DISP_E_EXCEPTION, and its error text travels in the
  // EXCEPINFO instead of the thread's error object.
  EXPECT_EQ(Invoke(events.Get(), 2, DISPATCH_PROPERTYGET, {Long(3)}, &item, &excep), DISP_E_EXCEPTION);
  EXPECT_EQ(zt::com::BstrToAnsi(excep.bstrDescription), "The valid range for the Event index is 1..2");
  // The caller owns the strings in an EXCEPINFO. SysFreeString accepts null, so fields that were
  // not filled need no check.
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrHelpFile);
}

TEST_F(EventsTest, ObjectsNotHandedOverRefuseWithTheirMessage) {
  const struct {
    const CLSID& clsid;
    const char* refusal;
  } cases[] = {
      {CLSID_Events, "The only way to get a events object is the\r\nServer.Events property"},
      {CLSID_EventsView, "The only way to get a valid EventsView method is the\r\nEvents.CreateView property"},
      {CLSID_Event, "The only way to get a valid Event object is the\r\nServer.Events property"},
  };
  // DISPID 3 is a getter of each: CreateView, GetFirst, OriginatorType.
  for (const auto& c : cases) ExpectRefusalOfDirectObject(c.clsid, 3, c.refusal);
}

TEST_F(EventsTest, AfterLogOffTheLogAnswersNotLoggedOn) {
  Write(zttest::kSecondHost, "one");
  ComPtr<IEvents> events = EventsOf(zttest::kSecondHost);
  ComPtr<IEventsView> view = ViewOf(events.Get());
  ComPtr<IEvent> event;
  // Fetched while logged on, to show below that even an event already in hand stops answering.
  ASSERT_EQ(events->get_Item(1, event.Put()), S_OK);
  ASSERT_EQ(root_->LogOff(), S_OK);
  LONG count = -1;
  EXPECT_EQ(events->get_Count(&count), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You are not logged on");
  // A separate pointer, so that event keeps its record for the last check.
  ComPtr<IEvent> none;
  EXPECT_EQ(view->get_GetFirst(none.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You are not logged on");
  Bstr text;
  EXPECT_EQ(event->get_MessageText(text.Out()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You are not logged on");
}

}  // namespace
}  // namespace zt::admin::testing
