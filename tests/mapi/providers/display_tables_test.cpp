// The providers' display tables: catalog texts in place of the label keys,
// everything else as the pages gave it, and labels whose offsets lie
// outside their structure left alone.
#include "mapi/providers/display_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/property_util.h"
#include "tests/mapi/providers/provider_base_fixture.h"
#include "tests/platform/mapi/display/display_pages.h"
#include "tests/platform/mapi/display/test_pages.h"

namespace {

using zttest::TestPages;

// Checks how display pages turn into MAPI display tables whose label keys are swapped for catalog
// texts. Tables are built from test pages, read back as rows through the fixture, and LabelOf
// pulls the text out of a row's control structure. Malformed structures are laid out by hand and
// given straight to AddLabel. The fixture owns the table, its data and the latest row set, so a
// test fills those members and leaves the freeing to TearDown.
std::string LabelOf(const SRow& row) {
  const SPropValue* structure = PpropFindProp(row.lpProps, row.cValues, PR_CONTROL_STRUCTURE);
  const SBinary& bin = structure->Value.bin;
  // A control structure starts with the byte offset of its string, counted from the structure's
  // own start; in an edit that string is the filter of allowed characters. The word is copied out
  // because lpb promises no alignment.
  ULONG offset = 0;
  std::memcpy(&offset, bin.lpb, sizeof offset);
  EXPECT_EQ(bin.lpb[bin.cb - 1], 0) << "terminated at the structure's end";
  return std::string(reinterpret_cast<const char*>(bin.lpb) + offset);
}

class DisplayTablesTest : public zttest::ProviderBaseTest {
 protected:
  void TearDown() override {
    FreeProws(rows_);
    if (table_) table_->Release();
    if (data_) data_->Release();
    ProviderBaseTest::TearDown();
  }
  // Each call frees the set of the call before, so a pointer returned earlier is dead after the
  // next call. rows_ is cleared before the query so that a failed one cannot leave TearDown a
  // freed pointer.
  LPSRowSet Rows() {
    FreeProws(rows_);
    rows_ = nullptr;
    EXPECT_EQ(HrQueryAllRows(table_, nullptr, nullptr, nullptr, 0, &rows_), S_OK);
    return rows_;
  }
  zttest::PagesModule module_;
  TestPages pages_;
  LPMAPITABLE table_ = nullptr;
  LPTABLEDATA data_ = nullptr;
  LPSRowSet rows_ = nullptr;
};

TEST_F(DisplayTablesTest, LabelKeysBecomeCatalogTextsAndEditsStayAsTheyWere) {
  ASSERT_EQ(MyBuildDisplayTable(module_.Handle(), 2, pages_.pages, 0, &table_, &data_), S_OK);
  LPSRowSet rows = Rows();
  ASSERT_EQ(rows->cRows, 16u);
  const struct {
    ULONG row;
    const char* label;
  } cases[] = {
      {0, "Anmeldung"},            // page: its caption's key
      {1, "Fax-Verbindung"},       // "LabelTitle"
      {2, "Server:"},              // "LoginStatic1"
      {3, "*"},                    // an edit's filter is no label
      {5, "[A-Za-z0-9]"},          //
      {6, "IncomingCopy"},         // a key the catalog lacks shows itself
      {7, "Transport:"},           // group box
      {12, "LoginOnline"},         // button
  };
  for (const auto& c : cases) EXPECT_EQ(LabelOf(rows->aRow[c.row]), c.label) << c.row;
}

TEST_F(DisplayTablesTest, WithoutTableDataOnlyTheTableIsHandedOut) {
  ASSERT_EQ(MyBuildDisplayTable(module_.Handle(), 2, pages_.pages, 0, &table_, nullptr), S_OK);
  EXPECT_EQ(LabelOf(Rows()->aRow[1]), "Fax-Verbindung");
  DTPAGE missing = pages_.pages[0];
  missing.lpszResourceName = MAKEINTRESOURCE(999);
  // Starts as a non-null value, so the null check below proves that the failing call cleared it.
  LPMAPITABLE none = reinterpret_cast<LPMAPITABLE>(&none);
  EXPECT_EQ(MyBuildDisplayTable(module_.Handle(), 1, &missing, 0, &none, nullptr), MAPI_E_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(Traced().find("BuildDisplayTable() failed, hResult = 8004010f"), std::string::npos);
}

// A label row whose structure's own word points outside it.
TEST_F(DisplayTablesTest, AnOffsetOutsideTheStructureLeavesTheControlAsItWas) {
  // The structure is 12 bytes long, so 12 is the first offset outside it, while 0xFFFFFFFF would
  // wrap if anything were added to it in 32 bits.
  for (ULONG offset : {12u, 13u, 4096u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(offset);
    BYTE bytes[12] = {};
    std::memcpy(bytes, &offset, sizeof offset);
    std::memcpy(bytes + 8, "Key", 4);
    LPSRow row = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(sizeof(SRow), reinterpret_cast<LPVOID*>(&row)), S_OK);
    // Chained to row, so the single MAPIFreeBuffer(row) below frees both; bytes lies on the stack
    // and does not belong to the row.
    ASSERT_EQ(MAPIAllocateMore(sizeof(SPropValue) * 2, row, reinterpret_cast<LPVOID*>(&row->lpProps)), S_OK);
    row->cValues = 2;
    row->lpProps[0].ulPropTag = PR_CONTROL_TYPE;
    row->lpProps[0].Value.l = DTCT_LABEL;
    row->lpProps[1].ulPropTag = PR_CONTROL_STRUCTURE;
    row->lpProps[1].Value.bin = {sizeof bytes, bytes};
    AddLabel(nullptr, row, 0);
    EXPECT_EQ(row->lpProps[1].Value.bin.lpb, bytes);
    EXPECT_EQ(row->lpProps[1].Value.bin.cb, sizeof bytes);
    EXPECT_NE(Traced().find("outside the control structure"), std::string::npos);
    AddLabel(nullptr, row, 3);  // a word the structure does not have
    EXPECT_EQ(row->lpProps[1].Value.bin.lpb, bytes);
    MAPIFreeBuffer(row);
  }
}

// An offset inside whose string lacks its terminator: the key is read up
// to the structure's end.
TEST_F(DisplayTablesTest, AnUnterminatedKeyIsReadWithinTheStructure) {
  // The first byte makes the word 8 in little-endian order; ten letters from there fill the 18
  // bytes and leave no room for a NUL.
  BYTE bytes[18] = {8};
  std::memcpy(bytes + 8, "LabelTitle", 10);
  SPropValue values[1]{};
  values[0].ulPropTag = PR_CONTROL_STRUCTURE;
  values[0].Value.bin = {sizeof bytes, bytes};
  LPSRow row = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(sizeof(SRow), reinterpret_cast<LPVOID*>(&row)), S_OK);
  *row = SRow{0, 1, values};
  AddLabel(nullptr, row, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(values[0].Value.bin.lpb) + 8), "Fax-Verbindung");
  // 8 bytes ahead of the string, 14 characters and the NUL make 23, so the structure had to grow
  // from its 18 bytes to hold the longer text.
  EXPECT_EQ(values[0].Value.bin.cb, 8 + std::strlen("Fax-Verbindung") + 1);
  MAPIFreeBuffer(row);
}

TEST_F(DisplayTablesTest, FindsTheFirstControlOfTheItemId) {
  // Addresses are compared, so a later control with the same id would not pass.
  EXPECT_EQ(FindDTCTL(pages_.login, 1000), &pages_.login[3]);
  EXPECT_EQ(FindDTCTL(pages_.login, 1077), &pages_.login[12]);
  EXPECT_EQ(FindDTCTL(pages_.login, 0), &pages_.login[0]);
}

}  // namespace
