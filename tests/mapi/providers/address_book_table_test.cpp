// The tables of the address book's containers: the ambiguous-name
// restriction as a substring search on the display name, every other
// restriction and member passed to the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapi/providers/ab_table.h"
#include "platform/mapi/property_tags.h"

namespace {

class AddressBookTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SizedSPropTagArray(2, columns) = {2, {PR_INSTANCE_KEY, PR_DISPLAY_NAME}};
    // The instance key is the table's index column. HrModifyRow replaces a row whose key it
    // already knows, so each name needs a key of its own or it would overwrite an earlier one.
    ASSERT_EQ(CreateTable(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, TBLTYPE_DYNAMIC,
                          PR_INSTANCE_KEY, reinterpret_cast<LPSPropTagArray>(&columns), &data_),
              S_OK);
    // The names are in the Windows ANSI code page. A hex escape swallows all hex digits that
    // follow it, which works here because "l" and "v" are not hex digits; a name that goes on with
    // a to f would need a split literal.
    const char* names[] = {"Miller", "Hamilton", "Smith", "M\xFCller", "\xFFvonne"};
    for (unsigned char i = 0; i < std::size(names); ++i) {
      SPropValue row[2] = {};
      row[0].ulPropTag = PR_INSTANCE_KEY;
      keys_[i] = i;
      row[0].Value.bin = {1, &keys_[i]};
      row[1].ulPropTag = PR_DISPLAY_NAME;
      row[1].Value.lpszA = const_cast<char*>(names[i]);
      // The row and its values live on the stack of this loop pass. The table data keeps its own
      // copy, so they may go afterwards.
      SRow r{0, 2, row};
      ASSERT_EQ(data_->HrModifyRow(&r), S_OK);
    }
    LPMAPITABLE view = nullptr;
    ASSERT_EQ(data_->HrGetView(nullptr, nullptr, 0, &view), S_OK);
    table_ = new CABTable(view);
    table_->AddRef();
    // The wrapper goes on using the view after this, so it holds a reference of its own and the
    // one from HrGetView can be given back.
    view->Release();
  }
  void TearDown() override {
    table_->Release();
    data_->Release();
  }
  // The names the table shows now, in order.
  std::vector<std::string> Shown() {
    // QueryRows moves the table's position forward. Without the return to the beginning, a second
    // call would go on behind the rows already read.
    EXPECT_EQ(table_->SeekRow(BOOKMARK_BEGINNING, 0, nullptr), S_OK);
    LPSRowSet rows = nullptr;
    EXPECT_EQ(table_->QueryRows(100, 0, &rows), S_OK);
    std::vector<std::string> names;
    // Index 1 is the display name, because the table was created with the instance key first and
    // the name second.
    for (ULONG i = 0; rows && i < rows->cRows; ++i) names.push_back(rows->aRow[i].lpProps[1].Value.lpszA);
    FreeProws(rows);
    return names;
  }

  LPTABLEDATA data_ = nullptr;
  CABTable* table_ = nullptr;
  BYTE keys_[5] = {};
};

using Names = std::vector<std::string>;
// This must keep the names and the order of the rows made in SetUp, since the lists are compared
// element by element.
const Names kEveryone = {"Miller", "Hamilton", "Smith", "M\xFCller", "\xFFvonne"};

// The tag of the restriction and the value are given separately, so a test can let them disagree
// or leave the value out. The value is borrowed and must live until Restrict has been called.
SRestriction PropertyOn(ULONG tag, SPropValue* value, ULONG relop = RELOP_EQ) {
  SRestriction r{};
  r.rt = RES_PROPERTY;
  r.res.resProperty = {relop, tag, value};
  return r;
}

