// The control beside a real list view, driven as a person does: Down, Page
// Down, End and the scroll bar's line-down ask the owner for rows only near
// the end of what is loaded, and never once the owner has set EndItems.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/forms/app.h"
#include "platform/ui/messages.h"
#include "tests/admin/loadctl/loader_fixture.h"

namespace zt::loadctl::testing {
namespace {

using namespace zt::ui;
using zt::ui::testing::ClickScrollLineDown;
using zt::ui::testing::PressKey;

// Presses keys and scrolls in a list view that the control has hooked, and checks when the control
// asks the owner for rows and how many it wants. A request reaches the owner as key code 1, ahead
// of the key that caused it; the owner adds rows and sets EndItems to -1 when it has no more.
// OwnedList plays that owner and records its requests, the amounts asked and the page at each
// request. Rows are counted from 1 in the list's items but from 0 in the window messages, so
// several checks add one.
class ListLoadingTest : public LoaderTest {
 protected:
  // Belongs to the fixture so that it outlives the lists a test makes, which write to it.
  Log log;
  // Line-downs that pass until the next one would be at the end.
  // The list shows its new rows (and its scroll bar) before the user clicks.
  static void LineDown(OwnedList& owned) {
    DoEvents();
    ClickScrollLineDown(*owned.list);
  }
  static void ScrollToLastPage(OwnedList& owned) {
    // Stops one line before the end. With 50 rows and 10 to a page it scrolls until the top index
    // is 39, as 39 + 10 is no longer below 49; the next line-down is then the one that loads.
    for (int guard = 0; owned.Ask(LVM_GETTOPINDEX) + owned.Ask(LVM_GETCOUNTPERPAGE) < owned.list->Count() - 1; ++guard) {
      // Each round should move the list by a line, so more rounds than rows mean that it is stuck;
      // the guard ends the loop instead of hanging.
      ASSERT_LT(guard, owned.list->Count()) << "the list does not scroll";
      const int requests = owned.requests;
      LineDown(owned);
      ASSERT_EQ(owned.requests, requests) << "no request away from the end";
    }
  }
};

TEST_F(ListLoadingTest, LoadDataAsksForOneBatchAndTheKeyReachesTheOwner) {
  OwnedList owned(log, "frmOne", 120);
  ASSERT_TRUE(owned.loader);
  ASSERT_EQ(owned.loader->LoadData(), S_OK);
  EXPECT_EQ(owned.list->Count(), 50);
  EXPECT_EQ(Get(owned.loader.Get(), &IDynamicLoad::get_ItemsToLoad), 50);
  EXPECT_EQ(owned.keys, std::vector<int>{1}) << "key code 1 passes on to the owner";
}

TEST_F(ListLoadingTest, DownOnAnEmptyListAsksForTheFirstBatch) {
  OwnedList owned(log, "frmEmpty", 120);
  // No LoadData comes first: an empty list already counts as being at its end.
  PressKey(*owned.list, VK_DOWN);
  EXPECT_EQ(owned.requests, 1);
  EXPECT_EQ(owned.list->Count(), 50);
  EXPECT_EQ(owned.keys, (std::vector<int>{1, VK_DOWN})) << "the request comes before the key itself";
}

TEST_F(ListLoadingTest, LineDownAtTheEndLoadsAndFocusesTheRowBelowTheOldPage) {
  OwnedList owned(log, "frmScroll", 120);
  owned.loader->LoadData();
  ScrollToLastPage(owned);
  // Taken before the click, because the page before the load is what decides where the focus goes.
  const LONG top = owned.Ask(LVM_GETTOPINDEX), per_page = owned.Ask(LVM_GETCOUNTPERPAGE);
  LineDown(owned);
  EXPECT_EQ(owned.requests, 2);
  EXPECT_EQ(owned.list->Count(), 100);
  EXPECT_EQ(owned.Ask(LVM_GETTOPINDEX), top) << "the consumed scroll does not move the list";
  // The top index counts from 0 and items from 1. With top 39 and 10 rows to a page, the old page
  // shows items 40 to 49, the row below it is item 50, and Down then moves to 51.
  EXPECT_FALSE(owned.list->Item(top + per_page + 1).Selected()) << "the row below the old page is focused, not selected";
  PressKey(*owned.list, VK_DOWN);
  EXPECT_EQ(owned.Focused(), top + per_page + 2) << "Down goes on from the row below the old page";
}

TEST_F(ListLoadingTest, DownOnTheLastLoadedRowLoadsAndMovesOntoTheNewRows) {
  OwnedList owned(log, "frmDown", 120);
  owned.loader->LoadData();
  owned.list->Item(1).Selected(true);
  const int requests = owned.requests;
  for (int i = 1; i < 50 && owned.requests == requests; ++i) PressKey(*owned.list, VK_DOWN);
  ASSERT_EQ(owned.requests, requests + 1) << "Down near the end asks once";
  // The page as the owner saw it at the moment of the request, before the new rows were added.
  const auto& at = owned.pages_at_request.back();
  EXPECT_GE(at.top + at.per_page, 50 - 1) << "asked only with the last row on the page";
  EXPECT_EQ(owned.list->Count(), 100);
  EXPECT_EQ(owned.Focused(), 51) << "the key then moves on to the first new row";
  PressKey(*owned.list, VK_DOWN);
  EXPECT_EQ(owned.Focused(), 52);
  EXPECT_EQ(owned.requests, requests + 1) << "away from the end again";
}

TEST_F(ListLoadingTest, PageDownAsksOneBatchAheadOfTheLastPage) {
  OwnedList owned(log, "frmPage", 1000);
  owned.loader->LoadData();
  owned.list->Item(1).Selected(true);
  for (int press = 0; Get(owned.loader.Get(), &IDynamicLoad::get_EndItems) == 0; ++press) {
    ASSERT_LT(press, 1000) << "paging does not reach the end";
    // Page and count are read before the key, since the key both moves the page and may add rows.
    const LONG top = owned.Ask(LVM_GETTOPINDEX), per_page = owned.Ask(LVM_GETCOUNTPERPAGE);
    const int count = owned.list->Count(), requests = owned.requests;
    PressKey(*owned.list, VK_NEXT);
    // Page Down asks as soon as the page after the next one would touch the end. With 50 rows and
    // 10 to a page a top index of 29 asks, as 29 + 20 reaches 49, and 28 does not.
    ASSERT_EQ(owned.requests - requests, top + 2 * per_page >= count - 1 ? 1 : 0) << "press " << press;
    if (owned.next < owned.total) {
      ASSERT_LT(owned.Focused(), owned.list->Count()) << "the last loaded row is never reached";
    }
  }
  // 20 requests with the first LoadData counted in: the last batch already sets EndItems, so no
  // empty request follows.
  EXPECT_EQ(owned.requests, 1000 / 50);
  for (LONG asked : owned.asked) EXPECT_EQ(asked, 50);
}

TEST_F(ListLoadingTest, EndLoadsEverythingAndThenTheControlStopsAsking) {
  OwnedList owned(log, "frmEnd", 120);
  owned.loader->LoadData();
  owned.list->Item(1).Selected(true);
  PressKey(*owned.list, VK_END);
  // An amount of 0 stands for all remaining rows, so one request brings the other 70.
  EXPECT_EQ(owned.asked.back(), 0) << "End asks for all remaining rows";
  EXPECT_EQ(owned.list->Count(), 120);
  EXPECT_EQ(owned.Focused(), 120) << "the list moves to the end over the loaded rows";
  EXPECT_EQ(Get(owned.loader.Get(), &IDynamicLoad::get_EndItems), -1);
  const int requests = owned.requests;
  // Each way of asking is tried once more, three keys and the scroll bar, because each could miss
  // the EndItems check on its own.
  PressKey(*owned.list, VK_DOWN);
  PressKey(*owned.list, VK_END);
  PressKey(*owned.list, VK_NEXT);
  const LONG top = owned.Ask(LVM_GETTOPINDEX);
  LineDown(owned);
  EXPECT_EQ(owned.requests, requests) << "EndItems pauses every request";
  EXPECT_GE(owned.Ask(LVM_GETTOPINDEX), top) << "the scroll passes to the list";
}

TEST_F(ListLoadingTest, LoadDataAsksEvenWhilePausedAndClearingEndItemsResumes) {
  OwnedList owned(log, "frmPaused", 60);
  owned.loader->LoadData();
  // The second batch holds only the last 10 of 60 rows, so the owner ends the rows here.
  owned.loader->LoadData();
  ASSERT_EQ(Get(owned.loader.Get(), &IDynamicLoad::get_EndItems), -1);
  owned.list->Clear();
  // Rewinds the owner to its first row. EndItems is left at -1 on purpose, to show that LoadData
  // does not look at it.
  owned.next = 0;
  owned.loader->LoadData();
  EXPECT_EQ(owned.requests, 3) << "LoadData asks whatever EndItems says";
  EXPECT_EQ(owned.list->Count(), 50);
  // 10 rows are still to come, so it is EndItems alone that keeps End from asking.
  owned.loader->put_EndItems(-1);
  PressKey(*owned.list, VK_END);
  EXPECT_EQ(owned.requests, 3);
  owned.loader->put_EndItems(0);
  PressKey(*owned.list, VK_END);
  EXPECT_EQ(owned.requests, 4);
  EXPECT_EQ(owned.list->Count(), 60);
}

TEST_F(ListLoadingTest, NothingIsAskedBeforeTheHandleIsPut) {
  ComPtr<IDynamicLoad> loader = NewLoader();
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->LoadData(), S_OK);
  // ItemsToLoad is set by a request, and without a window no request is made, so it stays 0.
  EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_ItemsToLoad), 0);
  EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_ItemsLoadCount), 50);
  EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_EndItems), 0);
  EXPECT_EQ(loader->put_ListViewHandle(0x7FFFFFF0), S_OK) << "a handle that names no window is ignored";
  EXPECT_EQ(loader->LoadData(), S_OK);
}

