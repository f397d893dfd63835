// Table data and its views: rows by index, restrictions and sort orders,
// positions, and the notifications a view's sinks receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/property_tags.h"

namespace {

// Checks table data and its views on a table of five people. The fixture fills the table through
// PutRow, with the row id as index, and opens one view on it. Tests then change the rows through
// data_ or set restriction, order and columns on view_, and mostly compare the ids that Ids()
// reads back. Ids() moves the view's position, so tests about positions seek again after using it.
// Row sets and single rows returned by the calls are freed by the test.
struct Person {
  LONG id;
  const char* name;
  LONG flags;
};

// Names mix upper and lower case, so that comparisons which ignore case differ from those that do
// not. The flags are 0 to 4, each used once, which gives the bit tests and the sort by status
// distinct results.
const Person kPeople[] = {
    {1, "Miller", 0x1}, {2, "hamilton", 0x3}, {3, "Adler", 0x0},
    {4, "Zeller", 0x4}, {5, "milan", 0x2},
};

// PR_ROWID stands first because Ids() takes the id from the first property of each row.
SizedSPropTagArray(3, kColumns) = {3, {PR_ROWID, PR_DISPLAY_NAME, PR_STATUS}};

// Adds the row, or replaces the one with the same id, because HrModifyRow looks the row up by the
// index column. Tests use it both ways.
HRESULT PutRow(LPTABLEDATA data, LONG id, const char* name, LONG flags) {
  SPropValue values[3]{};
  values[0].ulPropTag = PR_ROWID;
  values[0].Value.l = id;
  values[1].ulPropTag = PR_DISPLAY_NAME;
  values[1].Value.lpszA = const_cast<char*>(name);
  values[2].ulPropTag = PR_STATUS;
  values[2].Value.l = flags;
  SRow row{0, 3, values};
  return data->HrModifyRow(&row);
}

// Records what a view tells it.
class RecordingSink final : public zt::com::ComObject<RecordingSink, IMAPIAdviseSink> {
 public:
  struct Event {
    ULONG kind;
    LONG index;
    LONG prior;  // -1: first row (PR_NULL)
    std::string name;
  };
  ULONG OnNotify(ULONG count, LPNOTIFICATION notes) override {
    // One call may carry several notifications; they are kept in the order given.
    for (ULONG i = 0; i < count; ++i) {
      const TABLE_NOTIFICATION& t = notes[i].info.tab;
      Event e{t.ulTableEvent, t.propIndex.Value.l, t.propPrior.ulPropTag == PR_NULL ? -1 : t.propPrior.Value.l, ""};
      // Deletions carry no name that the tests expect, so the name stays empty when the property
      // is not found.
      LPSPropValue name = PpropFindProp(t.row.lpProps, t.row.cValues, PR_DISPLAY_NAME);
      if (name) e.name = name->Value.lpszA;
      events.push_back(e);
    }
    return 0;
  }
  std::vector<Event> events;
};

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateTable(&IID_IMAPITableData, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer,
                          nullptr, TBLTYPE_DYNAMIC, PR_ROWID,
                          reinterpret_cast<LPSPropTagArray>(&kColumns), &data_),
              S_OK);
    for (const Person& p : kPeople) ASSERT_EQ(PutRow(data_, p.id, p.name, p.flags), S_OK);
    ASSERT_EQ(data_->HrGetView(nullptr, nullptr, 0, &view_), S_OK);
  }
  // SetUp may have stopped at a failed assertion, and TearDown runs even then, hence the null
  // checks.
  void TearDown() override {
    if (view_) view_->Release();
    if (data_) data_->Release();
  }
  // The ids of the view's rows from its start, in order.
  std::vector<LONG> Ids() {
    std::vector<LONG> ids;
    EXPECT_EQ(view_->SeekRow(BOOKMARK_BEGINNING, 0, nullptr), S_OK);
    LPSRowSet rows = nullptr;
    // 100 is well above the number of rows in these tests, so one call returns them all. The
    // position ends up behind the last row read.
    EXPECT_EQ(view_->QueryRows(100, 0, &rows), S_OK);
    // Valid only while PR_ROWID is the first column of the view; after SetColumns with another
    // order this would read something else.
    for (ULONG i = 0; rows && i < rows->cRows; ++i) ids.push_back(rows->aRow[i].lpProps[0].Value.l);
    FreeProws(rows);
    return ids;
  }
  LPTABLEDATA data_ = nullptr;
  LPMAPITABLE view_ = nullptr;
};

