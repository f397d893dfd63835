// Display tables from pages and their templates: one row per control with
// its type, flags, structure and strings, identifier, position and size.
#include "platform/mapi/display_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mapi/mapi_memory.h"
#include "tests/platform/mapi/display/display_pages.h"
#include "tests/platform/mapi/display/test_pages.h"

namespace zttest {
namespace {

// The string at the offset the structure's word gives, within the binary.
std::string StringAt(const SBinary& bin, size_t word) {
  // The word must lie wholly inside the binary before it is read: word 0 needs at least
  // sizeof(ULONG) bytes. The marker strings returned here and below make a failed comparison say
  // what was wrong.
  if (bin.cb < (word + 1) * sizeof(ULONG)) return "<no word>";
  ULONG offset = 0;
  // Copying the bytes avoids any demand on the alignment of lpb.
  std::memcpy(&offset, bin.lpb + word * sizeof(ULONG), sizeof offset);
  if (offset >= bin.cb) return "<outside>";
  const char* start = reinterpret_cast<const char*>(bin.lpb) + offset;
  // The search for the terminator stops at the end of the binary, so an unterminated string comes
  // back cut off there and nothing past it is read.
  return std::string(start, strnlen(start, bin.cb - offset));
}

// Words are counted from the structure's start. The word must lie inside the binary, as cb is not
// consulted here.
ULONG WordAt(const SBinary& bin, size_t word) {
  ULONG value = 0;
  std::memcpy(&value, bin.lpb + word * sizeof(ULONG), sizeof value);
  return value;
}

// The members are destroyed after TearDown has released the table and its data, so the module and
// the pages they were built from are still there at that point.
class DisplayTableTest : public ::testing::Test {
 protected:
  // The results go to table_ and data_, which TearDown releases, so a test should build
  // successfully only once: a second success would overwrite the first pair of pointers.
  HRESULT Build(UINT count, LPDTPAGE pages, ULONG flags = 0) {
    return BuildDisplayTable(MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, module_.Handle(), count,
                             pages, flags, &table_, &data_);
  }
  void TearDown() override {
    if (table_) table_->Release();
    if (data_) data_->Release();
    FreeProws(rows_);
  }
  // The row set stays in rows_ for TearDown to free, so callers must not free what they get. Like
  // Build, this is meant for one call per test.
  LPSRowSet Rows() {
    EXPECT_EQ(HrQueryAllRows(table_, nullptr, nullptr, nullptr, 0, &rows_), S_OK);
    return rows_;
  }
  // A missing column is recorded as a failure and answered with an empty static value, so the
  // reference stays valid and the test can go on to its other checks.
  static const SPropValue& Column(const SRow& row, ULONG tag) {
    for (ULONG i = 0; i < row.cValues; ++i)
      if (row.lpProps[i].ulPropTag == tag) return row.lpProps[i];
    static SPropValue missing{};
    ADD_FAILURE() << "no column " << std::hex << tag;
    return missing;
  }