TEST_F(ListLoadingTest, AHundredThousandRowsComeInBatchesOfFiftyOnlyNearTheEnd) {
  OwnedList owned(log, "frmLong", 100000, 9000);
  owned.loader->LoadData();
  owned.list->Item(1).Selected(true);
  while (Get(owned.loader.Get(), &IDynamicLoad::get_EndItems) == 0) PressKey(*owned.list, VK_NEXT);
  EXPECT_EQ(owned.list->Count(), 100000);
  // 2000 requests, no more than the batches need.
  EXPECT_EQ(owned.requests, 100000 / 50);
  // The Page Down rule from above, checked for each recorded request. The first one, on the empty
  // list, meets it as well.
  for (const auto& at : owned.pages_at_request)
    ASSERT_GE(at.top + 2 * at.per_page, at.count - 1) << "a request far from the end at row " << at.top;
}

// A procedure that some other code put on the window before the control.
struct Spy {
  // A window procedure is a plain function without an object, so what it has seen and where it
  // forwards to are static. A test has to clear the one and set the other before use.
  static inline std::vector<WPARAM> seen;
  static inline WNDPROC previous = nullptr;
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_KEYDOWN) seen.push_back(wparam);
    return CallWindowProc(previous, hwnd, msg, wparam, lparam);
  }
};