// The value refers to the caller's string, which has to outlive it.
SPropValue Text(ULONG tag, const char* s) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<char*>(s);
  return v;
}
SPropValue Number(ULONG tag, LONG l) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.l = l;
  return v;
}

TEST_F(TableTest, RestrictionsKeepTheRowsTheyDescribe) {
  SPropValue mil = Text(PR_DISPLAY_NAME, "MIL"), miller = Text(PR_DISPLAY_NAME, "Miller");
  SPropValue three = Number(PR_ROWID, 3), wideMil{};
  WCHAR milW[] = u"mil";
  wideMil.ulPropTag = PR_DISPLAY_NAME_W;
  wideMil.Value.lpszW = milW;
  SRestriction substring{RES_CONTENT, {}};
  // "MIL" is found in Miller, hamilton and milan once case is ignored. The next restriction drops
  // FL_IGNORECASE and finds no row, as no name contains it in capitals.
  substring.res.resContent = {FL_SUBSTRING | FL_IGNORECASE, PR_DISPLAY_NAME, &mil};
  SRestriction caseSensitive{RES_CONTENT, {}};
  caseSensitive.res.resContent = {FL_SUBSTRING, PR_DISPLAY_NAME, &mil};
  SRestriction prefix{RES_CONTENT, {}};
  // The column holds 8-bit names and the restriction is UTF-16, so the view has to convert before
  // comparing. hamilton drops out because "mil" is not at its start.
  prefix.res.resContent = {FL_PREFIX | FL_IGNORECASE, PR_DISPLAY_NAME_W, &wideMil};
  SRestriction full{RES_CONTENT, {}};
  full.res.resContent = {FL_FULLSTRING, PR_DISPLAY_NAME, &miller};
  SRestriction above{RES_PROPERTY, {}};
  above.res.resProperty = {RELOP_GT, PR_ROWID, &three};
  SRestriction equal{RES_PROPERTY, {}};
  equal.res.resProperty = {RELOP_EQ, PR_DISPLAY_NAME, &miller};
  SRestriction bit{RES_BITMASK, {}};
  // Bit 0x2 is set in the flags 0x3 and 0x2, ids 2 and 5. The next one wants none of the three
  // bits, which leaves flags 0 and id 3.
  bit.res.resBitMask = {BMR_NEZ, PR_STATUS, 0x2};
  SRestriction none{RES_BITMASK, {}};
  none.res.resBitMask = {BMR_EQZ, PR_STATUS, 0x7};
  SRestriction exists{RES_EXIST, {}};
  exists.res.resExist = {0, PR_SUBJECT, 0};
  // The array holds copies, so substring and above must be filled in before this line. Their ids
  // are {1, 2, 5} and {4, 5}: AND leaves {5}, OR gives {1, 2, 4, 5}, and NOT of the first gives
  // {3, 4}.
  SRestriction both[] = {substring, above};
  SRestriction andRes{RES_AND, {}};
  andRes.res.resAnd = {2, both};
  SRestriction orRes{RES_OR, {}};
  orRes.res.resOr = {2, both};
  SRestriction notRes{RES_NOT, {}};
  notRes.res.resNot = {0, &substring};
  SRestriction size{RES_SIZE, {}};
  size.res.resSize = {RELOP_LE, PR_DISPLAY_NAME, 6};  // "milan" and "Adler" with their NUL

  struct Case {
    const char* what;
    SRestriction* restriction;
    std::vector<LONG> ids;
  } cases[] = {
      {"substring ignoring case", &substring, {1, 2, 5}},
      {"substring with case", &caseSensitive, {}},
      {"prefix in UTF-16", &prefix, {1, 5}},
      {"full string", &full, {1}},
      {"greater than", &above, {4, 5}},
      {"equal ignores case", &equal, {1}},
      {"bit set", &bit, {2, 5}},
      {"no bit set", &none, {3}},
      {"missing property", &exists, {}},
      {"and", &andRes, {5}},
      {"or", &orRes, {1, 2, 4, 5}},
      {"not", &notRes, {3, 4}},
      {"size", &size, {3, 5}},
      {"none", nullptr, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    // Each call replaces the restriction before it, and the null in the last case lifts it,
    // bringing back the five rows.
    ASSERT_EQ(view_->Restrict(c.restriction, 0), S_OK) << c.what;
    EXPECT_EQ(Ids(), c.ids) << c.what;
    // The count covers the restricted rows, not the whole table.
    ULONG count = 0;
    ASSERT_EQ(view_->GetRowCount(0, &count), S_OK);
    EXPECT_EQ(count, c.ids.size()) << c.what;
  }
}

TEST_F(TableTest, SortOrdersArrangeTheRows) {
  // A second Adler makes a tie on the name. Ids 3 and 6 keep their table order in both directions,
  // until status descending as second key puts 6, with status 9, ahead of 3, with status 0.
  ASSERT_EQ(PutRow(data_, 6, "Adler", 9), S_OK);
  struct Case {
    const char* what;
    std::vector<SSortOrder> keys;
    std::vector<LONG> ids;
  } cases[] = {
      {"name ascending, case ignored", {{PR_DISPLAY_NAME, TABLE_SORT_ASCEND}}, {3, 6, 2, 5, 1, 4}},
      {"name descending", {{PR_DISPLAY_NAME, TABLE_SORT_DESCEND}}, {4, 1, 5, 2, 3, 6}},
      {"name, then status descending",
       {{PR_DISPLAY_NAME, TABLE_SORT_ASCEND}, {PR_STATUS, TABLE_SORT_DESCEND}}, {6, 3, 2, 5, 1, 4}},
      {"status", {{PR_STATUS, TABLE_SORT_ASCEND}}, {3, 1, 5, 2, 4, 6}},
      {"a column no row has keeps the order", {{PR_SUBJECT, TABLE_SORT_ASCEND}}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    // SSortOrderSet ends in an array of variable length, so the space is computed for the number
    // of keys. A vector of ULONG gives the needed alignment, and the + 1 makes up for the division
    // rounding down.
    std::vector<ULONG> buffer(CbNewSSortOrderSet(static_cast<ULONG>(c.keys.size())) / sizeof(ULONG) + 1);
    auto* order = reinterpret_cast<LPSSortOrderSet>(buffer.data());
    order->cSorts = static_cast<ULONG>(c.keys.size());
    order->cCategories = order->cExpanded = 0;
    for (size_t i = 0; i < c.keys.size(); ++i) order->aSort[i] = c.keys[i];
    ASSERT_EQ(view_->SortTable(order, 0), S_OK) << c.what;
    EXPECT_EQ(Ids(), c.ids) << c.what;
  }
}

// A row without the sort column sorts before every value, so after them
// when descending; one added later finds its place by the same rule.
TEST_F(TableTest, RowsWithoutTheSortColumnSortBeforeEveryValue) {
  // The row has an id and a name but no PR_STATUS, the column sorted by below.
  SPropValue values[2] = {Number(PR_ROWID, 6), Text(PR_DISPLAY_NAME, "Nobody")};
  SRow unset{0, 2, values};
  ASSERT_EQ(data_->HrModifyRow(&unset), S_OK);
  const struct {
    ULONG order;
    std::vector<LONG> ids;
    std::vector<LONG> with_another;
  } cases[] = {
      {TABLE_SORT_ASCEND, {6, 3, 1, 5, 2, 4}, {6, 7, 3, 1, 5, 2, 4}},
      {TABLE_SORT_DESCEND, {4, 2, 5, 1, 3, 6}, {4, 2, 5, 1, 3, 6, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    std::vector<ULONG> buffer(CbNewSSortOrderSet(1) / sizeof(ULONG) + 1);
    auto* order = reinterpret_cast<LPSSortOrderSet>(buffer.data());
    order->cSorts = 1;
    order->cCategories = order->cExpanded = 0;
    order->aSort[0] = {PR_STATUS, c.order};
    ASSERT_EQ(view_->SortTable(order, 0), S_OK);
    EXPECT_EQ(Ids(), c.ids);
    // unset points at values, so changing the id here turns the same row into a second one without
    // a status. It ties with row 6 and comes after it in both directions.
    values[0].Value.l = 7;
    ASSERT_EQ(data_->HrModifyRow(&unset), S_OK);
    EXPECT_EQ(Ids(), c.with_another);
    // Takes row 7 out again and restores the id, so that the next order starts from the same six
    // rows.
    ASSERT_EQ(data_->HrDeleteRow(&values[0]), S_OK);
    values[0].Value.l = 6;
  }
}

// Deleting rows before the view's position, or the row at it, leaves the
// next read at the row that followed; rows after it do not move it.
TEST_F(TableTest, TheNextReadSkipsNothingWhenRowsBeforeThePositionAreDeleted) {
  // After three rows are read, the next one is id 4. Deleting {1} or {1, 2} moves the position
  // back with the rows, so 4 still follows. Deleting 4 itself makes it 5, with or without 2, and
  // deleting 5 changes nothing.
  const struct {
    std::vector<LONG> deleted;
    LONG next;
  } cases[] = {{{1}, 4}, {{1, 2}, 4}, {{4}, 5}, {{2, 4}, 5}, {{5}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.deleted));
    // The five rows afresh, in their order.
    for (const Person& p : kPeople) {
      SPropValue key = Number(PR_ROWID, p.id);
      // The result is not checked, because the case before has already deleted some of these ids.
      data_->HrDeleteRow(&key);
    }
    for (const Person& p : kPeople) ASSERT_EQ(PutRow(data_, p.id, p.name, p.flags), S_OK);
    // Confirms the starting order, and moves the position, which is why the seek follows.
    ASSERT_EQ(Ids(), (std::vector<LONG>{1, 2, 3, 4, 5}));
    ASSERT_EQ(view_->SeekRow(BOOKMARK_BEGINNING, 0, nullptr), S_OK);
    LPSRowSet rows = nullptr;
    // Puts the position between ids 3 and 4, where the deletions are tried.
    ASSERT_EQ(view_->QueryRows(3, 0, &rows), S_OK);
    FreeProws(rows);
    for (LONG id : c.deleted) {
      SPropValue key = Number(PR_ROWID, id);
      ASSERT_EQ(data_->HrDeleteRow(&key), S_OK);
    }
    ASSERT_EQ(view_->QueryRows(1, 0, &rows), S_OK);
    // Asserted, since the line after it reads the first row and there must be one.
    ASSERT_EQ(rows->cRows, 1u);
    EXPECT_EQ(rows->aRow[0].lpProps[0].Value.l, c.next);
    FreeProws(rows);
  }
}

// Binary contents match wherever the bytes are, up to the last one.
TEST_F(TableTest, BinaryContentRestrictionsMatchUpToTheLastByte) {
  BYTE key[] = {0x10, 0x20, 0x30, 0x40};
  // The one row with PR_ENTRYID. The others have none to compare, so a match yields id 6 and a
  // miss yields no rows.
  SPropValue values[2] = {Number(PR_ROWID, 6), {}};
  values[1].ulPropTag = PR_ENTRYID;
  values[1].Value.bin = {sizeof key, key};
  SRow row{0, 2, values};
  ASSERT_EQ(data_->HrModifyRow(&row), S_OK);
  // {0x40} sits at the last offset, 3, where a search stopping one place early would miss it.
  // {0x40, 0x50} begins there but would need a byte past the end, so it must fail. {0x20, 0x40}
  // has both bytes present but not side by side, and a full match needs all four.
  const struct {
    ULONG fuzzy;
    std::vector<BYTE> wanted;
    bool matches;
  } cases[] = {
      {FL_SUBSTRING, {0x40}, true},       {FL_SUBSTRING, {0x30, 0x40}, true},
      {FL_SUBSTRING, {0x10}, true},       {FL_SUBSTRING, {0x10, 0x20, 0x30, 0x40}, true},
      {FL_SUBSTRING, {0x40, 0x50}, false}, {FL_SUBSTRING, {0x20, 0x40}, false},
      {FL_PREFIX, {0x10, 0x20, 0x30, 0x40}, true}, {FL_PREFIX, {0x20}, false},
      {FL_FULLSTRING, {0x10, 0x20, 0x30, 0x40}, true}, {FL_FULLSTRING, {0x10, 0x20, 0x30}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.wanted) + " fuzzy " + std::to_string(c.fuzzy));
    // The case is const while the property wants a non-const pointer, hence the copy.
    std::vector<BYTE> wanted = c.wanted;
    SPropValue want{};
    want.ulPropTag = PR_ENTRYID;
    want.Value.bin = {static_cast<ULONG>(wanted.size()), wanted.data()};
    SRestriction content{RES_CONTENT, {}};
    content.res.resContent = {c.fuzzy, PR_ENTRYID, &want};
    ASSERT_EQ(view_->Restrict(&content, 0), S_OK);
    EXPECT_EQ(Ids(), c.matches ? std::vector<LONG>{6} : std::vector<LONG>{});
  }
}

TEST_F(TableTest, PositionsMoveAsQueryRowsSeekRowAndFindRowSay) {
  LONG sought = 0;
  ASSERT_EQ(view_->SeekRow(BOOKMARK_BEGINNING, 3, &sought), S_OK);
  EXPECT_EQ(sought, 3);
  // From position 3 only two of the ten steps are possible with five rows. The call still succeeds
  // and reports the 2 it moved.
  ASSERT_EQ(view_->SeekRow(BOOKMARK_CURRENT, 10, &sought), S_OK);
  EXPECT_EQ(sought, 2);  // stops at the end
  ULONG row = 0, num = 0, den = 0;
  ASSERT_EQ(view_->QueryPosition(&row, &num, &den), S_OK);
  // With the position behind the last row there is no current row, and this value is reported in
  // place of an index. The denominator still gives the 5 rows.
  EXPECT_EQ(row, 0xFFFFFFFFu);
  EXPECT_EQ(den, 5u);

  LPSRowSet rows = nullptr;
  // A negative count reads the rows before the position but returns them in table order, so id 4
  // comes before 5. The position moves to the first row returned, index 3.
  ASSERT_EQ(view_->QueryRows(-2, 0, &rows), S_OK);  // backwards from the end
  ASSERT_EQ(rows->cRows, 2u);
  EXPECT_EQ(rows->aRow[0].lpProps[0].Value.l, 4);
  FreeProws(rows);
  ASSERT_EQ(view_->QueryPosition(&row, &num, &den), S_OK);
  EXPECT_EQ(row, 3u);

  // TBL_NOADVANCE returns the row at the position and leaves the position there.
  ASSERT_EQ(view_->QueryRows(1, TBL_NOADVANCE, &rows), S_OK);
  EXPECT_EQ(rows->aRow[0].lpProps[0].Value.l, 4);
  FreeProws(rows);
  ASSERT_EQ(view_->QueryPosition(&row, &num, &den), S_OK);
  EXPECT_EQ(row, 3u);

  SPropValue adler = Text(PR_DISPLAY_NAME, "adler");
  SRestriction find{RES_PROPERTY, {}};
  find.res.resProperty = {RELOP_EQ, PR_DISPLAY_NAME, &adler};
  // Adler is at index 2 and the position is 3, so a forward search misses it and a backward one
  // finds it. The match also shows that equality ignores case.
  EXPECT_EQ(view_->FindRow(&find, BOOKMARK_CURRENT, 0), MAPI_E_NOT_FOUND);
  ASSERT_EQ(view_->FindRow(&find, BOOKMARK_CURRENT, DIR_BACKWARD), S_OK);
  ASSERT_EQ(view_->QueryPosition(&row, &num, &den), S_OK);
  EXPECT_EQ(row, 2u);

  // The bookmark remembers index 2. After the view has gone back to the start, seeking 1 row from
  // the mark lands on 3.
  BOOKMARK mark = 0;
  ASSERT_EQ(view_->CreateBookmark(&mark), S_OK);
  ASSERT_EQ(view_->SeekRow(BOOKMARK_BEGINNING, 0, nullptr), S_OK);
  ASSERT_EQ(view_->SeekRow(mark, 1, &sought), S_OK);
  ASSERT_EQ(view_->QueryPosition(&row, &num, &den), S_OK);
  EXPECT_EQ(row, 3u);
  EXPECT_EQ(view_->FreeBookmark(mark), S_OK);
  // Once freed, the bookmark is refused even for a move of 0 rows.
  EXPECT_EQ(view_->SeekRow(mark, 0, nullptr), MAPI_E_INVALID_BOOKMARK);
}

TEST_F(TableTest, ColumnsMissingFromARowComeBackAsNotFound) {
  // The name is requested as UTF-16 although the rows were stored with 8-bit text.
  SizedSPropTagArray(3, cols) = {3, {PR_DISPLAY_NAME_W, PR_SUBJECT, PR_ROWID}};
  ASSERT_EQ(view_->SetColumns(reinterpret_cast<LPSPropTagArray>(&cols), 0), S_OK);
  LPSRowSet rows = nullptr;
  ASSERT_EQ(view_->QueryRows(1, 0, &rows), S_OK);
  ASSERT_EQ(rows->aRow[0].cValues, 3u);
  EXPECT_EQ(std::u16string(rows->aRow[0].lpProps[0].Value.lpszW), u"Miller");
  // A missing column keeps its place in the row, so columns can be addressed by index. Its tag
  // keeps the property id but has the type PT_ERROR, and the value holds the code.
  EXPECT_EQ(rows->aRow[0].lpProps[1].ulPropTag, CHANGE_PROP_TYPE(PR_SUBJECT, PT_ERROR));
  EXPECT_EQ(rows->aRow[0].lpProps[1].Value.err, MAPI_E_NOT_FOUND);
  FreeProws(rows);
  LPSPropTagArray now = nullptr;
  ASSERT_EQ(view_->QueryColumns(0, &now), S_OK);
  EXPECT_EQ(now->cValues, 3u);
  MAPIFreeBuffer(now);
}

TEST_F(TableTest, RowChangesReachTheSinksOfViewsTheyConcern) {
  auto* sink = RecordingSink::New();
  ULONG connection = 0;
  SSortOrderSet byName{1, 0, 0, {{PR_DISPLAY_NAME, TABLE_SORT_ASCEND}}};
  ASSERT_EQ(view_->SortTable(&byName, 0), S_OK);
  SPropValue zeller = Text(PR_DISPLAY_NAME, "Zeller");
  SRestriction notZeller{RES_PROPERTY, {}};
  notZeller.res.resProperty = {RELOP_NE, PR_DISPLAY_NAME, &zeller};
  ASSERT_EQ(view_->Restrict(&notZeller, 0), S_OK);
  // Registered after the sort and the restriction are set, so the recorded events come from the
  // row changes below alone.
  ASSERT_EQ(view_->Advise(fnevTableModified, sink, &connection), S_OK);

  ASSERT_EQ(PutRow(data_, 7, "Bauer", 0), S_OK);      // added after Adler (3)
  ASSERT_EQ(PutRow(data_, 1, "Mueller", 1), S_OK);    // modified
  ASSERT_EQ(PutRow(data_, 2, "Zeller", 1), S_OK);     // leaves the restriction
  SPropValue five = Number(PR_ROWID, 5);
  ASSERT_EQ(data_->HrDeleteRow(&five), S_OK);         // deleted
  ASSERT_EQ(PutRow(data_, 8, "Zeller", 1), S_OK);     // never visible: no event
  ASSERT_EQ(PutRow(data_, 9, "Aaron", 1), S_OK);      // first row: prior is PR_NULL

  using E = RecordingSink::Event;
  // Asserted, because the loop below indexes five events.
  ASSERT_EQ(sink->events.size(), 5u);
  auto same = [](const E& a, const E& b) {
    return a.kind == b.kind && a.index == b.index && a.prior == b.prior && a.name == b.name;
  };
  // The view starts as 3, 2, 5, 1. Bauer goes in behind Adler, so its prior is 3, and Mueller
  // follows milan, so its prior is 5. Row 2 becoming "Zeller" no longer fits the restriction and
  // is reported as a deletion, just like the real deletion of row 5.
  E expected[] = {{TABLE_ROW_ADDED, 7, 3, "Bauer"},
                  {TABLE_ROW_MODIFIED, 1, 5, "Mueller"},
                  {TABLE_ROW_DELETED, 2, -1, ""},
                  {TABLE_ROW_DELETED, 5, -1, ""},
                  {TABLE_ROW_ADDED, 9, -1, "Aaron"}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(same(sink->events[i], expected[i]))
        << i << ": " << sink->events[i].kind << " " << sink->events[i].index << " "
        << sink->events[i].prior << " " << sink->events[i].name;
  }
  // By name: Aaron, Adler, Bauer, Mueller.
  EXPECT_EQ(Ids(), (std::vector<LONG>{9, 3, 7, 1}));

  ASSERT_EQ(view_->Unadvise(connection), S_OK);
  // The connection ends with the first Unadvise. The row added next must then leave the event
  // count at 5.
  EXPECT_EQ(view_->Unadvise(connection), MAPI_E_NOT_FOUND);
  ASSERT_EQ(PutRow(data_, 10, "Carl", 0), S_OK);
  EXPECT_EQ(sink->events.size(), 5u);
  // Returns the reference from New(), after the view has let go of the sink.
  sink->Release();
}

TEST_F(TableTest, TableDataAnswersByIndexAndByNumber) {
  SPropValue two = Number(PR_ROWID, 2);
  LPSRow row = nullptr;
  ULONG position = 0;
  ASSERT_EQ(data_->HrQueryRow(&two, &row, &position), S_OK);
  // Positions count from 0, so the second row is 1.
  EXPECT_EQ(position, 1u);
  EXPECT_STREQ(PpropFindProp(row->lpProps, row->cValues, PR_DISPLAY_NAME)->Value.lpszA, "hamilton");
  MAPIFreeBuffer(row);
  SPropValue missing = Number(PR_ROWID, 99);
  EXPECT_EQ(data_->HrQueryRow(&missing, &row, nullptr), MAPI_E_NOT_FOUND);
  EXPECT_EQ(data_->HrDeleteRow(&missing), MAPI_E_NOT_FOUND);

  // Index 4 is the last of the five rows. One step further is no error: the call succeeds with a
  // null row, which a loop over the rows has to test for.
  ASSERT_EQ(data_->HrEnumRow(4, &row), S_OK);
  ASSERT_NE(row, nullptr);
  MAPIFreeBuffer(row);
  ASSERT_EQ(data_->HrEnumRow(5, &row), S_OK);
  EXPECT_EQ(row, nullptr);

  // A row without the index column cannot be identified and is refused.
  SPropValue noIndex = Text(PR_DISPLAY_NAME, "x");
  SRow bad{0, 1, &noIndex};
  EXPECT_EQ(data_->HrModifyRow(&bad), MAPI_E_INVALID_PARAMETER);

  SPropValue values[2] = {Number(PR_ROWID, 11), Text(PR_DISPLAY_NAME, "Eingefuegt")};
  SRow inserted{0, 2, values};
  // Inserts in front of row 0. The view has no sort order, so it shows the rows in table order,
  // with 11 first.
  ASSERT_EQ(data_->HrInsertRow(0, &inserted), S_OK);
  EXPECT_EQ(Ids(), (std::vector<LONG>{11, 1, 2, 3, 4, 5}));

  ULONG deleted = 0;
  // ROWLIST_REPLACE with a null list deletes the whole table, here the five rows and the inserted
  // one.
  ASSERT_EQ(data_->HrDeleteRows(ROWLIST_REPLACE, nullptr, &deleted), S_OK);
  EXPECT_EQ(deleted, 6u);
  EXPECT_TRUE(Ids().empty());
}

TEST_F(TableTest, HrQueryAllRowsAppliesColumnsRestrictionAndOrder) {
  SizedSPropTagArray(1, cols) = {1, {PR_ROWID}};
  SPropValue one = Number(PR_ROWID, 1);
  SRestriction above{RES_PROPERTY, {}};
  above.res.resProperty = {RELOP_GT, PR_ROWID, &one};
  SSortOrderSet down{1, 0, 0, {{PR_ROWID, TABLE_SORT_DESCEND}}};
  LPSRowSet rows = nullptr;
  // Ids above 1, in descending order, give 5, 4, 3, 2. The 0 before the result pointer sets no
  // limit on the number of rows.
  ASSERT_EQ(HrQueryAllRows(view_, reinterpret_cast<LPSPropTagArray>(&cols), &above, &down, 0, &rows), S_OK);
  ASSERT_EQ(rows->cRows, 4u);
  EXPECT_EQ(rows->aRow[0].cValues, 1u);
  EXPECT_EQ(rows->aRow[0].lpProps[0].Value.l, 5);
  EXPECT_EQ(rows->aRow[3].lpProps[0].Value.l, 2);
  FreeProws(rows);
  // With a limit of 3 the call fails instead of returning the first three rows.
  EXPECT_EQ(HrQueryAllRows(view_, nullptr, nullptr, nullptr, 3, &rows), MAPI_E_TABLE_TOO_BIG);
}

int g_released = 0;
// Adds the caller's value instead of counting calls, so the sum shows both that the value arrived
// and how often.
void CountRelease(ULONG data, LPTABLEDATA, LPMAPITABLE) { g_released += static_cast<int>(data); }

TEST_F(TableTest, ReleasingAViewCallsTheCallersFunction) {
  LPMAPITABLE other = nullptr;
  // The counter is global and keeps its value between tests, for example when they are repeated.
  g_released = 0;
  ASSERT_EQ(data_->HrGetView(nullptr, CountRelease, 7, &other), S_OK);
  // Drops the one reference to the view, which triggers the function. A sum of 7 means one call;
  // two would give 14.
  other->Release();
  EXPECT_EQ(g_released, 7);
}

}  // namespace