TEST_F(AddressBookTableTest, AnAmbiguousNameKeepsTheRowsWhoseDisplayNameHoldsItsFirstWordInAnyCase) {
  // "mil" is found in Miller and inside Hamilton. "Mil Ham" keeps both although Miller has no
  // "ham", so the second word plays no part. Blanks in front are skipped, and a text of blanks
  // restricts nothing. Capital and small letters are mostly 0x20 apart, as 0xDC and 0xFC are, but
  // 0xFF and 0x9F are not, so simple arithmetic would miss the last name.
  struct Case {
    const char* anr;
    Names kept;
  } cases[] = {
      {"mil", {"Miller", "Hamilton"}},
      {"Mil Ham", {"Miller", "Hamilton"}},
      {"  \tSMI", {"Smith"}},
      {"   ", kEveryone},
      {"", kEveryone},
      {"m\xDC", {"M\xFCller"}},  // capital u umlaut finds the small one
      {"\xFFV", {"\xFFvonne"}},  // y diaeresis, whose capital lies at 0x9F
      {"zed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anr);
    SPropValue value{};
    value.ulPropTag = PR_ANR;
    value.Value.lpszA = const_cast<char*>(c.anr);
    SRestriction anr = PropertyOn(PR_ANR, &value);
    // Each restriction replaces the one before, so the cases do not narrow one another.
    ASSERT_EQ(table_->Restrict(&anr, 0), S_OK);
    EXPECT_EQ(Shown(), c.kept);
  }
  // The tag's type and the relation are not looked at; a UTF-16 value counts as its text.
  SPropValue wide{};
  wide.ulPropTag = PR_ANR_W;
  std::u16string text = u"ham";
  wide.Value.lpszW = reinterpret_cast<LPWSTR>(text.data());
  SRestriction anr = PropertyOn(PR_ANR_W, &wide, RELOP_GT);
  ASSERT_EQ(table_->Restrict(&anr, 0), S_OK);
  EXPECT_EQ(Shown(), (Names{"Hamilton"}));
  ASSERT_EQ(table_->Restrict(nullptr, 0), S_OK);
  EXPECT_EQ(Shown(), kEveryone) << "no restriction";
}

TEST_F(AddressBookTableTest, OtherRestrictionsReachTheViewAsTheyAre) {
  SPropValue smith{};
  smith.ulPropTag = PR_DISPLAY_NAME;
  smith.Value.lpszA = const_cast<char*>("Smith");
  SRestriction onName = PropertyOn(PR_DISPLAY_NAME, &smith);
  ASSERT_EQ(table_->Restrict(&onName, 0), S_OK);
  EXPECT_EQ(Shown(), (Names{"Smith"}));

  // Within an AND the ambiguous name stays, and no row has the property.
  SPropValue mil{};
  mil.ulPropTag = PR_ANR;
  mil.Value.lpszA = const_cast<char*>("mil");
  // Were the ambiguous name turned into a substring search here too, Miller and Hamilton would
  // pass both parts. The empty result shows that the view got the condition unchanged.
  SRestriction both[2] = {PropertyOn(PR_ANR, &mil), PropertyOn(PR_DISPLAY_NAME, &smith, RELOP_NE)};
  SRestriction conjunction{};
  conjunction.rt = RES_AND;
  conjunction.res.resAnd = {2, both};
  ASSERT_EQ(table_->Restrict(&conjunction, 0), S_OK);
  EXPECT_EQ(Shown(), Names{});
}

TEST_F(AddressBookTableTest, BadArgumentsAreRefusedAndOnlyTheTablesInterfacesAnswer) {
  SRestriction noValue = PropertyOn(PR_ANR, nullptr);
  EXPECT_EQ(table_->Restrict(&noValue, 0), E_INVALIDARG);
  SPropValue number{};
  // The value has the right property id but the type of a number. The restriction's own tag still
  // claims text, so the check must look at the value's type before it is read as a string pointer.
  number.ulPropTag = PROP_TAG(PT_LONG, PROP_ID(PR_ANR));
  number.Value.l = 5;
  SRestriction notText = PropertyOn(PR_ANR, &number);
  EXPECT_EQ(table_->Restrict(&notText, 0), E_INVALIDARG);
  EXPECT_EQ(table_->Restrict(nullptr, 0x100), E_INVALIDARG);

  struct Case {
    const IID* iid;
    HRESULT result;
  } cases[] = {{&IID_IUnknown, S_OK}, {&IID_IMAPITable, S_OK}, {&IID_IMAPIProp, E_NOINTERFACE}};
  for (const Case& c : cases) {
    IUnknown* unknown = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(table_->QueryInterface(*c.iid, reinterpret_cast<void**>(&unknown)), c.result);
    EXPECT_EQ(unknown != nullptr, c.result == S_OK);
    if (unknown) unknown->Release();
  }
  ULONG count = 0;
  EXPECT_EQ(table_->GetRowCount(0, &count), S_OK);
  // All five rows are still there, so none of the refused restrictions took effect on the view.
  EXPECT_EQ(count, 5u);
}

// A sink that counts what reaches it.
class CountingSink : public IMAPIAdviseSink {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  ULONG OnNotify(ULONG count, LPNOTIFICATION) override {
    heard += count;
    // An unusual result, so that the test can recognise it when the wrapper passes it back.
    return 9;
  }
  // The count starts at 1 for the test itself. Release does not delete, since the sink lives on
  // the stack.
  ULONG refs = 1;
  ULONG heard = 0;
};

TEST(AddressBookAdviseSink, ForwardsNotificationsToTheSinkItWraps) {
  CountingSink inner;
  auto* sink = new MyAdviseSink(&inner);
  sink->AddRef();
  // The second reference is the wrapper's own. It must be given back when the wrapper goes, which
  // the last check sees as a count of 1.
  EXPECT_EQ(inner.refs, 2u);
  NOTIFICATION notes[2] = {};
  EXPECT_EQ(sink->OnNotify(2, notes), 9u);
  EXPECT_EQ(inner.heard, 2u);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(sink->QueryInterface(IID_IMAPIAdviseSink, reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();
  // The wrapper begins without a reference, so the AddRef above is the one to give back, and this
  // release destroys the wrapper.
  EXPECT_EQ(sink->Release(), 0u);
  EXPECT_EQ(inner.refs, 1u);
}

}  // namespace