TEST_F(ListLoadingTest, SeveralListsEachAskTheirOwnOwner) {
  OwnedList first(log, "frmFirst", 120);
  OwnedList second(log, "frmSecond", 120);
  first.loader->LoadData();
  second.loader->LoadData();
  PressKey(*first.list, VK_END);
  EXPECT_EQ(first.list->Count(), 120);
  EXPECT_EQ(second.list->Count(), 50) << "the other list is not asked";
  EXPECT_EQ(second.requests, 1);
  // Row 1 is chosen so that Down has a place to start from and a single step ends on row 2, far
  // from the end.
  second.list->Item(1).Selected(true);
  PressKey(*second.list, VK_DOWN);
  EXPECT_EQ(second.Focused(), 2) << "the second list moves through its own procedure";
  PressKey(*second.list, VK_END);
  // The 50 comes from LoadData and the 0 from End; the Down between them asked for nothing.
  EXPECT_EQ(second.asked, (std::vector<LONG>{50, 0}));
  EXPECT_EQ(first.requests, 2);
}

TEST_F(ListLoadingTest, EachWindowForwardsToThePreviousProcedureItHad) {
  OwnedList plain(log, "frmPlain", 120);
  Log other_log;
  LoggingForm form("frmSpied", other_log);
  ListView* spied = nullptr;
  // The list view is made while the form is shown, so the pointer can be used only after Show.
  form.design = [&](LoggingForm& f) {
    spied = f.Make<ListView>("lvSpied", {120, 120, 4500, 1500});
    spied->View(lvwReport);
    spied->AddColumn(-1, "Name", "Name", 3000);
    for (int i = 1; i <= 3; ++i) spied->Add(-1, {}, "row" + std::to_string(i));
  };
  form.Show();
  Spy::seen.clear();
  // The spy goes in before the control, so it is the previous procedure that the control has to
  // keep and forward to.
  Spy::previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(spied->hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy::Proc)));
  ComPtr<IDynamicLoad> loader = NewLoader();
  loader->put_ListViewHandle(static_cast<LONG>(reinterpret_cast<std::uintptr_t>(spied->hWnd())));
  // The same handle again. If the control now saved the current procedure as the previous one, it
  // would save its own and forward to itself without end.
  loader->put_ListViewHandle(static_cast<LONG>(reinterpret_cast<std::uintptr_t>(spied->hWnd())));
  PressKey(*plain.list, VK_HOME);
  EXPECT_TRUE(Spy::seen.empty()) << "the plain list never runs the other window's procedure";
  PressKey(*spied, VK_END);
  // Registered twice, yet each message goes through the control once and then to the spy.
  EXPECT_EQ(Spy::seen, (std::vector<WPARAM>{1, VK_END})) << "the request's key 1, then End";
  loader.Reset();
  EXPECT_EQ(GetWindowLongPtr(spied->hWnd(), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Spy::Proc))
      << "a released control gives the window its previous procedure back";
  form.Unload();
}