  PagesModule module_;
  TestPages pages_;
  LPMAPITABLE table_ = nullptr;
  LPTABLEDATA data_ = nullptr;
  LPSRowSet rows_ = nullptr;
};

// The 13 controls of the login page and the 3 of the debug page make 16 rows. Row numbers run on
// across pages, so the debug page's own row is 13 and its edit is 15.
TEST_F(DisplayTableTest, RowsCarryEachControlsKindWithItsTemplatesTextAndPlace) {
  ASSERT_EQ(Build(2, pages_.pages), S_OK);
  ASSERT_NE(data_, nullptr);
  LPSRowSet rows = Rows();
  ASSERT_EQ(rows->cRows, 16u);

  const struct {
    ULONG row, type, flags, templateId, itemId;
    const char* text;  // the label (the filter of an edit), or null
    ULONG propertyWord;  // the word holding the control's property, 0 none
    ULONG property;
    int x, y, cx, cy;
  } cases[] = {
      {0, DTCT_PAGE, 0, 201, 0, "PageLogin", 0, 0, 0, 0, 230, 150},
      {1, DTCT_LABEL, 0, 201, 1071, "LabelTitle", 0, 0, 7, 7, 200, 8},
      {3, DTCT_EDIT, DT_EDITABLE, 201, 1000, "*", 3, kServerTag, 60, 20, 120, 12},
      {5, DTCT_EDIT, DT_EDITABLE, 201, 1001, "[A-Za-z0-9]", 3, kUserTag, 60, 36, 120, 12},
      {6, DTCT_CHECKBOX, DT_EDITABLE, 201, 1059, "IncomingCopy", 2, kCopyTag, 7, 54, 120, 10},
      {7, DTCT_GROUPBOX, 0, 201, 1095, "Transport:", 0, 0, 7, 68, 100, 40},
      {8, DTCT_RADIOBUTTON, DT_EDITABLE, 201, 1072, "TCP", 3, kTransportTag, 12, 80, 40, 10},
      {9, DTCT_RADIOBUTTON, DT_EDITABLE, 201, 1073, "UDP", 3, kTransportTag, 12, 92, 40, 10},
      {11, DTCT_DDLBX, DT_EDITABLE, 201, 1080, nullptr, 2, kPrinterKeyTag, 115, 80, 100, 60},
      {12, DTCT_BUTTON, DT_EDITABLE, 201, 1077, "LoginOnline", 2, kOnlineButtonTag, 115, 110, 60, 14},
      {13, DTCT_PAGE, 0, 202, 0, "PageDebug", 0, 0, 0, 0, 180, 60},
      {15, DTCT_EDIT, DT_EDITABLE | DT_SET_IMMEDIATE, 202, 1068, "*", 3, kTraceFileTag, 60, 7, 110, 12},
  };
  // The table leaves out four of the plain labels, in rows 2, 4, 10 and 14; the other rows are
  // checked column by column.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const SRow& row = rows->aRow[c.row];
    EXPECT_EQ(Column(row, PR_ROWID).Value.ul, c.row);
    EXPECT_EQ(Column(row, PR_CONTROL_TYPE).Value.ul, c.type);
    EXPECT_EQ(Column(row, PR_CONTROL_FLAGS).Value.ul, c.flags);
    zt::mapi::DisplayControlId id{};
    ASSERT_TRUE(zt::mapi::ReadControlId(Column(row, PR_CONTROL_ID).Value.bin, &id));
    // The identifier carries the module's handle besides the template and item numbers, so it can
    // lead back to the module the control's dialog came from.
    EXPECT_EQ(id.module, module_.Handle());
    EXPECT_EQ(id.templateId, c.templateId);
    EXPECT_EQ(id.itemId, c.itemId);
    const SBinary& structure = Column(row, PR_CONTROL_STRUCTURE).Value.bin;
    if (c.text) {
      EXPECT_EQ(StringAt(structure, 0), c.text);
      // The label (or filter) is the structure's last string.
      EXPECT_EQ(structure.lpb[structure.cb - 1], 0);
      // Offset, text and terminator must end exactly at cb: "TCP" at offset n requires a cb of n +
      // 4. Spare bytes after the string would fail here.
      EXPECT_EQ(WordAt(structure, 0) + std::strlen(c.text) + 1, structure.cb);
    } else {
      // A drop-down list has no label of its own, so its binary is the bare structure. Word 1 is
      // the property shown, word 2 the one set, and word 3 the table that supplies the choices.
      EXPECT_EQ(structure.cb, sizeof(DTBLDDLBX));
      EXPECT_EQ(WordAt(structure, 1), PR_DISPLAY_NAME);
      EXPECT_EQ(WordAt(structure, 3), kPrinterTableTag);
    }
    // Zero can stand for "none" because word 0 is not a property in any of these structures.
    if (c.propertyWord) {
      EXPECT_EQ(WordAt(structure, c.propertyWord), c.property);
    }
    EXPECT_EQ(Column(row, PR_XPOS).Value.l, c.x);
    EXPECT_EQ(Column(row, PR_YPOS).Value.l, c.y);
    EXPECT_EQ(Column(row, PR_DELTAX).Value.l, c.cx);
    EXPECT_EQ(Column(row, PR_DELTAY).Value.l, c.cy);
  }
  // The radio buttons keep their values and their group's size.
  EXPECT_EQ(WordAt(Column(rows->aRow[9], PR_CONTROL_STRUCTURE).Value.bin, 4), 1u);
  // Going by the initialisers in TestPages, word 2 is the number of buttons in the group, 3 the
  // shared property and 4 the button's own value.
  EXPECT_EQ(WordAt(Column(rows->aRow[9], PR_CONTROL_STRUCTURE).Value.bin, 2), 2u);
  EXPECT_EQ(WordAt(Column(rows->aRow[3], PR_CONTROL_STRUCTURE).Value.bin, 2), 35u) << "the edit's length";
}

TEST_F(DisplayTableTest, RefusesWhatItCannotBuildAndHandsOutNothing) {
  // Each refused page is a copy with only its template changed, so the shared pages stay fit for
  // the later calls.
  DTPAGE missing = pages_.pages[0];
  missing.lpszResourceName = MAKEINTRESOURCE(999);
  EXPECT_EQ(Build(1, &missing), MAPI_E_NOT_FOUND);
  EXPECT_EQ(table_, nullptr);
  EXPECT_EQ(data_, nullptr);

  DTPAGE named = pages_.pages[0];
  // Templates are found by number only: a page that gives a string as its template name is
  // answered as not found.
  named.lpszResourceName = const_cast<char*>("IDD_LOGIN");
  EXPECT_EQ(Build(1, &named), MAPI_E_NOT_FOUND);

  EXPECT_EQ(Build(2, pages_.pages, MAPI_UNICODE), MAPI_E_BAD_CHARWIDTH);
  EXPECT_EQ(table_, nullptr);

  // A label's structure fills the union, which is enough because the control type itself is
  // refused. Item 1000 does exist in the login template, as the test above shows, so a missing
  // item is not the cause.
  DTBLLABEL list{sizeof(DTBLLABEL), 0};
  DTCTL unsupported[] = {{DTCT_LBX, 0, nullptr, 0, nullptr, 1000, {&list}}};
  DTPAGE page{1, MAKEINTRESOURCE(kLoginTemplate), {nullptr}, unsupported};
  EXPECT_EQ(Build(1, &page), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(table_, nullptr);

  LPMAPITABLE table = nullptr;
  // The function is called directly because Build passes the loaded module's handle, and here that
  // handle has to be null.
  EXPECT_EQ(BuildDisplayTable(MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, nullptr, 2, pages_.pages,
                              0, &table, nullptr),
            MAPI_E_NOT_FOUND)
      << "a handle of no module with resources";
  EXPECT_EQ(table, nullptr);
}

TEST_F(DisplayTableTest, ControlIdentifiersOfOthersAreNotRead) {
  // The remaining 20 bytes are zero and are still accepted, so the reader goes by the first four
  // bytes and the total size, not by whether the numbers make sense.
  BYTE bytes[24] = {'D', 'T', 'I', 'D'};
  zt::mapi::DisplayControlId id{};
  EXPECT_TRUE(zt::mapi::ReadControlId(SBinary{sizeof bytes, bytes}, &id)) << "the mark and the size";
  // One byte short, empty, and a changed mark are each refused, so a binary written by somebody
  // else is not taken for a control's identifier.
  EXPECT_FALSE(zt::mapi::ReadControlId(SBinary{sizeof bytes - 1, bytes}, &id));
  EXPECT_FALSE(zt::mapi::ReadControlId(SBinary{0, nullptr}, &id));
  bytes[0] = 'X';
  EXPECT_FALSE(zt::mapi::ReadControlId(SBinary{sizeof bytes, bytes}, &id));
}

}  // namespace
}  // namespace zttest