TEST_F(ListLoadingTest, AReleasedControlIsNeverReachedAndTheListKeepsWorking) {
  OwnedList owned(log, "frmReleased", 120);
  owned.loader->LoadData();
  owned.loader.Reset();
  // Row 50 is the last loaded one, where End would have asked for the rest. Now it stays there,
  // and Up leads to 49.
  owned.list->Item(50).Selected(true);
  PressKey(*owned.list, VK_END);
  PressKey(*owned.list, VK_UP);
  EXPECT_EQ(std::count(owned.keys.begin(), owned.keys.end(), 1), 1) << "no key code 1 after the release";
  EXPECT_EQ(owned.Focused(), 49) << "keys reach the list as before";
  EXPECT_EQ(Export("DllCanUnloadNow")(), S_OK) << "no control and no hooked window is left";
}

TEST_F(ListLoadingTest, ADestroyedListLeavesTheControlUsable) {
  // Declared outside the block so that the control outlives the form and its list view.
  ComPtr<IDynamicLoad> loader;
  {
    OwnedList owned(log, "frmGone", 120);
    loader = owned.loader;
    owned.loader->LoadData();
  }
  EXPECT_EQ(loader->LoadData(), S_OK) << "the list's window is gone: nothing is asked";
  // The list's window is gone, yet the module must stay loaded for as long as this reference is
  // held.
  EXPECT_EQ(Export("DllCanUnloadNow")(), S_FALSE) << "the control is alive";
  loader.Reset();
  EXPECT_EQ(Export("DllCanUnloadNow")(), S_OK);
}

}  // namespace
}  // namespace zt::loadctl::testing
